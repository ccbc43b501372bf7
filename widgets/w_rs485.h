#ifndef W_RS485_H
#define W_RS485_H

#include "widgets/w_qwidget.h"

class W_Rs485Common;
class W_SerialRate;

// The "RS-485" group: the serial data rate buttons above the character
// format and turnaround delay. Walked as a whole, it reports every change of
// both under the controls' names.
class W_Rs485 : public W_QWidget
{
    Q_OBJECT
public:
    W_Rs485();

private:
    W_SerialRate *serialRate;
    W_Rs485Common *common;
};

#endif // W_RS485_H
