#ifndef W_KEY_H
#define W_KEY_H

#include "widgets/w_qwidget.h"

// The command bar: READ, WRITE, DEFAULT, the checkable "Freeze Protection"
// and "Engineering mode". Each completed click is reported as (button name,
// 1 if the button was checked before the click, else 0): "Freeze Protection"
// reports 0 as it switches on and 1 as it switches off. A press released away
// from its button reports nothing. The owner decides what each click does.
class W_Key : public W_QWidget
{
    Q_OBJECT
public:
    W_Key();
};

#endif // W_KEY_H
