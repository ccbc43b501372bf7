#include "widgets/radiodelay.h"

#include "widgets/customslider.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {
constexpr int SliderMinimum = 1;
constexpr int SliderMaximum = 100;
constexpr int DelayTextWidth = 50;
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

    auto *grid = new QGridLayout(this);
    grid->setSpacing(10);
    grid->setContentsMargins(5, 15, 5, 0);
    grid->addWidget(new QLabel(QStringLiteral("Delay:")), 0, 0);
    grid->addWidget(slider, 0, 1);
    grid->addWidget(delayText, 0, 2);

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
    delayText->setText(QStringLiteral("%1 ms").arg(ms, 0, 'g'));
}
