#ifndef W_FREEZPROTECTION_H
#define W_FREEZPROTECTION_H

#include "widgets/w_qwidget.h"

// Protection against a hung radio module: "Reset Delay" resets the module
// after 10 x index seconds (index 0 disables it), "WDT EN" enables the full
// reboot by the watchdog (check-box state 0 or 2).
class W_FreezProtection : public W_QWidget
{
    Q_OBJECT
public:
    W_FreezProtection();
};

#endif // W_FREEZPROTECTION_H
