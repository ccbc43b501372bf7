#ifndef RADIODELAY_H
#define RADIODELAY_H

#include "widgets/w_qwidget.h"

class CustomSlider;
class QLineEdit;

// The "Delay:" row of the radio panel: the slider that sets the radio frame
// size and the frame delay (ms) that belongs to it. Every slider move, by
// the user or by a new range, is reported through sgChange().
class RadioDelay : public W_QWidget
{
    Q_OBJECT
public:
    explicit RadioDelay(QWidget *parent = nullptr);

    // Minimum first, then maximum; the slider clamps its value into the new range.
    void setRange(quint8 minimum, quint8 maximum);
    // Shows ms as "%1 ms" (general notation, 6 significant digits).
    void setDelay(double ms);

signals:
    void sgChange(int v);

private:
    CustomSlider *slider;
    QLineEdit *delayText;
};

#endif // RADIODELAY_H
