#ifndef W_SERIALRATE_H
#define W_SERIALRATE_H

#include "widgets/w_qwidget.h"

#include <QList>

// The RS-485 speed as a column of radio buttons, one per entry of the serial
// speed table, each carrying its table index. The choice is reported and set
// under the group box's object name "Serial Data Rate", which is also its
// (translatable) title.
class W_SerialRate : public W_QWidget
{
    Q_OBJECT
public:
    W_SerialRate();

    QList<W_Rb *> rateButtons() const { return buttons; }

private:
    QList<W_Rb *> buttons;
};

#endif // W_SERIALRATE_H
