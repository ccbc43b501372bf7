/*
 * Builds a configuration report once, at construction: one row per field of the ConfigFields table
 * in its order, some texts extended with figures from DerivedFigures, then rows for the derived
 * figures. Rows stay in insertion order. lines() pads every label to the widest one for reading,
 * and object() keys each row's JSON value by its row key. A later row with the same key would
 * replace an earlier one in the JSON while both still appear as lines.
 */
#include "model/configreport.h"

#include "model/configfields.h"
#include "model/configmodel.h"
#include "model/derivedfigures.h"
#include "model/valuetexts.h"

ConfigReport::ConfigReport(const RangeSettings &range, const ConfigModel &model)
{
    // Computed once and used by both passes, so the field rows and the derived rows agree.
    const DerivedFigures f = DerivedFigures::of(range, model);
    addFields(f, model);
    addDerived(f);
}

QString ConfigReport::identCodeText(const RangeSettings &range, const ConfigModel &model)
{
    return identCodeText(DerivedFigures::of(range, model));
}

QString ConfigReport::identCodeText(const DerivedFigures &f)
{
    QStringList code;
    // Each byte as at least two decimal digits, e.g. bytes 4 and 16 give "04 16"; a byte above 99
    // takes three.
    for (quint8 byte : f.identCode)
        code << QStringLiteral("%1").arg(uint(byte), 2, 10, QLatin1Char('0'));
    return code.join(QLatin1Char(' '));
}

void ConfigReport::add(const char *key, const char *label, const QString &text, const QJsonValue &value)
{
    table << Row{QLatin1String(key), QLatin1String(label), text, value};
}

// Every field of the table, with what the window shows beside a few of them:
// the channel's place in the plan, the rate word, the RX filter's code.
void ConfigReport::addFields(const DerivedFigures &f, const ConfigModel &m)
{
    for (const ConfigFields::Field &field : ConfigFields::fields()) {
        QString text = field.text(m);
        const QString key = QLatin1String(field.key);
        // The extra texts depend on these keys matching the table's keys exactly. channelIndex
        // counts from zero, so index 0 in a plan of 8 reads "channel 1 of 8".
        if (key == QLatin1String("channel_mhz"))
            text = f.channelIndex >= 0 ? QStringLiteral("%1 (channel %2 of %3)")
                                             .arg(text)
                                             .arg(f.channelIndex + 1)
                                             .arg(f.channels.size())
                                       : QStringLiteral("%1 (not in the plan)").arg(text);
        else if (key == QLatin1String("radio_rate"))
            text = QStringLiteral("%1 (rate word %2)").arg(text).arg(m.rateWord());
        else if (key == QLatin1String("rx_filter") && !ValueTexts::rxFilterText(m.rxBw()).isEmpty())
            text = QStringLiteral("%1 (code %2)").arg(text, ValueTexts::rxFilterCodeText(m.rxBw()));
        // The JSON value stays the field's own; only the text carries the appended details.
        table << Row{key, ConfigFields::labelOf(field), text, field.value(m)};
    }
}

void ConfigReport::addDerived(const DerivedFigures &f)
{
    add("average_rate", "average rate needed", QStringLiteral("%1 bit/s").arg(f.avgRateNeeded), f.avgRateNeeded);
    add("frame_time_ms", "frame time", QStringLiteral("%1 ms").arg(f.frameTimeMs), f.frameTimeMs);
    add("signal_band_hz", "signal band", QStringLiteral("%1 Hz").arg(f.signalBandHz), f.signalBandHz);
    // Without a distance (rate 0) the key is still written, with a null value.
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
    const QString code = identCodeText(f);
    // The JSON value is the same spaced text, not a list of numbers.
    add("identification_code", "identification code", code, code);
}

QStringList ConfigReport::lines() const
{
    int width = 0;
    // Width is the longest label in characters, so every text starts two spaces past it.
    for (const Row &row : table)
        width = qMax(width, row.label.size());
    QStringList lines;
    for (const Row &row : table)
        lines << QStringLiteral("%1  %2").arg(row.label.leftJustified(width), row.text);
    return lines;
}

QJsonObject ConfigReport::object() const
{
    QJsonObject object;
    // insert replaces an existing key, so with duplicate keys the last row wins.
    for (const Row &row : table)
        object.insert(row.key, row.value);
    return object;
}
