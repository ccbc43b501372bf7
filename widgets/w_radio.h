#ifndef W_RADIO_H
#define W_RADIO_H

#include "widgets/w_qwidget.h"

struct RangeSettings;
class QDoubleSpinBox;
class QGridLayout;
class QGroupBox;
class QSpinBox;
class RadioDelay;
class W_Chanel;
class W_Power;
class W_Quality;
class W_RadioCommonLeft;
class W_RadioRate;

// Everything about the radio module in one group box: the delay slider,
// quality, data rate, channel buttons and common parameters, plus the
// modulation index, serial timeout, test address and power dial. Once
// walked, every control below reports through this panel under its own
// name. "Modulation Index", "Serial Timeout" and "Test address" exist twice
// (here and hidden in the common panel); setting the name sets both.
class W_Radio : public W_QWidget
{
    Q_OBJECT
public:
    explicit W_Radio(QWidget *parent = nullptr);

    // Kept as the panel's documented interface (the window takes these from
    // its edit rules instead): sets both serial-timeout boxes to the timeout
    // for that RS-485 speed; the hidden modulation index; the average rate shown.
    void setSerialTimeoutForBaud(quint32 speed);
    double modulationIndex() const;
    int avgRate() const;

    // The range file's serial timeouts, for setSerialTimeoutForBaud.
    void setRangeSettings(const RangeSettings &range);

    void setChannels(const QStringList *list);
    void setDelayRange(quint8 minimum, quint8 maximum);
    void setDelay(double ms);
    void setPercent(quint8 p);

private:
    // The nested panels and the visible twins of the common panel's boxes, in radioGroup.
    void createPanels();
    // The panels in rows, the twins captioned beside the common panel.
    void layOutPanels(QGridLayout *grid);
    // The slider's frame size and the channel buttons' choice, reported as this panel's.
    void forwardReports();

    W_RadioRate *rate;
    W_RadioCommonLeft *common;
    RadioDelay *delay;
    QDoubleSpinBox *modulationBox;
    QSpinBox *serialTimeoutBox;
    QSpinBox *testAddressBox;
    QGroupBox *radioGroup;
    W_Quality *quality;
    W_Chanel *chanel;
    W_Power *power;
};

#endif // W_RADIO_H
