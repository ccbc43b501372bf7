#include "widgets/w_radiocommonleft.h"

#include "model/logging.h"
#include "model/paramtables.h"
#include "model/rangefile.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>

#include <climits>

namespace {

constexpr quint32 UnknownSpeedTimeout = 200;

const QStringList RxFilterItems = {
    "39 kHz",  "49 kHz",  "59 kHz",  "78 kHz",  "98 kHz",  "118 kHz", "155 kHz", "196 kHz",
    "236 kHz", "311 kHz", "392 kHz", "471 kHz", "622 kHz", "784 kHz", "942 kHz", "1243 kHz",
};

QSpinBox *spinBox(QWidget *parent, const QString &name, int minimum, int maximum, int step = 1)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(minimum, maximum);
    box->setSingleStep(step);
    return box;
}

QComboBox *comboBox(QWidget *parent, const QString &name, const QStringList &items)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems(items);
    return box;
}

QLineEdit *lineEdit(QWidget *parent, const QString &name, const QString &text)
{
    auto *edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    return edit;
}

} // namespace

W_RadioCommonLeft::W_RadioCommonLeft(QWidget *parent)
    : W_QWidget(parent)
    , tables(ParamTables::instance())
    , grid(new QGridLayout(this))
    , channelBox(comboBox(this, QStringLiteral("Chanel"), tables->channelLabels()))
    , modulationBox(newModulationIndexBox(this))
    , serialTimeoutBox(newSerialTimeoutBox(this))
{
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 20, 0);

    QSpinBox *preamble = spinBox(this, QStringLiteral("Preamp bytes"), 1, 32);
    preamble->setValue(2);
    QSpinBox *synchroBits = spinBox(this, QStringLiteral("Synchro Bits"), 8, 32);
    synchroBits->setValue(16);

    const bool shown = true, hidden = false, enabled = true, disabled = false;
    addRow(0, "Chanel", channelBox, hidden, enabled);
    addRow(1, "Modulation Index:", modulationBox, hidden, enabled);
    addRow(2, "Deviation (Hz):", spinBox(this, QStringLiteral("Deviation"), 0, 200000, 250), shown, disabled);
    addRow(3, "Signal Band (Hz):", spinBox(this, QStringLiteral("Signal band"), 0, 1000000), shown, disabled);
    addRow(4, "RX Filter:", comboBox(this, QStringLiteral("RX Filter"), RxFilterItems), shown, disabled);
    addRow(5, "Address:", newTestAddressBox(this), hidden, enabled);
    addRow(6, "Flow Control:", comboBox(this, QStringLiteral("Flow control"), {"None", "HardWare"}), hidden, enabled);
    addRow(7, "Serial Timeout:", serialTimeoutBox, hidden, enabled);
    addRow(8, "Frame Size (byte):  ", spinBox(this, QStringLiteral("Frame size"), 0, 127), shown, disabled);
    addRow(9, "Preamp Bytes:", preamble, shown, disabled);
    addRow(10, "Synchro Bits:", synchroBits, hidden, disabled);
    addRow(11, "Radio Module:", lineEdit(this, QStringLiteral("Radio module"), QString()), shown, disabled);
    addRow(12, "FirmWare:  ", lineEdit(this, QStringLiteral("FirmWare"), QStringLiteral("x/x")), shown, disabled);
}

void W_RadioCommonLeft::addRow(int row, const QString &caption, QWidget *control, bool shown, bool enabled)
{
    // The last row lends the label's second column to its control.
    constexpr int LastRow = 12;
    const int labelColumns = row == LastRow ? 1 : 2;
    auto *label = new QLabel(caption, this);
    grid->addWidget(label, row, 0, 1, labelColumns);
    grid->addWidget(control, row, labelColumns, 1, 3 - labelColumns);
    control->setEnabled(enabled);
    label->setVisible(shown);
    control->setVisible(shown);
}

QDoubleSpinBox *W_RadioCommonLeft::newModulationIndexBox(QWidget *parent)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setObjectName(QStringLiteral("Modulation Index"));
    box->setDecimals(1);
    box->setRange(0.5, 1.0);
    box->setSingleStep(0.1);
    return box;
}

QSpinBox *W_RadioCommonLeft::newSerialTimeoutBox(QWidget *parent)
{
    return spinBox(parent, QStringLiteral("Serial Timeout"), 0, 10000);
}

QSpinBox *W_RadioCommonLeft::newTestAddressBox(QWidget *parent)
{
    return spinBox(parent, QStringLiteral("Test address"), 0, 63);
}

double W_RadioCommonLeft::modulationIndex() const
{
    return modulationBox->value();
}

int W_RadioCommonLeft::channelIndex(quint32 mhzPartKHz, quint32 kHz) const
{
    const double mhz = (qint64(mhzPartKHz) + qint64(kHz)) / 1000.0;
    qCDebug(lcPanels) << "freqMHZ" << mhz;
    const QString text = ParamTables::channelLabel(mhz);
    for (int i = 0; i < channelBox->count(); ++i) {
        if (channelBox->itemText(i) == text)
            return i;
    }
    return 0;
}

void W_RadioCommonLeft::setChannels(const QStringList *list)
{
    if (!list)
        return;
    const QSignalBlocker blocker(channelBox);
    channelBox->clear();
    channelBox->addItems(*list);
}

quint32 W_RadioCommonLeft::serialTimeoutForBaud(quint32 speed)
{
    // Speeds beyond int are no table speed either.
    const std::optional<int> known =
        speed <= quint32(INT_MAX) ? RangeFile::shared().serialTimeout(int(speed)) : std::nullopt;
    quint32 timeout = UnknownSpeedTimeout;
    if (!known)
        qCInfo(lcPanels, "Несуществующая скорость 485");
    else
        timeout = quint32(*known); // 0..10000: the range file drops any other value
    serialTimeoutBox->setValue(quint16(timeout));
    return timeout;
}
