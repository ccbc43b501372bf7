/*
 * Builds a settings report from a ConfigModel as a table of rows, each with a key, a label, a text
 * for people and a JSON value. The constructor fills the table in a fixed order: device settings,
 * then the radio, then the derived figures. lines() prints the rows with their labels aligned in
 * one column, and object() folds them into one JSON object keyed by each row's key. A value the
 * window cannot show is written as "device value N" and gets either a null JSON value or the raw
 * number.
 */
#include "configreport.h"

#include "fieldterms.h"

#include "model/configmodel.h"
#include "model/derivedfigures.h"
#include "model/paramtables.h"
#include "model/valuetexts.h"

#include <cmath>

namespace {

// A value no control of the window can show, as the window marks it.
QString deviceValue(const QString &v)
{
    return QStringLiteral("device value %1").arg(v);
}

// The number is written in decimal, so 5 becomes "device value 5".
QString deviceValue(int v)
{
    return deviceValue(QString::number(v));
}

// Pads to four lowercase hex digits, so 255 becomes "0x00ff" and 0x1a2b stays "0x1a2b".
QString hex4(quint16 v)
{
    return QStringLiteral("0x%1").arg(v, 4, 16, QLatin1Char('0'));
}

} // namespace

// The calls below fix the order of the rows in both lines() and object(). addRadio and addDerived
// each compute their own DerivedFigures from the same range and model.
ConfigReport::ConfigReport(const RangeSettings &range, const ConfigModel &model)
{
    addDeviceSettings(model);
    addRadio(range, model);
    addDerived(range, model);
}

// Rows are only appended. object() keys them by `key`, so two rows with one key would show twice
// in lines() but only once, the later one, in the JSON.
void ConfigReport::add(const char *key, const char *label, const QString &text, const QJsonValue &value)
{
    table << Row{QLatin1String(key), QLatin1String(label), text, value};
}

void ConfigReport::addDeviceSettings(const ConfigModel &m)
{
    using namespace FieldTerms;
    // The JSON value is a number (double), not the "N bps" text.
    add("serial_speed", "serial speed", QStringLiteral("%1 bps").arg(m.speed()), double(m.speed()));
    const int parity = m.parity();
    // A parity code past the table of names is shown as the device's value, and its JSON value is
    // the raw code.
    if (parity < ValueTexts::ParityCount) {
        const QString name = ValueTexts::parityNames().at(parity);
        add("parity", "parity", QStringLiteral("%1 (%2)").arg(name, ValueTexts::parityDescriptions().at(parity)),
            name);
    } else
        add("parity", "parity", deviceValue(parity), parity);
    // The stored index is zero-based, so 0 reads as 1 stop bit. An index outside the choices gets
    // a null JSON value.
    const int stopIndex = m.stopBit();
    if (stopIndex < StopBitChoices)
        add("stop_bits", "stop bits", QString::number(stopIndex + 1), stopIndex + 1);
    else
        add("stop_bits", "stop bits", deviceValue(stopIndex), QJsonValue());
    // The stored delay counts units of DelayTxRxUnitUs microseconds. Dividing by 1000 gives
    // milliseconds, so a stored n becomes n × DelayTxRxUnitUs / 1000 ms.
    const double delayMs = m.delayTxRx() * DelayTxRxUnitUs / 1000.0;
    add("delay_tx_rx_ms", "delay Tx-Rx", QStringLiteral("%1 ms").arg(delayMs), delayMs);
    add("serial_timeout", "serial timeout", QString::number(m.serialTimeout()), m.serialTimeout());
    add("frame_size", "frame size", QStringLiteral("%1 bytes").arg(m.frameSize()), m.frameSize());
    add("test_address", "test address", QString::number(m.testAddress()), m.testAddress());
    // Any nonzero watchdog byte counts as on, and the JSON value is a boolean.
    add("watchdog", "watchdog", m.wdtEnable() ? QStringLiteral("on") : QStringLiteral("off"), m.wdtEnable() != 0);
    // A zero delay reads "off", but its JSON value stays the number 0.
    const int resetSeconds = m.resetDelay() * ResetDelayStepSeconds;
    add("reset_delay_s", "reset delay", resetSeconds ? QStringLiteral("%1 s").arg(resetSeconds) : QStringLiteral("off"),
        resetSeconds);
}

void ConfigReport::addRadio(const RangeSettings &range, const ConfigModel &m)
{
    const DerivedFigures f = DerivedFigures::of(range, m);
    // A negative channelIndex means the label is not one of the plan's channels. Otherwise the
    // index is shown 1-based, so index 2 of eight channels reads "channel 3 of 8".
    const QString channel = f.channelIndex >= 0
        ? QStringLiteral("%1 (channel %2 of %3)").arg(f.channelLabel).arg(f.channelIndex + 1).arg(f.channels.size())
        : QStringLiteral("%1 (not in the plan)").arg(f.channelLabel);
    add("channel_mhz", "channel", channel, f.channelLabel.section(QLatin1Char(' '), 0, 0).toDouble());
    add("radio_rate", "radio rate", QStringLiteral("%1 bit/s (rate word %2)").arg(f.radioRate).arg(m.rateWord()),
        f.radioRate);
    // The stored value counts steps of RadioCalc::DeviationStepHz, and the product is in Hz.
    const int deviation = m.deviationSteps() * RadioCalc::DeviationStepHz;
    add("deviation_hz", "deviation", QStringLiteral("%1 Hz").arg(deviation), deviation);
    addModulationIndex(f.modulationIndex);
    const QString filter = ValueTexts::rxFilterText(m.rxBw());
    const QString code = ValueTexts::rxFilterCodeText(m.rxBw());
    // An empty filter text means the code matches no known filter. The row then shows the code as
    // the device's value, with a null JSON value.
    if (!filter.isEmpty())
        add("rx_filter", "RX filter", QStringLiteral("%1 (code %2)").arg(filter, code), filter);
    else
        add("rx_filter", "RX filter", deviceValue(code), QJsonValue());
    const ParamTables *tables = ParamTables::instance();
    // A negative index means the power code is not in the table. The raw code is then shown as
    // four hex digits.
    const int power = tables->indexOfTxPower(m.txPower());
    if (power >= 0)
        add("power_dbm", "power", QStringLiteral("%1 dBm").arg(tables->powers.at(power).label),
            tables->powers.at(power).label.toDouble());
    else
        add("power_dbm", "power", QStringLiteral("code %1 (no power of the table)").arg(hex4(m.txPower())),
            QJsonValue());
    add("preamble_bytes", "preamble", QStringLiteral("%1 bytes").arg(m.preambleBytes()), m.preambleBytes());
    add("sync_bits", "sync bits", QString::number(m.syncBits()), m.syncBits());
}

// As the window's box shows it: a step of the box, or marked as the device's
// value, which 'set' cannot give.
void ConfigReport::addModulationIndex(double index)
{
    // A negative step means the index does not round to any step the box offers. Otherwise the row
    // shows the step's value, not the exact computed index.
    const int step = ValueTexts::shownModulationIndexStep(index);
    if (step >= 0) {
        const double shown = ValueTexts::ModulationIndexSteps[step];
        add("modulation_index", "modulation index", ValueTexts::modulationIndexText(shown), shown);
    } else if (std::isfinite(index)) {
        add("modulation_index", "modulation index",
            QStringLiteral("%1 (the window offers %2 to %3)")
                .arg(deviceValue(QString::number(index, 'f', 2)),
                     ValueTexts::modulationIndexText(ValueTexts::ModulationIndexSteps[0]),
                     ValueTexts::modulationIndexText(
                         ValueTexts::ModulationIndexSteps[ValueTexts::ModulationIndexStepCount - 1])),
            QJsonValue());
    } else {
        add("modulation_index", "modulation index", QStringLiteral("none (rate 0)"), QJsonValue());
    }
}

void ConfigReport::addDerived(const RangeSettings &range, const ConfigModel &m)
{
    const DerivedFigures f = DerivedFigures::of(range, m);
    add("average_rate", "average rate needed", QStringLiteral("%1 bit/s").arg(f.avgRateNeeded), f.avgRateNeeded);
    add("frame_time_ms", "frame time", QStringLiteral("%1 ms").arg(f.frameTimeMs), f.frameTimeMs);
    add("signal_band_hz", "signal band", QStringLiteral("%1 Hz").arg(f.signalBandHz), f.signalBandHz);
    // When distancePercent holds no value, the row reads as rate 0 and its JSON value is null.
    if (f.distancePercent)
        add("distance_percent", "distance", QStringLiteral("%1 %").arg(*f.distancePercent), *f.distancePercent);
    else
        add("distance_percent", "distance", QStringLiteral("none (rate 0)"), QJsonValue());
    // The window's channel row follows the serial speed and frame size, not
    // the RX filter the configuration holds (which a radio rate sets).
    add("channel_plan", "channel plan",
        QStringLiteral("%1 channels, %2 kHz apart (for the filter the serial speed and frame size call for)")
            .arg(f.plan.channels)
            .arg(f.plan.spacingKHz),
        f.plan.channels);
    // Each byte is written as at least two decimal digits, joined by spaces, so bytes 7 and 123
    // give "07 123". The JSON value is the same string.
    QStringList code;
    for (quint8 byte : f.identCode)
        code << QStringLiteral("%1").arg(uint(byte), 2, 10, QLatin1Char('0'));
    add("identification_code", "identification code", code.join(' '), code.join(' '));
}

QStringList ConfigReport::lines() const
{
    // The width is the longest label. With "parity" and "serial speed", "parity" is padded to 12
    // characters before the two spaces and the text.
    int width = 0;
    for (const Row &row : table)
        width = qMax(width, row.label.size());
    QStringList lines;
    for (const Row &row : table)
        lines << QStringLiteral("%1  %2").arg(row.label.leftJustified(width), row.text);
    return lines;
}

QJsonObject ConfigReport::object() const
{
    // A later row with the same key would replace an earlier one here.
    QJsonObject object;
    for (const Row &row : table)
        object.insert(row.key, row.value);
    return object;
}
