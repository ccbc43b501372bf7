#ifndef W_RADIOCOMMONLEFT_H
#define W_RADIOCOMMONLEFT_H

#include "model/rangesettings.h"
#include "widgets/w_qwidget.h"

class ParamTables;
class QComboBox;
class QDoubleSpinBox;
class QGridLayout;
class QSpinBox;

// Left column of the radio panel: the derived and read-back radio values
// (deviation, signal band, RX filter, frame size, preamble, module and
// firmware), shown disabled. Hidden rows (channel list, modulation index,
// test address, flow control, serial timeout, synchronisation bits) still
// carry their parameter names, so they report and take values like the rest.
class W_RadioCommonLeft : public W_QWidget
{
    Q_OBJECT
public:
    explicit W_RadioCommonLeft(QWidget *parent = nullptr);

    // Value of the hidden "Modulation Index" box; kept as the panel's documented interface.
    double modulationIndex() const;
    // Index of the "Chanel" item for the frequency mhzPartKHz + kHz (in kHz),
    // written as "868.725 MHz"; 0 when no item has that text. Kept as the
    // panel's documented interface: the window finds the channel in its figures.
    int channelIndex(quint32 mhzPartKHz, quint32 kHz) const;
    // Refills the "Chanel" list without reporting; a null list changes nothing.
    void setChannels(const QStringList *list);
    // Serial timeout for an RS-485 speed in bit/s, from the group "Serial
    // Timeout" of the range file its owner last handed in, or the built-in
    // default; 200 for a speed that does not exist. Also sets the hidden
    // "Serial Timeout" box.
    // Kept as the panel's documented interface: the edit rules compute the timeout.
    quint32 serialTimeoutForBaud(quint32 speed);
    // What the range file said; until the first, as if there were none.
    void setRangeSettings(const RangeSettings &range) { this->range = range; }

    // The controls the radio panel shows a second, visible copy of; both
    // copies are made here so that their names and ranges stay the same.
    static QDoubleSpinBox *newModulationIndexBox(QWidget *parent);
    static QSpinBox *newSerialTimeoutBox(QWidget *parent);
    static QSpinBox *newTestAddressBox(QWidget *parent);

private:
    void addRow(int row, const QString &caption, QWidget *control, bool shown, bool enabled);

    const ParamTables *tables;
    QGridLayout *grid;
    QComboBox *channelBox;
    QDoubleSpinBox *modulationBox;
    QSpinBox *serialTimeoutBox;
    RangeSettings range;
};

#endif // W_RADIOCOMMONLEFT_H
