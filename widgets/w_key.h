#ifndef W_KEY_H
#define W_KEY_H

#include "widgets/w_qwidget.h"

// The command bar: READ, WRITE, DEFAULT, the checkable "Freeze Protection"
// and "Engineering mode". Each press is reported as (button name, 1 if the
// button was checked before the press, else 0); the owner decides what it does.
class W_Key : public W_QWidget
{
    Q_OBJECT
public:
    W_Key();
};

#endif // W_KEY_H
