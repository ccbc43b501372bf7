#ifndef W_RADIORATE_H
#define W_RADIORATE_H

#include "widgets/w_qwidget.h"

class QGroupBox;
class QLabel;
class QSpinBox;
class W_Progress;

// Shows the radio's average data rate in bit/s and, under it, the distance
// gauge. The rate lives in the hidden box "Radio AVG Rate", set by name; the
// shown number follows that box's changes.
class W_RadioRate : public W_QWidget
{
    Q_OBJECT
public:
    explicit W_RadioRate(QWidget *parent = nullptr);

    void setPercent(quint8 p);
    int avgRate() const;

private slots:
    void slChange(int v);

private:
    QSpinBox *avgRateBox;
    QGroupBox *rateGroup;
    W_Progress *gauge;
    QLabel *rateLabel;
};

#endif // W_RADIORATE_H
