#include "model/configfields.h"

#include "model/radiocalc.h"
#include "model/configmodel.h"
#include "model/derivedfigures.h"
#include "model/paramtables.h"

#include <QCoreApplication>

namespace {

QString number(qint64 v, const char *unit)
{
    return unit[0] ? QStringLiteral("%1 %2").arg(v).arg(QString::fromUtf8(unit)) : QString::number(v);
}

QString power(const ConfigModel &m)
{
    const int index = ParamTables::instance()->indexOfTxPower(m.txPower());
    const QString code = QStringLiteral("0x%1").arg(QString::number(m.txPower(), 16).toUpper());
    return index < 0 ? code : QStringLiteral("%1 dBm").arg(ParamTables::instance()->powers.at(index).label);
}

// The bytes of the device-settings block that the named fields cover.
struct FieldBytes {
    int offset;
    int width;
};
constexpr FieldBytes NamedSettings[] = {
    {ConfigModel::SpeedOffset, 4},         {ConfigModel::TestAddressOffset, 1}, {ConfigModel::SerialTimeoutOffset, 2},
    {ConfigModel::DelayTxRxOffset, 2},     {ConfigModel::ParityOffset, 1},      {ConfigModel::StopBitOffset, 1},
    {ConfigModel::WdtEnableOffset, 1},     {ConfigModel::ResetDelayOffset, 1},  {ConfigModel::FrameSizeOffset, 1},
};

bool namedSettingsByte(int offset)
{
    for (const FieldBytes &field : NamedSettings)
        if (offset >= field.offset && offset < field.offset + field.width)
            return true;
    return false;
}

} // namespace

const QVector<ConfigField> &takenOverFields()
{
    static const QVector<ConfigField> fields = {
        {"serial speed", [](const ConfigModel &m) { return number(m.speed(), "bps"); }},
        {"parity", [](const ConfigModel &m) { return number(m.parity(), ""); }},
        {"stop bit", [](const ConfigModel &m) { return number(m.stopBit(), ""); }},
        {"delay Tx-Rx", [](const ConfigModel &m) { return number(qint64(m.delayTxRx()) * 100, "µs"); }},
        {"serial timeout", [](const ConfigModel &m) { return number(m.serialTimeout(), ""); }},
        {"test address", [](const ConfigModel &m) { return number(m.testAddress(), ""); }},
        {"watchdog", [](const ConfigModel &m) { return number(m.wdtEnable(), ""); }},
        {"reset delay", [](const ConfigModel &m) { return number(qint64(m.resetDelay()) * 10, "s"); }},
        {"frame size", [](const ConfigModel &m) { return number(m.frameSize(), "bytes"); }},
        {"radio rate", [](const ConfigModel &m) { return number(RadioCalc::rateOfWord(m.rateWord()), "bit/s"); }},
        {"radio rate word", [](const ConfigModel &m) { return number(m.rateWord(), ""); }},
        {"deviation", [](const ConfigModel &m) { return number(qint64(m.deviationSteps()) * 250, "Hz"); }},
        {"RX filter", [](const ConfigModel &m) { return QStringLiteral("0x%1").arg(m.rxBw(), 2, 16, QLatin1Char('0')); }},
        {"preamble", [](const ConfigModel &m) { return number(m.preambleBytes(), "bytes"); }},
        {"sync bits", [](const ConfigModel &m) { return number(m.syncBits(), ""); }},
        {"power", power},
        {"channel", DerivedFigures::channelLabelOf},
    };
    return fields;
}

QStringList fieldDifferences(const ConfigModel &expected, const ConfigModel &actual)
{
    QStringList differences;
    for (const ConfigField &field : takenOverFields()) {
        const QString was = field.text(expected);
        const QString is = field.text(actual);
        if (was != is)
            differences << QStringLiteral("%1 %2 \u2192 %3").arg(QLatin1String(field.name), was, is);
    }
    const QByteArray a = expected.settingsBlock();
    const QByteArray b = actual.settingsBlock();
    for (int i = 0; i < a.size(); ++i) {
        if (a[i] != b[i] && !namedSettingsByte(i))
            differences << QStringLiteral("device settings byte %1 %2 \u2192 %3")
                               .arg(i)
                               .arg(quint8(a[i]))
                               .arg(quint8(b[i]));
    }
    return differences;
}
