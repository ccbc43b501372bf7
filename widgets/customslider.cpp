/*
 * A plain QSlider whose one addition is a stored delay value.
 */
#include "widgets/customslider.h"

CustomSlider::CustomSlider(Qt::Orientation orientation, QWidget *parent)
    : QSlider(orientation, parent)
{
}
