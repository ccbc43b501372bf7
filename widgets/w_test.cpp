#include "widgets/w_test.h"

#include "model/configrules.h"
#include "model/logging.h"
#include "model/numbertexts.h"
#include "link/requestcatalogue.h"
#include "widgets/pollcolours.h"
#include "widgets/readout.h"
#include "widgets/runstrip.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>

#include <algorithm>
#include <utility>

namespace {

constexpr int CellMinWidth = 5;
constexpr int CellMaxHeight = 25;
constexpr int CellPadding = 2;
constexpr int RowSpacing = 2;
constexpr int RowMarginTopBottom = 2;
constexpr int PanelSpacing = 1;
constexpr int RunStripGap = 1;

using PollColours::Answered;
using PollColours::Empty;
using PollColours::Sent;
using PollColours::TimedOut;

constexpr int PercentScale = 100;
constexpr int LegendSwatchSize = 12;
constexpr int LegendSpacing = 4;
constexpr int LegendEntryGap = 12;

// The rows as the settings store keeps them: ten addresses, ten ticks.
const char *const AddressesKey = "StabilityCheck/Addresses";
const char *const TickedKey = "StabilityCheck/Ticked";

// What the colours of the strips mean, in the legend's order.
const struct {
    Qt::GlobalColor colour;
    const char *meaning;
} Legend[] = {
    {Answered, QT_TRANSLATE_NOOP("W_Test", "answered")},
    {TimedOut, QT_TRANSLATE_NOOP("W_Test", "no answer")},
    {Sent, QT_TRANSLATE_NOOP("W_Test", "waiting")},
};

// How a cell of one colour counts: as an answer, and as a poll that had its answer or its timeout.
int answers(Qt::GlobalColor colour)
{
    return colour == Answered ? 1 : 0;
}

int decided(Qt::GlobalColor colour)
{
    return colour == Answered || colour == TimedOut ? 1 : 0;
}

void fill(QWidget *widget, Qt::GlobalColor colour)
{
    QPalette pal = widget->palette();
    pal.setBrush(QPalette::All, QPalette::Window, QBrush(colour, Qt::SolidPattern));
    widget->setAutoFillBackground(true);
    widget->setPalette(pal);
}

// One cell of a strip, painted in its colour. It paints itself rather than
// filling its background from a palette of its own: two hundred palettes,
// each handed on to the cell's label, cost a sizeable share of the start-up.
class Cell : public QWidget
{
public:
    explicit Cell(QWidget *parent)
        : QWidget(parent)
        , label(new QLabel(this))
    {
        // Every pixel is painted: nothing behind needs painting first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    // The label sits inside the cell's margins, as a box layout of one item
    // would place it; two hundred layouts would each be activated on their
    // own whenever the strip is laid out.
    QSize sizeHint() const override { return label->sizeHint().expandedTo(label->minimumSizeHint()) + Padding; }
    QSize minimumSizeHint() const override { return label->minimumSizeHint() + Padding; }

    void setColour(Qt::GlobalColor c)
    {
        if (c == colour)
            return;
        colour = c;
        update();
    }

protected:
    void paintEvent(QPaintEvent *event) override { QPainter(this).fillRect(event->rect(), colour); }
    void resizeEvent(QResizeEvent *) override { placeLabel(); }
    bool event(QEvent *event) override
    {
        // The label's size hint may have changed.
        if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::StyleChange) {
            placeLabel();
            updateGeometry();
        }
        return QWidget::event(event);
    }

private:
    void placeLabel()
    {
        // Across the row the label keeps at least its minimum width; its
        // height is the cell's, as a layout would give it.
        const int room = width() - Padding.width();
        label->setGeometry(CellPadding, 0, qMax(room, label->minimumSizeHint().width()), height());
    }

    // Narrow side margins and none above and below: twenty cells at a
    // layout's margins would be wider than the panels beside the strip.
    static constexpr QSize Padding{2 * CellPadding, 0};

    QLabel *label;
    Qt::GlobalColor colour = Empty;
};

} // namespace

W_Adres::W_Adres(QWidget *parent, int index)
    : QWidget(parent)
    , select(new QCheckBox(this))
    , address(new QSpinBox(this))
    , run(new RunStrip(this))
    , share(new QLabel(this))
{
    colours.fill(Empty);

    address->setRange(ConfigRules::AddressRange.lowest, ConfigRules::AddressRange.highest);
    address->setValue(index);
    address->setEnabled(false);

    select->setToolTip(tr("Poll this address in the radio stability check."));
    address->setToolTip(tr("Address of the remote modem to poll, 0 to %1.").arg(ConfigRules::AddressRange.highest));
    share->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Readout::reserveWidth(share, {sinceStartText(stripText(CellCount, CellCount), PercentScale)});
    // Readable while the rows are locked for a running test, which is when it counts.
    QPalette readable = share->palette();
    readable.setBrush(QPalette::Disabled, QPalette::WindowText, readable.brush(QPalette::Active, QPalette::WindowText));
    share->setPalette(readable);

    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(RowSpacing);
    layout->setContentsMargins(style()->pixelMetric(QStyle::PM_LayoutLeftMargin), RowMarginTopBottom,
                               style()->pixelMetric(QStyle::PM_LayoutRightMargin), RowMarginTopBottom);
    layout->addWidget(select);
    layout->addWidget(address);
    for (int i = 0; i < CellCount; ++i) {
        auto *cell = new Cell(this);
        cell->setMinimumWidth(CellMinWidth);
        cell->setMaximumHeight(CellMaxHeight);
        layout->addWidget(cell);
        cells << cell;
    }
    run->setToolTip(tr("The whole test at a glance, minute by minute from its first poll to its last:\n"
                       "green the share of polls answered, red the share that timed out."));
    // The strip runs under the share, in the height the address box gives the row anyway.
    auto *shareColumn = new QVBoxLayout;
    shareColumn->setSpacing(RunStripGap);
    shareColumn->addWidget(share);
    shareColumn->addWidget(run);
    layout->addLayout(shareColumn);

    connect(select, &QCheckBox::toggled, this, &W_Adres::slCheckEn);
    showShare();
}

int W_Adres::adres() const
{
    return address->value();
}

bool W_Adres::isSelected() const
{
    return select->isChecked();
}

void W_Adres::setAdres(int adres)
{
    address->setValue(adres);
}

void W_Adres::setSelected(bool on)
{
    select->setChecked(on);
}

void W_Adres::addRect()
{
    std::copy_backward(colours.begin(), colours.end() - 1, colours.end());
    colours[0] = Sent;
    repaintRects();
}

void W_Adres::markOk()
{
    markNewest(Answered);
}

void W_Adres::markError()
{
    markNewest(TimedOut);
}

void W_Adres::markNewest(Qt::GlobalColor colour)
{
    // A late answer turns a timeout into an answer: the poll is counted once.
    answeredSinceStart += answers(colour) - answers(colours[0]);
    decidedSinceStart += decided(colour) - decided(colours[0]);
    colours[0] = colour;
    repaintRects();
}

void W_Adres::clearRects()
{
    colours.fill(Empty);
    resetShare();
    repaintRects();
}

void W_Adres::resetShare()
{
    answeredSinceStart = 0;
    decidedSinceStart = 0;
    figures = StabilityRecord::Figures();
    run->clear();
    showShare();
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

QString W_Adres::shareText() const
{
    if (!isSelected())
        return QString();
    const auto [answeredOnStrip, decidedOnStrip] = stripCount();
    if (decidedOnStrip == 0)
        return QString();
    const QString onStrip = stripText(answeredOnStrip, decidedOnStrip);
    if (decidedSinceStart == 0)
        return onStrip;
    return sinceStartText(onStrip, percentSinceStart());
}

std::pair<int, int> W_Adres::stripCount() const
{
    int answered = 0;
    int decidedCells = 0;
    for (Qt::GlobalColor colour : colours) {
        answered += answers(colour);
        decidedCells += decided(colour);
    }
    return {answered, decidedCells};
}

QString W_Adres::stripText(int answered, int decided)
{
    return tr("%1/%2").arg(answered).arg(decided);
}

QString W_Adres::sinceStartText(const QString &onStrip, int percent)
{
    return tr("%1 \u00B7 overall %2 %").arg(onStrip).arg(percent);
}

int W_Adres::percentSinceStart() const
{
    // Rounded down: 100 % only when every poll was answered.
    return decidedSinceStart == 0 ? 0 : PercentScale * answeredSinceStart / decidedSinceStart;
}

QString W_Adres::shareToolTip() const
{
    const auto [answeredOnStrip, decidedOnStrip] = stripCount();
    const QString rule = tr("Waiting cells are not counted.");
    if (decidedOnStrip == 0)
        return tr("On the strip: the polls answered, of those answered or timed out;\n"
                  "overall: the share answered since the test started.") + QLatin1Char('\n') + rule;
    QString tip = tr("On the strip: %1 of %2 polls answered.").arg(answeredOnStrip).arg(decidedOnStrip);
    if (decidedSinceStart > 0)
        tip += QLatin1Char('\n') + tr("Overall, since the test started: %1 of %2 polls answered (%3 %).")
                                       .arg(answeredSinceStart)
                                       .arg(decidedSinceStart)
                                       .arg(percentSinceStart());
    tip += QLatin1Char('\n') + rule;
    const QString record = recordText();
    return record.isEmpty() ? tip : tip + QLatin1Char('\n') + record;
}

void W_Adres::showRecord(const StabilityRecord &record)
{
    const quint8 polled = quint8(adres());
    figures = record.figuresOf(polled);
    run->follow(&record, polled);
    showShare();
}

QString W_Adres::recordText() const
{
    if (figures.polls == 0)
        return QString();
    const QString counts = tr("Since the test started: %1 polls sent, %2 answered, %3 timed out.")
                               .arg(figures.polls)
                               .arg(figures.answered)
                               .arg(figures.timedOut());
    const StabilityRecord::Times &t = figures.times;
    if (t.count == 0)
        return counts;
    return counts + QLatin1Char('\n')
           + tr("Reply time: last %1 ms; min %2, mean %3, max %4 ms.")
                 .arg(t.last)
                 .arg(t.min)
                 .arg(NumberTexts::fixed(t.mean(), 1))
                 .arg(t.max);
}

void W_Adres::slCheckEn(bool on)
{
    address->setEnabled(on);
    showShare();
}

void W_Adres::repaintRects()
{
    for (int i = 0; i < CellCount; ++i)
        static_cast<Cell *>(cells[i])->setColour(colours[i]);
    showShare();
}

void W_Adres::showShare()
{
    share->setText(shareText());
    share->setToolTip(shareToolTip());
}

W_Test::W_Test(QWidget *parent)
    : W_QWidget(parent)
    , start(new QPushButton(tr("TEST")))
    , clear(new QPushButton(tr("CLEAN TEST")))
{
    start->setCheckable(true);
    start->setToolTip(tr("Starts the radio stability check: polls every ticked address in turn\n"
                         "over the radio link and colours its strip; STOP ends it.\n"
                         "Needs the port open and no READ or WRITE running."));
    clear->setToolTip(tr("Grays every strip and starts every count afresh; a running check goes on."));

    auto *group = new QGroupBox(tr("Radio Stability Check"));
    auto *grid = new QGridLayout(group);
    grid->setSpacing(PanelSpacing);
    grid->addWidget(start, 0, 0);
    grid->addWidget(clear, 0, 1);
    for (int i = 0; i < RowCount; ++i) {
        auto *row = new W_Adres(group, i);
        grid->addWidget(row, i + 1, 0, 1, 2);
        rows << row;
    }
    grid->addLayout(legend(), RowCount + 1, 0, 1, 2);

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
        for (const W_Adres *row : std::as_const(rows))
            if (row->isSelected())
                adreses.append(char(quint8(row->adres())));
        if (!adreses.isEmpty()) {
            // The percentage at each row's end counts this test's polls only.
            for (W_Adres *row : std::as_const(rows))
                row->resetShare();
            polls.clear();
            emit sgStartTest(adreses);
        } else {
            start->setChecked(false); // springs back: the nested toggle stops and idles
        }
    }
    setIdle(!start->isChecked());
}

QLayout *W_Test::legend()
{
    auto *row = new QHBoxLayout;
    // The panel's grid packs its rows tight; the legend's words need air.
    row->setSpacing(LegendSpacing);
    for (const auto &entry : Legend) {
        auto *swatch = new QWidget;
        swatch->setFixedSize(LegendSwatchSize, LegendSwatchSize);
        fill(swatch, entry.colour);
        row->addWidget(swatch);
        row->addWidget(new QLabel(tr(entry.meaning)));
        row->addSpacing(LegendEntryGap);
    }
    row->addStretch();
    return row;
}

void W_Test::setIdle(bool idle)
{
    start->setText(idle ? tr("TEST") : tr("STOP"));
    for (W_Adres *row : std::as_const(rows)) {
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

void W_Test::recordPoll(const QByteArray &request, bool answered, int replyMs, qint64 atMs)
{
    W_Adres *row = findAdres(request);
    if (!row)
        return;
    polls.add(atMs, quint8(row->adres()), answered, replyMs);
    row->showRecord(polls);
}

void W_Test::rememberRows() const
{
    QVariantList addresses;
    QVariantList ticked;
    for (const W_Adres *row : rows) {
        addresses << row->adres();
        ticked << row->isSelected();
    }
    QSettings settings;
    settings.setValue(QLatin1String(AddressesKey), addresses);
    settings.setValue(QLatin1String(TickedKey), ticked);
}

void W_Test::restoreRows()
{
    // A row the store says nothing of, or nothing sensible, keeps its start-up state.
    const QSettings settings;
    const QVariantList addresses = settings.value(QLatin1String(AddressesKey)).toList();
    const QVariantList ticked = settings.value(QLatin1String(TickedKey)).toList();
    for (int i = 0; i < rows.size(); ++i) {
        bool isNumber = false;
        const int adres = addresses.value(i).toInt(&isNumber);
        if (isNumber && ConfigRules::AddressRange.contains(adres))
            rows.at(i)->setAdres(adres);
        rows.at(i)->setSelected(ticked.value(i).toBool());
    }
}

void W_Test::clearAll()
{
    for (W_Adres *row : std::as_const(rows))
        row->clearRects();
    polls.clear();
}
