#ifndef W_POWER_H
#define W_POWER_H

#include <QWidget>

class QDial;
class ParamTables;

// The transmit-power dial. Its position is an index into the power table,
// reported on every change, by the user or by setPower().
class W_Power : public QWidget
{
    Q_OBJECT
public:
    explicit W_Power(QWidget *parent = nullptr);

    // Sets the dial to the low 8 bits of index; the dial clamps to its range.
    void setPower(int index);
    int power() const;

signals:
    void sgSetPower(int power);

private:
    QDial *dial;
    ParamTables *tables;
};

#endif // W_POWER_H
