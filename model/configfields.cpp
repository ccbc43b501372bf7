/*
 * Describes each user-visible field of the configuration image in one table. Each entry gives a
 * key, a translatable label, an edit name, whether the field matters to a link, whether it is
 * compared, the bytes it covers, and two functions rendering it from a ConfigModel as display text
 * and as a JSON value. differences walks the table comparing the rendered texts and marks the
 * bytes of each differing field as said. It then reports every other differing image byte by block
 * and offset, so each changed byte is said once. Difference::line turns either kind into one
 * sentence, and fieldDifferences gathers those sentences.
 */
#include "model/configfields.h"

#include "model/bytefields.h"
#include "model/configmodel.h"
#include "model/derivedfigures.h"
#include "model/fieldterms.h"
#include "model/paramtables.h"
#include "model/radiocalc.h"
#include "model/valuetexts.h"

#include <QCoreApplication>

#include <cmath>

namespace ConfigFields {

namespace {

QString translated(const char *text)
{
    // Every text here is looked up under the shared Context, so the QT_TRANSLATE_NOOP marks in
    // this file must use the same context.
    return QCoreApplication::translate(Context, text);
}

// A value no control of the window can show, as the window marks it.
QString deviceValue(const QString &v)
{
    // Wraps a raw value the window's controls cannot show as "device value …".
    return translated(QT_TRANSLATE_NOOP("ConfigFields", "device value %1")).arg(v);
}

QString hex(quint32 v, int digits)
{
    // Zero-padded lowercase hex of the given width: hex(0x1F, 4) gives "0x001f".
    return QStringLiteral("0x%1").arg(v, digits, 16, QLatin1Char('0'));
}

// As the read-back names a byte: "0x0F".
QString number(qint64 v)
{
    return QString::number(v);
}

constexpr int SyncWordOffset = 16; // u32 in the transmit and receive blocks

quint32 syncWordAt(const ConfigModel &m, int blockOffset)
{
    const QByteArray image = m.image();
    // The image is held in a local so constData points at a live array; the word is read
    // little-endian 16 bytes into the block.
    return readU32(reinterpret_cast<const quint8 *>(image.constData()), blockOffset + SyncWordOffset);
}

// ---------------------------------------------------------------- device settings

QString speedText(const ConfigModel &m)
{
    return translated(QT_TRANSLATE_NOOP("ConfigFields", "%1 bps")).arg(m.speed());
}
QJsonValue speedValue(const ConfigModel &m) { return double(m.speed()); }

QString parityText(const ConfigModel &m)
{
    const int parity = m.parity();
    // Codes past the named parities are shown raw rather than indexing beyond the name lists.
    if (parity >= ValueTexts::ParityCount)
        return deviceValue(number(parity));
    return QStringLiteral("%1 (%2)").arg(ValueTexts::parityNames().at(parity),
                                         ValueTexts::parityDescriptions().at(parity));
}
QJsonValue parityValue(const ConfigModel &m)
{
    const int parity = m.parity();
    // A known parity is its name as a JSON string; an unknown one is the bare number.
    return parity < ValueTexts::ParityCount ? QJsonValue(ValueTexts::parityNames().at(parity)) : QJsonValue(parity);
}

QString stopBitsText(const ConfigModel &m)
{
    const int index = m.stopBit();
    // The stored index is one less than the count shown: 0 means 1 stop bit.
    return index < FieldTerms::StopBitChoices ? number(index + 1) : deviceValue(number(index));
}
QJsonValue stopBitsValue(const ConfigModel &m)
{
    const int index = m.stopBit();
    // An index with no choice becomes JSON null rather than a number.
    return index < FieldTerms::StopBitChoices ? QJsonValue(index + 1) : QJsonValue();
}

// The stored value counts units of DelayTxRxUnitUs microseconds; dividing by 1000 gives
// milliseconds.
double delayMs(const ConfigModel &m) { return m.delayTxRx() * FieldTerms::DelayTxRxUnitUs / 1000.0; }
QString delayText(const ConfigModel &m)
{
    return translated(QT_TRANSLATE_NOOP("ConfigFields", "%1 ms")).arg(delayMs(m));
}
QJsonValue delayValue(const ConfigModel &m) { return delayMs(m); }

QString timeoutText(const ConfigModel &m) { return number(m.serialTimeout()); }
QJsonValue timeoutValue(const ConfigModel &m) { return m.serialTimeout(); }

QString bytesText(int bytes) { return translated(QT_TRANSLATE_NOOP("ConfigFields", "%1 bytes")).arg(bytes); }
QString frameText(const ConfigModel &m) { return bytesText(m.frameSize()); }
QJsonValue frameValue(const ConfigModel &m) { return m.frameSize(); }

QString addressText(const ConfigModel &m) { return number(m.testAddress()); }
QJsonValue addressValue(const ConfigModel &m) { return m.testAddress(); }

QString onOff(bool on)
{
    return on ? translated(QT_TRANSLATE_NOOP("ConfigFields", "on"))
              : translated(QT_TRANSLATE_NOOP("ConfigFields", "off"));
}
QString watchdogText(const ConfigModel &m) { return onOff(m.wdtEnable() != 0); }
QJsonValue watchdogValue(const ConfigModel &m) { return m.wdtEnable() != 0; }

// Stored steps times ResetDelayStepSeconds; 0 means the reset is off.
int resetSeconds(const ConfigModel &m) { return m.resetDelay() * FieldTerms::ResetDelayStepSeconds; }
QString resetText(const ConfigModel &m)
{
    const int seconds = resetSeconds(m);
    return seconds ? translated(QT_TRANSLATE_NOOP("ConfigFields", "%1 s")).arg(seconds) : onOff(false);
}
QJsonValue resetValue(const ConfigModel &m) { return resetSeconds(m); }

// ---------------------------------------------------------------- radio

QString channelText(const ConfigModel &m) { return DerivedFigures::channelLabelOf(m); }
QJsonValue channelValue(const ConfigModel &m)
{
    // frequencyKHzOf gives kHz; the JSON value is in MHz to match the "channel_mhz" key.
    return DerivedFigures::frequencyKHzOf(m) / 1000.0;
}

QString rateText(const ConfigModel &m)
{
    return translated(QT_TRANSLATE_NOOP("ConfigFields", "%1 bit/s")).arg(RadioCalc::rateOfWord(m.rateWord()));
}
QJsonValue rateValue(const ConfigModel &m) { return RadioCalc::rateOfWord(m.rateWord()); }

// The prescaler is the low bits of the symbol rate word, kept by PrescalerMask.
int prescalerOf(const ConfigModel &m) { return int(m.symbolRateWord() & ConfigModel::PrescalerMask); }
QString prescalerText(const ConfigModel &m) { return number(prescalerOf(m)); }
QJsonValue prescalerValue(const ConfigModel &m) { return prescalerOf(m); }

// Deviation is stored in steps of DeviationStepHz.
int deviationHz(const ConfigModel &m) { return m.deviationSteps() * RadioCalc::DeviationStepHz; }
QString deviationText(const ConfigModel &m)
{
    return translated(QT_TRANSLATE_NOOP("ConfigFields", "%1 Hz")).arg(deviationHz(m));
}
QJsonValue deviationValue(const ConfigModel &m) { return deviationHz(m); }

int modulationTypeOf(const ConfigModel &m) { return m.modulationWord() & ConfigModel::ModulationTypeMask; }
QString modulationTypeText(const ConfigModel &m) { return number(modulationTypeOf(m)); }
QJsonValue modulationTypeValue(const ConfigModel &m) { return modulationTypeOf(m); }

// As the window's boxes show it: a step of theirs, or marked as the device's value.
QString modulationIndexText(const ConfigModel &m)
{
    using namespace ValueTexts;
    const double index = ConfigRules::modulationIndexOf(m);
    // A negative step means the index matches none of the window's steps.
    const int step = shownModulationIndexStep(index);
    if (step >= 0)
        return ValueTexts::modulationIndexText(ModulationIndexSteps[step]);
    // A non-finite index arises when the rate is 0.
    if (!std::isfinite(index))
        return translated(QT_TRANSLATE_NOOP("ConfigFields", "none (rate 0)"));
    return translated(QT_TRANSLATE_NOOP("ConfigFields", "%1 (the window offers %2 to %3)"))
        .arg(deviceValue(QString::number(index, 'f', 2)), ValueTexts::modulationIndexText(ModulationIndexSteps[0]),
             ValueTexts::modulationIndexText(ModulationIndexSteps[ModulationIndexStepCount - 1]));
}
QJsonValue modulationIndexValue(const ConfigModel &m)
{
    const int step = ValueTexts::shownModulationIndexStep(ConfigRules::modulationIndexOf(m));
    // Only an index the window can show is given as a number; any other becomes null.
    return step >= 0 ? QJsonValue(ValueTexts::ModulationIndexSteps[step]) : QJsonValue();
}

QString filterText(const ConfigModel &m)
{
    const QString filter = ValueTexts::rxFilterText(m.rxBw());
    // An RX filter code that has no text is shown by its code, marked as a device value.
    return filter.isEmpty() ? deviceValue(ValueTexts::rxFilterCodeText(m.rxBw())) : filter;
}
QJsonValue filterValue(const ConfigModel &m)
{
    const QString filter = ValueTexts::rxFilterText(m.rxBw());
    return filter.isEmpty() ? QJsonValue() : QJsonValue(filter);
}

QString powerText(const ConfigModel &m)
{
    const ParamTables *tables = ParamTables::instance();
    // A power code missing from the table gives a negative index and is shown as its 4-digit hex
    // code.
    const int power = tables->indexOfTxPower(m.txPower());
    if (power < 0)
        return translated(QT_TRANSLATE_NOOP("ConfigFields", "code %1 (no power of the table)"))
            .arg(hex(m.txPower(), 4));
    return translated(QT_TRANSLATE_NOOP("ConfigFields", "%1 dBm")).arg(tables->powers.at(power).label);
}
QJsonValue powerValue(const ConfigModel &m)
{
    const ParamTables *tables = ParamTables::instance();
    const int power = tables->indexOfTxPower(m.txPower());
    // The table label is parsed as the dBm number.
    return power < 0 ? QJsonValue() : QJsonValue(tables->powers.at(power).label.toDouble());
}

QString preambleText(const ConfigModel &m) { return bytesText(m.preambleBytes()); }
QJsonValue preambleValue(const ConfigModel &m) { return m.preambleBytes(); }

QString syncBitsText(const ConfigModel &m) { return number(m.syncBits()); }
QJsonValue syncBitsValue(const ConfigModel &m) { return m.syncBits(); }

// Sync words are shown as 8 hex digits; their JSON value is the same text.
QString txSyncText(const ConfigModel &m) { return hex(syncWordAt(m, ConfigModel::PropTxOffset), 8); }
QJsonValue txSyncValue(const ConfigModel &m) { return txSyncText(m); }
QString rxSyncText(const ConfigModel &m) { return hex(syncWordAt(m, ConfigModel::PropRxOffset), 8); }
QJsonValue rxSyncValue(const ConfigModel &m) { return rxSyncText(m); }

constexpr int Setup = ConfigModel::RadioSetupOffset;
constexpr int Fs = ConfigModel::FsOffset;
// For modulation_index, which covers no bytes because it is derived from other fields.
constexpr ByteSpan NoBytes{0, 0};

// ---------------------------------------------------------------- bytes no field names

struct Block {
    const char *name;
    int offset;
};
// Must stay in ascending offset order, since blockAt keeps the last block starting at or before an
// offset.
constexpr Block Blocks[] = {
    {QT_TRANSLATE_NOOP("ConfigFields", "device settings"), ConfigModel::SettingsOffset},
    {QT_TRANSLATE_NOOP("ConfigFields", "radio setup block"), ConfigModel::RadioSetupOffset},
    {QT_TRANSLATE_NOOP("ConfigFields", "frequency block"), ConfigModel::FsOffset},
    {QT_TRANSLATE_NOOP("ConfigFields", "transmit block"), ConfigModel::PropTxOffset},
    {QT_TRANSLATE_NOOP("ConfigFields", "receive block"), ConfigModel::PropRxOffset},
};

// An offset below every block's start falls back to the first block.
const Block &blockAt(int offset)
{
    const Block *block = &Blocks[0];
    for (const Block &b : Blocks)
        if (offset >= b.offset)
            block = &b;
    return *block;
}

// "radio setup block byte 12"
QString byteLabel(int offset)
{
    // The byte number is counted from the start of its block, not of the image.
    const Block &block = blockAt(offset);
    return translated(QT_TRANSLATE_NOOP("ConfigFields", "%1 byte %2"))
        .arg(translated(block.name))
        .arg(offset - block.offset);
}

// A byte no field names is still flagged as a link byte when a link field's span covers it.
bool inLinkField(int offset)
{
    for (const Field &field : fields())
        if (field.link && field.bytes.contains(offset))
            return true;
    return false;
}

// "868.750 MHz" as the number and its unit; no unit for a text that is not one number and a unit.
bool splitUnit(const QString &text, QString *number, QString *unit)
{
    // Splits at the last space: "9600 bps" gives "9600" and "bps"; "on" has no space and yields
    // false.
    const int space = text.lastIndexOf(QLatin1Char(' '));
    bool ok = false;
    if (space > 0)
        text.left(space).toDouble(&ok);
    if (ok) {
        *number = text.left(space);
        *unit = text.mid(space + 1);
    }
    return ok;
}

} // namespace

// Table order is the order differences reports fields in. prescaler overlaps the first byte of
// radio_rate and modulation_type the first byte of deviation_hz; each is compared by its own text,
// so one changed byte can yield two rows. modulation_index is not compared and covers no bytes.
const QVector<Field> &fields()
{
    using M = ConfigModel;
    // clang-format off
    static const QVector<Field> table = {
        // key, label, edit name, link, compared, bytes, text, value
        {"serial_speed", QT_TRANSLATE_NOOP("ConfigFields", "serial speed"), "serial-speed", false, true,
         {M::SpeedOffset, 4}, speedText, speedValue},
        {"parity", QT_TRANSLATE_NOOP("ConfigFields", "parity"), "parity", false, true,
         {M::ParityOffset, 1}, parityText, parityValue},
        {"stop_bits", QT_TRANSLATE_NOOP("ConfigFields", "stop bits"), "stop-bits", false, true,
         {M::StopBitOffset, 1}, stopBitsText, stopBitsValue},
        {"delay_tx_rx_ms", QT_TRANSLATE_NOOP("ConfigFields", "delay Tx-Rx"), "delay-tx-rx", false, true,
         {M::DelayTxRxOffset, 2}, delayText, delayValue},
        {"serial_timeout", QT_TRANSLATE_NOOP("ConfigFields", "serial timeout"), "serial-timeout", false, true,
         {M::SerialTimeoutOffset, 2}, timeoutText, timeoutValue},
        {"frame_size", QT_TRANSLATE_NOOP("ConfigFields", "frame size"), "frame-size", false, true,
         {M::FrameSizeOffset, 1}, frameText, frameValue},
        {"test_address", QT_TRANSLATE_NOOP("ConfigFields", "test address"), "test-address", false, true,
         {M::TestAddressOffset, 1}, addressText, addressValue},
        {"watchdog", QT_TRANSLATE_NOOP("ConfigFields", "watchdog"), "watchdog", false, true,
         {M::WdtEnableOffset, 1}, watchdogText, watchdogValue},
        {"reset_delay_s", QT_TRANSLATE_NOOP("ConfigFields", "reset delay"), "reset-delay", false, true,
         {M::ResetDelayOffset, 1}, resetText, resetValue},
        {"channel_mhz", QT_TRANSLATE_NOOP("ConfigFields", "channel"), "channel", true, true,
         {Fs + FsField::Frequency, 4}, channelText, channelValue},
        {"radio_rate", QT_TRANSLATE_NOOP("ConfigFields", "radio rate"), "radio-rate", true, true,
         {Setup + RadioSetupField::SymbolRate, 4}, rateText, rateValue},
        {"prescaler", QT_TRANSLATE_NOOP("ConfigFields", "rate prescaler"), nullptr, true, true,
         {Setup + RadioSetupField::SymbolRate, 1}, prescalerText, prescalerValue},
        {"deviation_hz", QT_TRANSLATE_NOOP("ConfigFields", "deviation"), nullptr, true, true,
         {Setup + RadioSetupField::Modulation, 2}, deviationText, deviationValue},
        {"modulation_type", QT_TRANSLATE_NOOP("ConfigFields", "modulation type"), nullptr, true, true,
         {Setup + RadioSetupField::Modulation, 1}, modulationTypeText, modulationTypeValue},
        {"modulation_index", QT_TRANSLATE_NOOP("ConfigFields", "modulation index"), "modulation-index", false, false,
         NoBytes, modulationIndexText, modulationIndexValue},
        {"rx_filter", QT_TRANSLATE_NOOP("ConfigFields", "RX filter"), nullptr, false, true,
         {Setup + RadioSetupField::RxBw, 1}, filterText, filterValue},
        {"power_dbm", QT_TRANSLATE_NOOP("ConfigFields", "power"), "power", false, true,
         {Setup + RadioSetupField::TxPower, 2}, powerText, powerValue},
        {"preamble_bytes", QT_TRANSLATE_NOOP("ConfigFields", "preamble"), nullptr, true, true,
         {Setup + RadioSetupField::PreamConf, 1}, preambleText, preambleValue},
        {"sync_bits", QT_TRANSLATE_NOOP("ConfigFields", "sync bits"), "sync-bits", true, true,
         {Setup + RadioSetupField::FormatConf, 2}, syncBitsText, syncBitsValue},
        {"sync_word_tx", QT_TRANSLATE_NOOP("ConfigFields", "transmit sync word"), nullptr, true, true,
         {M::PropTxOffset + SyncWordOffset, 4}, txSyncText, txSyncValue},
        {"sync_word_rx", QT_TRANSLATE_NOOP("ConfigFields", "receive sync word"), nullptr, true, true,
         {M::PropRxOffset + SyncWordOffset, 4}, rxSyncText, rxSyncValue},
    };
    // clang-format on
    return table;
}

const Field *find(const QString &key)
{
    // Linear search by key; an unknown key yields nullptr, which callers must check.
    for (const Field &field : fields())
        if (key == QLatin1String(field.key))
            return &field;
    return nullptr;
}

QString labelOf(const Field &field)
{
    return translated(field.label);
}

QString Difference::line() const
{
    // A non-negative byteOffset marks a byte difference; was and is already hold hex texts.
    if (byteOffset >= 0) {
        const Block &block = blockAt(byteOffset);
        // E.g. a byte 12 past the radio setup offset reads "radio setup block: byte 12 differs
        // (0x00 → 0x01)".
        return translated(QT_TRANSLATE_NOOP("ConfigFields", "%1: byte %2 differs (%3 \u2192 %4)"))
            .arg(translated(block.name))
            .arg(byteOffset - block.offset)
            .arg(was, is);
    }
    QString wasNumber, isNumber, wasUnit, isUnit;
    // With the same unit on both sides, the unit is said once: "serial speed 9600 → 19200 bps".
    if (splitUnit(was, &wasNumber, &wasUnit) && splitUnit(is, &isNumber, &isUnit) && wasUnit == isUnit)
        return QStringLiteral("%1 %2 \u2192 %3 %4").arg(label, wasNumber, isNumber, wasUnit);
    // Otherwise the whole texts are shown: "watchdog on → off".
    return QStringLiteral("%1 %2 \u2192 %3").arg(label, was, is);
}

QList<Difference> differences(const ConfigModel &was, const ConfigModel &is)
{
    QList<Difference> list;
    // One flag per image byte, set for the bytes of each field already reported.
    QVector<bool> said(ConfigModel::ImageSize, false);
    for (const Field &field : fields()) {
        if (!field.compared)
            continue;
        const QString before = field.text(was);
        const QString after = field.text(is);
        // Fields are compared by rendered text, so two codes shown alike are no field difference,
        // and their bytes stay unmarked for the byte pass below.
        if (before == after)
            continue;
        list << Difference{QLatin1String(field.key), labelOf(field), before, after, field.link};
        // Marks the field's span so the byte pass does not say the same change again.
        for (int i = 0; i < field.bytes.width; ++i)
            said[field.bytes.offset + i] = true;
    }
    const QByteArray a = was.image();
    const QByteArray b = is.image();
    for (int i = 0; i < a.size(); ++i) {
        if (a[i] == b[i] || said[i])
            continue;
        // The key takes the image offset, e.g. "byte_37"; byteOffset is set so line() words it as
        // a byte.
        list << Difference{QStringLiteral("byte_%1").arg(i), byteLabel(i), hexByte(a[i]), hexByte(b[i]),
                           inLinkField(i), i};
    }
    return list;
}

} // namespace ConfigFields

QStringList fieldDifferences(const ConfigModel &expected, const ConfigModel &actual)
{
    QStringList lines;
    // One sentence per difference: fields in table order first, then unnamed bytes in offset
    // order.
    for (const ConfigFields::Difference &difference : ConfigFields::differences(expected, actual))
        lines << difference.line();
    return lines;
}
