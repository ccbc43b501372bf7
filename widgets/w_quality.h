#ifndef W_QUALITY_H
#define W_QUALITY_H

#include "widgets/w_qwidget.h"

class QGroupBox;
class QSpinBox;

// The quality selector: seven value buttons from min to max in the group box
// "Quality", each standing for a number of synchronisation bits, and a
// read-only display of the synchronisation bits.
class W_Quality : public W_QWidget
{
    Q_OBJECT
public:
    explicit W_Quality(QWidget *parent = nullptr);

private:
    void explain(const QList<W_Rb *> &buttons);

    QGroupBox *qualityGroup;
    QSpinBox *synchroBits;
};

#endif // W_QUALITY_H
