/*
 * Builds the radio rate panel. A hidden spin box named "Radio AVG Rate" holds the average rate, a
 * bold label shows it and a progress gauge sits below, spanning the grid. The box's valueChanged
 * drives slChange, which rewrites the label. avgRate reads the box and setPercent forwards to the
 * gauge.
 */
#include "widgets/w_radiorate.h"

#include "model/configrules.h"
#include "model/logging.h"
#include "widgets/readout.h"
#include "widgets/w_progress.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

namespace {
// Pads the number with eight leading spaces; the constructor reserves the label's width from this
// text at the highest rate in range.
QString rateText(int rate)
{
    return QStringLiteral("        %1").arg(rate);
}
} // namespace

W_RadioRate::W_RadioRate(QWidget *parent)
    : W_QWidget(parent)
    , avgRateBox(new QSpinBox)
    , rateGroup(new QGroupBox)
    , gauge(new W_Progress(this))
    , rateLabel(new QLabel)
{
    // Header says the rate is set by this object name, so renaming the box cuts it off from
    // whatever sets it.
    avgRateBox->setObjectName(QStringLiteral("Radio AVG Rate"));
    avgRateBox->setRange(ConfigRules::AvgRateRange.lowest, ConfigRules::AvgRateRange.highest);
    avgRateBox->setValue(ConfigRules::AvgRateRange.highest);

    // The group has no title, so its top margin and padding are zeroed to keep the rate flush with
    // the top.
    rateGroup->setStyleSheet(QStringLiteral("QGroupBox { margin-top: 0px; padding-top: 0px; }"));

    QFont bold = rateLabel->font();
    // Bold by name: Qt 5 counts it 75 of 99, Qt 6 700 of 1000.
    bold.setWeight(QFont::Bold);
    rateLabel->setFont(bold);
    Readout::reserveWidth(rateLabel, {rateText(ConfigRules::AvgRateRange.highest)});

    auto *outer = new QGridLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(rateGroup, 0, 0);

    auto *grid = new QGridLayout(rateGroup);
    grid->setSpacing(0);
    grid->setContentsMargins(5, 0, 5, 5);
    auto *caption = new QLabel(tr("Radio Data Rate:"));
    auto *unit = new QLabel(tr("bit/sec"));
    grid->addWidget(caption, 0, 0);
    auto *rateRow = new QHBoxLayout;
    rateRow->addWidget(rateLabel);
    grid->addLayout(rateRow, 0, 1);
    grid->addWidget(unit, 0, 2, Qt::AlignLeft);
    grid->addWidget(avgRateBox, 1, 1);
    // Hidden: the value lives in the box, and only the label shows it.
    avgRateBox->hide();
    // Row 2, spanning all three columns, so the gauge is as wide as caption, number and unit
    // together.
    grid->addWidget(gauge, 2, 0, 1, 3);

    const QString rateTip =
        tr("Average radio rate in bit/s: the rate over the air that carries the RS-485 line\n"
           "at its serial speed with this frame size and quality.\n"
           "Follows the serial speed, the frame size and the quality;\n"
           "sets the deviation, the signal band, the RX filter, the channel plan and Distance %.");
    // One tooltip is shared by the caption, number, unit and hidden box.
    for (QWidget *shown : std::initializer_list<QWidget *>{caption, rateLabel, unit, avgRateBox})
        shown->setToolTip(rateTip);

    slChange(0);
    // qOverload picks the int form of valueChanged.
    connect(avgRateBox, qOverload<int>(&QSpinBox::valueChanged), this, &W_RadioRate::slChange);
}

void W_RadioRate::setPercent(quint8 p)
{
    qCDebug(lcPanels) << "Percent" << p;
    gauge->setValue(p);
}

int W_RadioRate::avgRate() const
{
    return avgRateBox->value();
}

void W_RadioRate::slChange(int v)
{
    rateLabel->setText(rateText(v));
}
