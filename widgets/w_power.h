#ifndef W_POWER_H
#define W_POWER_H

#include <QWidget>

class QDial;
class QLabel;
class ParamTables;

// The transmit-power dial and, beside its caption, the level it stands for
// ("14 dBm"). Its position is an index into the power table, reported on
// every change, by the user or by setPower(). While the panel is marked as
// unable to show the modem's power (DeviceMark), the level says so in its place.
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

protected:
    bool event(QEvent *e) override;

private:
    void showLevel();

    QDial *dial;
    const ParamTables *tables;
    QLabel *level;
};

#endif // W_POWER_H
