#ifndef CUSTOMSLIDER_H
#define CUSTOMSLIDER_H

#include <QSlider>

// The frame-size slider of the radio delay row. It remembers the delay (ms)
// last shown beside it; painting is the plain slider's.
class CustomSlider : public QSlider
{
    Q_OBJECT
public:
    explicit CustomSlider(Qt::Orientation orientation, QWidget *parent = nullptr);

    double delay() const { return m_delay; }
    void setDelay(double ms) { m_delay = ms; }

private:
    double m_delay = 0;
};

#endif // CUSTOMSLIDER_H
