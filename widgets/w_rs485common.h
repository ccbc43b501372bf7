#ifndef W_RS485COMMON_H
#define W_RS485COMMON_H

#include "widgets/w_qwidget.h"

// The RS-485 character format: "Parity" (data bits and parity, by list
// index), "Stop bit" (index 0 for one, 1 for two) and the transmit-to-receive
// turnaround "Delay Tx-Rx" in units of 100 µs.
class W_Rs485Common : public W_QWidget
{
    Q_OBJECT
public:
    W_Rs485Common();
};

#endif // W_RS485COMMON_H
