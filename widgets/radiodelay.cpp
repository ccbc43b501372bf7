#include "widgets/radiodelay.h"

#include "widgets/customslider.h"
#include "widgets/tooltips.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {
constexpr int SliderMinimum = 1;
constexpr int SliderMaximum = 100;
constexpr int DelayTextWidth = 50;

const ToolTipRow ToolTipTable[] = {
    {"Radio Delay",
     QT_TRANSLATE_NOOP("RadioDelay",
                       "Frame size: how many bytes the modem gathers from the RS-485 line into one radio frame.\n"
                       "The range follows the serial speed.\n"
                       "Changes the average radio rate, the frame time beside it, the deviation,\n"
                       "the RX filter, the channel plan and Distance %.")},
};
} // namespace

RadioDelay::RadioDelay(QWidget *parent)
    : W_QWidget(parent)
    , slider(new CustomSlider(Qt::Horizontal))
    , delayText(new QLineEdit)
{
    slider->setObjectName(QStringLiteral("Radio Delay"));
    slider->setRange(SliderMinimum, SliderMaximum);
    slider->setValue(SliderMinimum);

    delayText->setEnabled(false);
    delayText->setFixedWidth(DelayTextWidth);

    setStyleSheet(QStringLiteral(
        "QGroupBox { margin-top: 20px; padding-top: 20px; padding-bottom: 0spx;}"));

    auto *caption = new QLabel(tr("Delay:"));
    caption->setBuddy(slider);
    auto *grid = new QGridLayout(this);
    grid->setSpacing(10);
    grid->setContentsMargins(5, 15, 5, 0);
    grid->addWidget(caption, 0, 0);
    grid->addWidget(slider, 0, 1);
    grid->addWidget(delayText, 0, 2);

    ToolTips::apply(this, "RadioDelay", ToolTipTable);
    delayText->setToolTip(tr("Frame time in ms: how long one frame of this size takes,\n"
                             "on the serial line and over the air.\n"
                             "Follows the frame size, the serial speed and the quality."));
    ToolTips::shareWithCaptions(this);

    connect(slider, &QSlider::valueChanged, this, &RadioDelay::sgChange);
}

void RadioDelay::setRange(quint8 minimum, quint8 maximum)
{
    slider->setMinimum(minimum);
    slider->setMaximum(maximum);
}

void RadioDelay::setDelay(double ms)
{
    slider->setDelay(ms);
    delayText->setText(tr("%1 ms").arg(ms, 0, 'g'));
}
