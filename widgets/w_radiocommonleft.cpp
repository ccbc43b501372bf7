/*
 * Builds the column of common radio parameters as a grid of caption and control rows, with each
 * control named after its parameter so that W_QWidget can report and set it by that name. Tool
 * tips come from a local table, looked up by object name as each control is created, and each
 * caption copies its control's tip. Several rows are hidden but stay in the widget tree, so sets
 * and reports by name still reach them. Three static factories let W_Radio build visible twins
 * with the same names. The other methods map a frequency to a channel index, replace the channel
 * list without reporting, and choose a serial timeout for an RS-485 speed from the member range.
 */
#include "widgets/w_radiocommonleft.h"

#include "model/configrules.h"
#include "model/logging.h"
#include "model/paramtables.h"
#include "model/valuetexts.h"
#include "widgets/tooltips.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>

#include <climits>

namespace {

// Timeout used when the speed has no entry in range; an info line is logged in that case.
constexpr quint32 UnknownSpeedTimeout = 200;

// Names must equal the object names exactly, because toolTipFor compares with ==, unlike the
// prefix matching of setValue. A control without a row, such as "Chanel" or "Flow control", gets
// an empty tip. The texts are translated only when looked up, under the W_RadioCommonLeft context.
const ToolTipRow ToolTipTable[] = {
    {"Modulation Index",
     QT_TRANSLATE_NOOP("W_RadioCommonLeft",
                       "Modulation index, 0.5 to 1.0 in steps of 0.1:\n"
                       "the deviation is the index times half the average radio rate.\n"
                       "Changes the deviation and the signal band.")},
    {"Deviation",
     QT_TRANSLATE_NOOP("W_RadioCommonLeft",
                       "Frequency deviation in Hz, 0 to 200000 in steps of 250:\n"
                       "half the average radio rate times the modulation index.\n"
                       "Follows the radio rate and the modulation index.")},
    {"Signal band",
     QT_TRANSLATE_NOOP("W_RadioCommonLeft",
                       "Signal band in Hz: 2.25 x (deviation + half the radio rate).\n"
                       "Follows the radio rate and the modulation index.")},
    {"RX Filter",
     QT_TRANSLATE_NOOP("W_RadioCommonLeft",
                       "Receiver filter bandwidth, 39 to 1243 kHz, chosen for the radio rate\n"
                       "that the serial speed and the frame size need.\n"
                       "Sets the channel plan: 10 channels up to 49 kHz, 5 up to 98 kHz, 4 at 118 kHz,\n"
                       "3 at 155 kHz, 2 up to 236 kHz and 1 for wider filters.")},
    {"Test address",
     QT_TRANSLATE_NOOP("W_RadioCommonLeft", "This modem's own address in the radio stability check, 0 to 63.")},
    {"Serial Timeout",
     QT_TRANSLATE_NOOP("W_RadioCommonLeft",
                       "Serial timeout, 0 to 10000: how long the modem waits for more bytes\n"
                       "on the RS-485 line before it sends a frame that is not full.\n"
                       "Set from the serial speed (diz.ini, group \"Serial Timeout\", or the built-in table).")},
    {"Frame size",
     QT_TRANSLATE_NOOP("W_RadioCommonLeft", "Frame size in bytes, 0 to 127, as the Delay slider sets it.")},
    {"Preamp bytes",
     QT_TRANSLATE_NOOP("W_RadioCommonLeft",
                       "Preamble bytes sent before the synchronisation word, 1 to 32;\n"
                       "the configurator always writes 2.")},
    {"Radio module",
     QT_TRANSLATE_NOOP("W_RadioCommonLeft", "The radio module's hardware, as the modem reports it.")},
    {"FirmWare",
     QT_TRANSLATE_NOOP("W_RadioCommonLeft",
                       "Firmware of the radio module, as the modem reports it.\n"
                       "The modem's own firmware is shown in the window title.")},
};

// Linear search through the table; returns a null QString when no row has that name.
QString toolTipFor(const QString &name)
{
    for (const ToolTipRow &row : ToolTipTable)
        if (name == QLatin1String(row.name))
            return W_RadioCommonLeft::tr(row.text);
    return QString();
}

// The object name is set before the tip lookup, and the tip before addRow, whose label copies it.
QSpinBox *spinBox(QWidget *parent, const QString &name, int minimum, int maximum, int step = 1)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(minimum, maximum);
    box->setSingleStep(step);
    box->setToolTip(toolTipFor(name));
    return box;
}

QSpinBox *spinBox(QWidget *parent, const QString &name, ConfigRules::Range range, int step = 1)
{
    return spinBox(parent, name, range.lowest, range.highest, step);
}

QComboBox *comboBox(QWidget *parent, const QString &name, const QStringList &items)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems(items);
    box->setToolTip(toolTipFor(name));
    return box;
}

QLineEdit *lineEdit(QWidget *parent, const QString &name, const QString &text)
{
    auto *edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    edit->setToolTip(toolTipFor(name));
    return edit;
}

} // namespace

// channelBox starts with ParamTables' channel labels; setChannels can replace them later.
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
    // Starting values only, kept until something sets "Preamp bytes" or "Synchro Bits" by name.
    preamble->setValue(2);
    QSpinBox *synchroBits = spinBox(this, QStringLiteral("Synchro Bits"), ConfigRules::CommonSyncRange);
    synchroBits->setValue(16);

    // Named flags make each addRow call read as its visibility and its editability.
    const bool shown = true, hidden = false, enabled = true, disabled = false;
    // The hidden rows (Chanel, Modulation Index, Address, Flow control, Serial Timeout and Synchro
    // Bits) still exist, so a walk wires them and a set by name still changes them.
    addRow(0, tr("Chanel"), channelBox, hidden, enabled);
    addRow(1, tr("Modulation Index:"), modulationBox, hidden, enabled);
    // Steps of 250 Hz, within DeviationRange; disabled, so only a set by name changes it.
    addRow(2, tr("Deviation (Hz):"), spinBox(this, QStringLiteral("Deviation"), ConfigRules::DeviationRange, 250), shown, disabled);
    addRow(3, tr("Signal Band (Hz):"), spinBox(this, QStringLiteral("Signal band"), 0, 1000000), shown, disabled);
    addRow(4, tr("RX Filter:"), comboBox(this, QStringLiteral("RX Filter"), ValueTexts::rxFilterTexts()), shown, disabled);
    addRow(5, tr("Address:"), newTestAddressBox(this), hidden, enabled);
    addRow(6, tr("Flow Control:"), comboBox(this, QStringLiteral("Flow control"), {tr("None"), tr("HardWare")}),
           hidden, enabled);
    addRow(7, tr("Serial Timeout:"), serialTimeoutBox, hidden, enabled);
    addRow(8, tr("Frame Size (byte):  "), spinBox(this, QStringLiteral("Frame size"), 0, 127), shown, disabled);
    addRow(9, tr("Preamp Bytes:"), preamble, shown, disabled);
    // Shares the name "Synchro Bits" with W_Quality's box, so inside W_Radio one set by that name
    // reaches both, each clamped to its own range.
    addRow(10, tr("Synchro Bits:"), synchroBits, hidden, disabled);
    addRow(11, tr("Radio Module:"), lineEdit(this, QStringLiteral("Radio module"), QString()), shown, disabled);
    addRow(12, tr("FirmWare:  "), lineEdit(this, QStringLiteral("FirmWare"), QStringLiteral("x/x")), shown, disabled);
}

void W_RadioCommonLeft::addRow(int row, const QString &caption, QWidget *control, bool shown, bool enabled)
{
    // The last row lends the label's second column to its control.
    constexpr int LastRow = 12;
    // For example, row 4 puts its label across columns 0 and 1 and its control in column 2, while
    // row 12 puts its label in column 0 and its control across columns 1 and 2; every row ends at
    // column 2.
    const int labelColumns = row == LastRow ? 1 : 2;
    auto *label = new QLabel(caption, this);
    label->setBuddy(control);
    // Copies the tip the control has right now, so a tip set on the control later does not reach
    // the label.
    label->setToolTip(control->toolTip());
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
    box->setDecimals(ConfigRules::ModulationIndexDecimals);
    // The range runs from the first to the last entry of ModulationIndexSteps, so that table must
    // be in ascending order.
    box->setRange(ValueTexts::ModulationIndexSteps[0],
                  ValueTexts::ModulationIndexSteps[ValueTexts::ModulationIndexStepCount - 1]);
    box->setSingleStep(ValueTexts::ModulationIndexStep);
    box->setToolTip(toolTipFor(box->objectName()));
    return box;
}

QSpinBox *W_RadioCommonLeft::newSerialTimeoutBox(QWidget *parent)
{
    return spinBox(parent, QStringLiteral("Serial Timeout"), ConfigRules::SerialTimeoutRange);
}

QSpinBox *W_RadioCommonLeft::newTestAddressBox(QWidget *parent)
{
    return spinBox(parent, QStringLiteral("Test address"), ConfigRules::AddressRange);
}

double W_RadioCommonLeft::modulationIndex() const
{
    // Reads this panel's hidden box, not W_Radio's visible twin; they agree only while sets by
    // name keep them together.
    return modulationBox->value();
}

int W_RadioCommonLeft::channelIndex(quint32 mhzPartKHz, quint32 kHz) const
{
    // Both kHz parts are widened to qint64 before adding, so the sum cannot wrap; for example,
    // 868000 + 700 gives 868.7 MHz.
    const double mhz = (qint64(mhzPartKHz) + qint64(kHz)) / 1000.0;
    qCDebug(lcPanels) << "freqMHZ" << mhz;
    const QString text = ParamTables::channelLabel(mhz);
    for (int i = 0; i < channelBox->count(); ++i) {
        if (channelBox->itemText(i) == text)
            return i;
    }
    // No matching label returns 0, which cannot be told apart from a match on the first item.
    return 0;
}

void W_RadioCommonLeft::setChannels(const QStringList *list)
{
    if (!list)
        return;
    // Blocked because clear() and addItems() would otherwise report index and text changes of the
    // combo box; the blocker unblocks it when the function returns.
    const QSignalBlocker blocker(channelBox);
    channelBox->clear();
    channelBox->addItems(*list);
}

quint32 W_RadioCommonLeft::serialTimeoutForBaud(quint32 speed)
{
    // Speeds beyond int are no table speed either.
    const std::optional<int> known =
        speed <= quint32(INT_MAX) ? range.serialTimeout(int(speed)) : std::nullopt;
    quint32 timeout = UnknownSpeedTimeout;
    if (!known)
        qCInfo(lcPanels, "Несуществующая скорость 485");
    else
        timeout = quint32(*known); // 0..10000: the range file drops any other value
    // No signal is blocked here, so a real change is reported by the box under "Serial Timeout".
    serialTimeoutBox->setValue(quint16(timeout));
    return timeout;
}
