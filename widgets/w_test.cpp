#include "widgets/w_test.h"

#include "model/logging.h"
#include "link/requestcatalogue.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>

#include <algorithm>

namespace {

constexpr int MaxAdres = 63;
constexpr int CellMinWidth = 5;
constexpr int CellMaxHeight = 25;
constexpr int RowSpacing = 2;
constexpr int RowMarginTopBottom = 2;
constexpr int PanelSpacing = 1;

constexpr Qt::GlobalColor Empty = Qt::gray;
constexpr Qt::GlobalColor Sent = Qt::yellow;
constexpr Qt::GlobalColor Answered = Qt::green;
constexpr Qt::GlobalColor TimedOut = Qt::red;

} // namespace

W_Adres::W_Adres(QWidget *parent, int index)
    : QWidget(parent)
    , select(new QCheckBox(this))
    , address(new QSpinBox(this))
{
    colours.fill(Empty);

    address->setRange(0, MaxAdres);
    address->setValue(index);
    address->setEnabled(false);

    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(RowSpacing);
    layout->setContentsMargins(style()->pixelMetric(QStyle::PM_LayoutLeftMargin), RowMarginTopBottom,
                               style()->pixelMetric(QStyle::PM_LayoutRightMargin), RowMarginTopBottom);
    layout->addWidget(select);
    layout->addWidget(address);
    for (int i = 0; i < CellCount; ++i) {
        auto *cell = new QWidget(this);
        cell->setMinimumWidth(CellMinWidth);
        cell->setMaximumHeight(CellMaxHeight);
        auto *cellLayout = new QHBoxLayout(cell);
        cellLayout->addWidget(new QLabel(cell));
        layout->addWidget(cell);
        cells << cell;
    }

    connect(select, &QCheckBox::toggled, this, &W_Adres::slCheckEn);
    repaintRects();
}

int W_Adres::adres() const
{
    return address->value();
}

bool W_Adres::isSelected() const
{
    return select->isChecked();
}

void W_Adres::addRect()
{
    std::copy_backward(colours.begin(), colours.end() - 1, colours.end());
    colours[0] = Sent;
    repaintRects();
}

void W_Adres::markOk()
{
    colours[0] = Answered;
    repaintRects();
}

void W_Adres::markError()
{
    colours[0] = TimedOut;
    repaintRects();
}

void W_Adres::clearRects()
{
    colours.fill(Empty);
    repaintRects();
}

void W_Adres::dropPending()
{
    // A poll cut short by STOP never had its whole answer window, so it says
    // nothing about the link; shown red it would count as a lost answer.
    const auto kept = std::remove(colours.begin(), colours.end(), Sent);
    if (kept == colours.end())
        return;
    std::fill(kept, colours.end(), Empty);
    repaintRects();
}

QVector<Qt::GlobalColor> W_Adres::colors() const
{
    return QVector<Qt::GlobalColor>(colours.begin(), colours.end());
}

void W_Adres::slCheckEn(bool on)
{
    address->setEnabled(on);
}

void W_Adres::repaintRects()
{
    for (int i = 0; i < CellCount; ++i) {
        QPalette pal = palette();
        pal.setBrush(QPalette::All, QPalette::Window, QBrush(colours[i], Qt::SolidPattern));
        cells[i]->setAutoFillBackground(true);
        cells[i]->setPalette(pal);
    }
}

W_Test::W_Test(QWidget *parent)
    : W_QWidget(parent)
    , start(new QPushButton(QStringLiteral("TEST")))
    , clear(new QPushButton(QStringLiteral("CLEAN TEST")))
{
    start->setCheckable(true);

    auto *group = new QGroupBox(QStringLiteral("Radio Stability Check"));
    auto *grid = new QGridLayout(group);
    grid->setSpacing(PanelSpacing);
    grid->addWidget(start, 0, 0);
    grid->addWidget(clear, 0, 1);
    for (int i = 0; i < RowCount; ++i) {
        auto *row = new W_Adres(group, i);
        grid->addWidget(row, i + 1, 0, 1, 2);
        rows << row;
    }

    auto *outer = new QGridLayout(this);
    outer->addWidget(group);

    connect(start, &QPushButton::toggled, this, &W_Test::slTestEn);
    connect(clear, &QPushButton::clicked, this, &W_Test::clearAll);
    setIdle(true);
}

void W_Test::slTestEn(bool on)
{
    if (!on) {
        emit sgStopTest();
    } else {
        QByteArray adreses;
        for (const W_Adres *row : qAsConst(rows))
            if (row->isSelected())
                adreses.append(char(quint8(row->adres())));
        if (!adreses.isEmpty())
            emit sgStartTest(adreses);
        else
            start->setChecked(false); // springs back: the nested toggle stops and idles
    }
    setIdle(!start->isChecked());
}

void W_Test::setIdle(bool idle)
{
    start->setText(idle ? QStringLiteral("TEST") : QStringLiteral("STOP"));
    for (W_Adres *row : qAsConst(rows)) {
        row->setEnabled(idle);
        if (idle)
            row->dropPending();
    }
}

void W_Test::stopTest()
{
    if (!isTestOn())
        return;
    {
        const QSignalBlocker quiet(start); // no sgStopTest: the owner stopped it
        start->setChecked(false);
    }
    setIdle(true);
}

void W_Test::setPortOpen(bool open)
{
    if (!open)
        stopTest();
    start->setEnabled(open);
}

bool W_Test::isTestOn() const
{
    return start->isChecked();
}

W_Adres *W_Test::findAdres(const QByteArray &request) const
{
    for (W_Adres *row : rows) {
        // A test request begins with the poll of its address.
        if (row->isSelected() && request.startsWith(testPollRequest(quint8(row->adres()))))
            return row;
    }
    return nullptr;
}

void W_Test::addRect(const QByteArray &request)
{
    if (W_Adres *row = findAdres(request))
        row->addRect();
}

void W_Test::okRect(const QByteArray &request)
{
    if (W_Adres *row = findAdres(request)) {
        qCDebug(lcPanels) << "answered: address" << row->adres();
        row->markOk();
    }
}

void W_Test::errRect(const QByteArray &request)
{
    if (W_Adres *row = findAdres(request)) {
        qCDebug(lcPanels) << "no answer: address" << row->adres();
        row->markError();
    }
}

void W_Test::clearAll()
{
    for (W_Adres *row : qAsConst(rows))
        row->clearRects();
}
