/*
 * Builds the transmit-power dial, whose positions are indices into ParamTables' power labels, with
 * a label beside "Power:" showing either the level for the current index or DeviceMark's mark
 * word. Every dial change, whether made by the user or by setPower(), emits sgSetPower and then
 * refreshes the label. A dynamic property change on the panel also refreshes the label, so marking
 * or unmarking it switches the text without moving the dial.
 */
#include "widgets/w_power.h"

#include "model/numbertexts.h"
#include "model/paramtables.h"
#include "widgets/devicemark.h"
#include "widgets/readout.h"

#include <QDial>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>

namespace {

// A level of the power table as the window says it: "14 dBm".
QString levelText(const QString &dBm)
{
    return W_Power::tr("%1 dBm").arg(NumberTexts::fromTable(dBm));
}

} // namespace

W_Power::W_Power(QWidget *parent)
    : QWidget(parent)
    , dial(new QDial(this))
    , tables(ParamTables::instance())
{
    dial->setNotchTarget(5.0);
    dial->setNotchesVisible(true);
    dial->setMaximumWidth(75);
    const QStringList levels = tables->powerLabels();
    // One position per power label: 8 labels give positions 0 to 7.
    dial->setRange(0, quint8(levels.size()) - 1);

    auto *caption = new QLabel(tr("Power:"), this);
    level = new QLabel(this);
    level->setObjectName(QStringLiteral("powerLevel"));
    QStringList readings;
    for (const QString &dBm : levels)
        readings << levelText(dBm);
    // The mark word is among the reserved texts, so the label is wide enough for it as well as for
    // every level.
    readings << DeviceMark::markWord();
    Readout::reserveWidth(level, readings);

    auto *captionRow = new QHBoxLayout;
    // The grid's spacing of 1 would run the caption into the level ("Power:14 dBm").
    captionRow->setSpacing(style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing));
    captionRow->addStretch();
    captionRow->addWidget(caption);
    captionRow->addWidget(level);
    captionRow->addStretch();

    auto *grid = new QGridLayout(this);
    grid->setSpacing(1);
    grid->setContentsMargins(1, 1, 1, 1);
    grid->addLayout(captionRow, 0, 0, 1, 3, Qt::AlignCenter);
    grid->addWidget(new QLabel(tr("Min"), this), 1, 0, Qt::AlignRight | Qt::AlignBottom);
    grid->addWidget(dial, 1, 1);
    grid->addWidget(new QLabel(tr("Max"), this), 1, 2, Qt::AlignLeft | Qt::AlignBottom);

    const QString tip = tr("Transmit power, %1 to %2 dBm in %3 steps; the level is shown beside \"Power:\".\n"
                           "Sets the modem's TX power and changes Distance %.")
                            .arg(NumberTexts::fromTable(levels.first()), NumberTexts::fromTable(levels.last()))
                            .arg(levels.size());
    setToolTip(tip);
    // Every child gets the same tooltip, so hovering the dial, Min, Max or the level shows it.
    for (QWidget *part : findChildren<QWidget *>())
        part->setToolTip(tip);

    // Connected before showLevel, so receivers of sgSetPower run before the label is updated.
    connect(dial, &QDial::valueChanged, this, &W_Power::sgSetPower);
    connect(dial, &QDial::valueChanged, this, &W_Power::showLevel);
    // Sets the label for the starting position, since no valueChanged has been emitted yet.
    showLevel();
}

void W_Power::setPower(int index)
{
    dial->setValue(quint8(index));
}

int W_Power::power() const
{
    return dial->value();
}

bool W_Power::event(QEvent *e)
{
    // DeviceMark says so through a dynamic property of the panel.
    if (e->type() == QEvent::DynamicPropertyChange)
        showLevel();
    return QWidget::event(e);
}

void W_Power::showLevel()
{
    const bool marked = !DeviceMark::deviceText(this).isEmpty();
    level->setText(marked ? DeviceMark::markWord() : levelText(tables->powers.value(dial->value()).label));
}
