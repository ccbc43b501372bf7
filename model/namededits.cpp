/*
 * Turns textual NAME=VALUE assignments into edits of a configuration made through ConfigRules. A
 * static table pairs each field's name and window captions with two functions: one describes the
 * values the field accepts, and one parses a value and applies it. apply() splits the assignment.
 * set() finds the field by its normalised name or caption, runs its edit, and on refusal writes an
 * error that lists the accepted values. Every edit checks its value before calling the rule, so a
 * refused value leaves the model unchanged.
 */
#include "model/namededits.h"

#include "model/fieldterms.h"

#include "model/configmodel.h"
#include "model/configrules.h"
#include "model/derivedfigures.h"
#include "model/paramtables.h"
#include "model/radiocalc.h"
#include "model/valuetexts.h"

#include <QRegularExpression>

#include <climits>
#include <cmath>
#include <optional>

namespace {

std::optional<int> whole(const QString &text)
{
    bool ok = false;
    // Accepts only a whole number once trimmed; "12.5" or an empty text yields no value.
    const int v = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

// A decimal with at most one digit after the point, in tenths.
std::optional<int> tenths(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    // Refuses NaN, infinities and magnitudes beyond a million, so the value in tenths always fits
    // an int.
    if (!ok || !std::isfinite(v) || std::fabs(v) > 1e6)
        return std::nullopt;
    const double scaled = v * 10;
    const double nearest = std::round(scaled);
    // More than one decimal is refused, not rounded: "0.25" scales to 2.5 and is refused, while
    // "2.50" scales to 25.0 and gives 25. The 1e-6 slack absorbs binary error such as 0.3 x 10.
    if (std::fabs(scaled - nearest) > 1e-6)
        return std::nullopt;
    return int(nearest);
}

QString joined(const QStringList &items)
{
    return items.join(QStringLiteral(", "));
}

QStringList numbers(const QList<int> &values)
{
    QStringList texts;
    for (int v : values)
        texts << QString::number(v);
    return texts;
}

int speedOf(const ConfigModel &m)
{
    return int(qMin<quint32>(m.speed(), quint32(INT_MAX)));
}

QStringList channelsOf(const RangeSettings &range, const ConfigModel &m)
{
    QStringList labels;
    // Takes the plan's channels from the full derived figures and keeps each label's first word,
    // so "868.750 MHz" is offered as "868.750".
    for (const ParamTables::Channel &channel : DerivedFigures::of(range, m).channels)
        labels << channel.label.section(QLatin1Char(' '), 0, 0);
    return labels;
}

QString withoutUnit(QString text, const char *unit)
{
    text = text.trimmed();
    // The unit is matched case-insensitively and only at the end, so "19200 bps" and "19200BPS"
    // both leave "19200". A unit alone leaves an empty text, which the later parsing refuses.
    if (text.endsWith(QLatin1String(unit), Qt::CaseInsensitive))
        text.chop(int(qstrlen(unit)));
    return text.trimmed();
}

// Each field offers its values in the user's terms, for the message that
// refuses another, and edits the configuration through its rule; an edit
// returns false, changing nothing, for a value the field does not offer.

// ---------------------------------------------------------------- RS-485 line

// Edits by a table's index; false, changing nothing, for a value the table lacks (-1).
bool editIndex(ConfigRules *rules, void (ConfigRules::*edit)(int), int index)
{
    // Table lookups give -1 for a missing value; only a non-negative index reaches the rule.
    if (index >= 0)
        (rules->*edit)(index);
    return index >= 0;
}

QString offeredSerialSpeeds(const ConfigModel &, const RangeSettings &)
{
    QStringList speeds;
    for (const ParamTables::SerialSpeed &s : ParamTables::instance()->serialSpeeds)
        speeds << QString::number(s.speed);
    return joined(speeds) + QStringLiteral(" (bit/s)");
}

bool editSerialSpeed(const QString &v, ConfigModel *, ConfigRules *r)
{
    // Only an exact entry of the serial-speed table is taken; the rule then derives the timeout,
    // frame size, average rate and channel from it.
    const std::optional<int> speed = whole(withoutUnit(v, "bps"));
    const int index = speed ? ParamTables::instance()->indexOfSpeed(*speed) : -1;
    return editIndex(r, &ConfigRules::setSerialSpeed, index);
}

QString offeredParities(const ConfigModel &, const RangeSettings &)
{
    return joined(ValueTexts::parityNames());
}

bool editParity(const QString &v, ConfigModel *, ConfigRules *r)
{
    // The input is trimmed and lowered before the lookup, and its position in the name list
    // becomes the stored parity index.
    const int index = ValueTexts::parityNames().indexOf(v.trimmed().toLower());
    return editIndex(r, &ConfigRules::setParity, index);
}

QString offeredStopBits(const ConfigModel &, const RangeSettings &)
{
    return QStringLiteral("1, 2");
}

bool editStopBits(const QString &v, ConfigModel *, ConfigRules *r)
{
    const std::optional<int> bits = whole(v);
    const bool ok = bits && *bits >= 1 && *bits <= FieldTerms::StopBitChoices;
    if (ok)
        r->setStopBit(*bits - 1);
    return ok;
}

QString offeredDelaysTxRx(const ConfigModel &, const RangeSettings &)
{
    using namespace FieldTerms;
    // 250 steps of 100 us are shown as 25 ms.
    return QStringLiteral("0 to %1 (ms, in steps of 0.1)").arg(MaxDelayTxRx * DelayTxRxUnitUs / 1000.0);
}

bool editDelayTxRx(const QString &v, ConfigModel *, ConfigRules *r)
{
    // Milliseconds with one decimal map straight onto 100 us steps: "2.5 ms" gives 25, the stored
    // count.
    const std::optional<int> units = tenths(withoutUnit(v, "ms"));
    const bool ok = units && *units >= 0 && *units <= FieldTerms::MaxDelayTxRx;
    if (ok)
        r->setDelayTxRx(*units);
    return ok;
}

QString offeredSerialTimeouts(const ConfigModel &, const RangeSettings &)
{
    return QStringLiteral("%1 to %2")
        .arg(ConfigRules::SerialTimeoutRange.lowest)
        .arg(ConfigRules::SerialTimeoutRange.highest);
}

bool editSerialTimeout(const QString &v, ConfigModel *, ConfigRules *r)
{
    const std::optional<int> timeout = whole(v);
    // Only a whole number inside SerialTimeoutRange, 0 to 10000, is taken.
    const bool ok = timeout && ConfigRules::SerialTimeoutRange.contains(*timeout);
    if (ok)
        r->setSerialTimeout(*timeout);
    return ok;
}

// ---------------------------------------------------------------- frames and service

QString offeredFrameSizes(const ConfigModel &m, const RangeSettings &range)
{
    // The bounds follow the current serial speed and range file, so setting serial-speed before
    // frame-size changes the limits frame-size is checked against.
    return QStringLiteral("%1 to %2 (bytes, at %3 bps)")
        .arg(RadioCalc::frameMin(range, speedOf(m)))
        .arg(RadioCalc::frameMax(range, speedOf(m)))
        .arg(m.speed());
}

bool editFrameSize(const QString &v, ConfigModel *m, ConfigRules *r)
{
    const std::optional<int> bytes = whole(withoutUnit(v, "bytes"));
    const RangeSettings &range = r->rangeSettings();
    // Checks against the same speed-dependent bounds that offeredFrameSizes reports, using the
    // range settings the rules now follow.
    const bool ok =
        bytes && *bytes >= RadioCalc::frameMin(range, speedOf(*m)) && *bytes <= RadioCalc::frameMax(range, speedOf(*m));
    if (ok)
        r->setFrameSize(*bytes);
    return ok;
}

QString offeredTestAddresses(const ConfigModel &, const RangeSettings &)
{
    return QStringLiteral("0 to %1").arg(FieldTerms::HighestTestAddress);
}

bool editTestAddress(const QString &v, ConfigModel *, ConfigRules *r)
{
    const std::optional<int> address = whole(v);
    const bool ok = address && *address >= 0 && *address <= FieldTerms::HighestTestAddress;
    if (ok)
        r->setTestAddress(*address);
    return ok;
}

QString offeredWatchdogStates(const ConfigModel &, const RangeSettings &)
{
    return QStringLiteral("on, off");
}

bool editWatchdog(const QString &v, ConfigModel *, ConfigRules *r)
{
    const QString word = v.trimmed().toLower();
    const bool ok = word == QLatin1String("on") || word == QLatin1String("off");
    // "on" stores the check-box state 2 and "off" stores 0.
    if (ok)
        r->setWdtEnable(word == QLatin1String("on") ? FieldTerms::WatchdogOn : 0);
    return ok;
}

QString offeredResetDelays(const ConfigModel &, const RangeSettings &)
{
    using namespace FieldTerms;
    return QStringLiteral("off, or %1 to %2 (seconds, in steps of %1)")
        .arg(ResetDelayStepSeconds)
        .arg(MaxResetDelaySteps * ResetDelayStepSeconds);
}

bool editResetDelay(const QString &v, ConfigModel *, ConfigRules *r)
{
    using namespace FieldTerms;
    const QString word = withoutUnit(v, "s").toLower();
    // "off" stands for 0 seconds; any other word must be a whole number of seconds.
    const std::optional<int> seconds = word == QLatin1String("off") ? 0 : whole(word);
    // The seconds must be a multiple of 10 within 0 to 2500: "60 s" stores 6 steps, and "65" is
    // refused.
    const bool ok = seconds && *seconds >= 0 && *seconds % ResetDelayStepSeconds == 0
                 && *seconds / ResetDelayStepSeconds <= MaxResetDelaySteps;
    if (ok)
        r->setResetDelay(*seconds / ResetDelayStepSeconds);
    return ok;
}

// ---------------------------------------------------------------- radio

QString offeredRadioRates(const ConfigModel &, const RangeSettings &)
{
    return joined(ParamTables::instance()->radioRateLabels()) + " (bit/s)";
}

bool editRadioRate(const QString &v, ConfigModel *, ConfigRules *r)
{
    const std::optional<int> rate = whole(withoutUnit(v, "bps"));
    // The rate's table index goes through editIndex, which refuses a negative index.
    const int index = rate ? ParamTables::instance()->indexOfRate(*rate) : -1;
    return editIndex(r, &ConfigRules::setRadioRate, index);
}

QString offeredModulationIndexes(const ConfigModel &, const RangeSettings &)
{
    using namespace ValueTexts;
    return QStringLiteral("%1 to %2, in steps of %3")
        .arg(modulationIndexText(ModulationIndexSteps[0]),
             modulationIndexText(ModulationIndexSteps[ModulationIndexStepCount - 1]),
             modulationIndexText(ModulationIndexStep));
}

bool editModulationIndex(const QString &v, ConfigModel *, ConfigRules *r)
{
    const std::optional<int> index = tenths(v);
    // The tenths are turned back into a decimal and matched to a step, and the rule receives the
    // table's own step value. So "0.70" and "0.7" edit alike, and a value between steps is
    // refused.
    const int step = index ? ValueTexts::modulationIndexStep(*index / 10.0) : -1;
    if (step >= 0)
        r->setModulationIndex(ValueTexts::ModulationIndexSteps[step]);
    return step >= 0;
}

QString offeredChannels(const ConfigModel &m, const RangeSettings &range)
{
    return joined(channelsOf(range, m)) + QStringLiteral(" (MHz)");
}

bool editChannel(const QString &v, ConfigModel *m, ConfigRules *r)
{
    bool number = false;
    // The number is normalised through channelLabel, so "868.75" and "868.750 MHz" compare alike
    // with the plan's labels. Only a channel of the current plan is accepted, and the rule gets
    // the plan's own label text.
    const double mhz = withoutUnit(v, "MHz").toDouble(&number);
    const QString label = ParamTables::channelLabel(mhz);
    for (const ParamTables::Channel &channel : DerivedFigures::of(r->rangeSettings(), *m).channels) {
        if (number && channel.label == label) {
            r->setChannel(channel.label);
            return true;
        }
    }
    return false;
}

QString offeredPowers(const ConfigModel &, const RangeSettings &)
{
    return joined(ParamTables::instance()->powerLabels()) + " (dBm)";
}

bool editPower(const QString &v, ConfigModel *, ConfigRules *r)
{
    bool number = false;
    const double dbm = withoutUnit(v, "dBm").toDouble(&number);
    const QStringList labels = ParamTables::instance()->powerLabels();
    for (int i = 0; number && i < labels.size(); ++i) {
        // Labels are compared as numbers, so "10" and "10.0" pick the same entry; the first
        // match's position is the table index.
        if (labels.at(i).toDouble() == dbm) {
            r->setPower(i);
            return true;
        }
    }
    return false;
}

QString offeredSyncBits(const ConfigModel &, const RangeSettings &)
{
    return joined(numbers(ValueTexts::qualitySyncBits()));
}

bool editSyncBits(const QString &v, ConfigModel *, ConfigRules *r)
{
    const std::optional<int> bits = whole(v);
    // Only the counts the Quality row lists are accepted; setSyncBits then derives the average
    // rate.
    const bool ok = bits && ValueTexts::qualitySyncBits().contains(*bits);
    if (ok)
        r->setSyncBits(*bits);
    return ok;
}

} // namespace

// One field: what the user may give it, and the edit it makes.
struct NamedEdits::Field {
    // Compared with the normalised input as it stands, so it must already be lowercase words
    // joined by hyphens to be found.
    const char *name;
    // The window's captions and control names for it, which name it too.
    const char *captions[MaxCaptions];
    // Builds the refusal text; frame sizes and channels depend on the current model and range, the
    // others do not.
    QString (*allowed)(const ConfigModel &model, const RangeSettings &range);
    // False, changing nothing, for a value the field does not offer.
    bool (*apply)(const QString &value, ConfigModel *model, ConfigRules *rules);
};

const QVector<NamedEdits::Field> &NamedEdits::fields()
{
    // Built once, on first use. Its order is the order in which names() lists the fields and
    // nameOf searches them.
    static const QVector<Field> table = {
        // name               captions                                         allowed                   edit
        {"serial-speed",     {"Serial Data Rate"},                            offeredSerialSpeeds,      editSerialSpeed},
        {"parity",           {"Parity"},                                      offeredParities,          editParity},
        {"stop-bits",        {"Stop bit"},                                    offeredStopBits,          editStopBits},
        {"delay-tx-rx",      {"Delay Tx-Rx"},                                 offeredDelaysTxRx,        editDelayTxRx},
        {"serial-timeout",   {"Serial Timeout"},                              offeredSerialTimeouts,    editSerialTimeout},
        {"frame-size",       {"Frame Size", "Radio Delay"},                   offeredFrameSizes,        editFrameSize},
        {"test-address",     {"Test address"},                                offeredTestAddresses,     editTestAddress},
        {"watchdog",         {"Full Reboot", "WDT EN"},                       offeredWatchdogStates,    editWatchdog},
        {"reset-delay",      {"Radio Module Reset Delay", "Reset Delay"},     offeredResetDelays,       editResetDelay},
        {"radio-rate",       {"Radio Data Rate"},                             offeredRadioRates,        editRadioRate},
        {"modulation-index", {"Modulation Index"},                            offeredModulationIndexes, editModulationIndex},
        {"channel",          {"Channel", "Chanel"},                           offeredChannels,          editChannel},
        {"power",            {"Power"},                                       offeredPowers,            editPower},
        {"sync-bits",        {"Synchro Bits", "Quality"},                     offeredSyncBits,          editSyncBits},
    };
    return table;
}

QString NamedEdits::nameOf(const QString &name)
{
    // Each field is tried by its own name, then by each non-null caption normalised the same way,
    // in table order. The first hit wins; no hit gives an empty string.
    const QString key = nameForm(name);
    for (const Field &field : fields()) {
        if (key == QLatin1String(field.name))
            return QLatin1String(field.name);
        for (const char *caption : field.captions)
            if (caption && key == nameForm(QLatin1String(caption)))
                return QLatin1String(field.name);
    }
    return QString();
}

QString NamedEdits::nameForm(const QString &text)
{
    static const QRegularExpression separators(QStringLiteral("[^a-z0-9]+"));
    // After lowering, every run of characters outside a-z and 0-9 becomes one hyphen: "Delay
    // Tx-Rx" gives "delay-tx-rx", and "WDT EN" gives "wdt-en".
    QString form = text.toLower().replace(separators, QStringLiteral("-"));
    // Leading and trailing hyphens are stripped, so " Parity: " gives "parity".
    while (form.startsWith(QLatin1Char('-')))
        form.remove(0, 1);
    while (form.endsWith(QLatin1Char('-')))
        form.chop(1);
    return form;
}

const NamedEdits::Field *NamedEdits::find(const QString &name)
{
    // Resolves through nameOf so that captions find the same entry. An unknown name resolves to an
    // empty string, which no field name equals.
    const QString known = nameOf(name);
    for (const Field &field : fields())
        if (known == QLatin1String(field.name))
            return &field;
    return nullptr;
}

QStringList NamedEdits::names()
{
    QStringList list;
    for (const Field &field : fields())
        list << QLatin1String(field.name);
    return list;
}

bool NamedEdits::apply(const QString &assignment, QString *error)
{
    // Splits at the first '=', so a value may itself contain '='. The name is trimmed, but the
    // value is passed whole, since each edit trims it.
    const int equals = assignment.indexOf(QLatin1Char('='));
    // error is written without a check, so callers must pass a valid pointer.
    if (equals < 0) {
        *error = QStringLiteral("'%1' is no NAME=VALUE; the names are %2.").arg(assignment, joined(names()));
        return false;
    }
    return set(assignment.left(equals).trimmed(), assignment.mid(equals + 1), error);
}

bool NamedEdits::set(const QString &name, const QString &value, QString *error)
{
    const Field *field = find(name);
    if (!field) {
        *error = QStringLiteral("Unknown field '%1'; the names are %2.").arg(name, joined(names()));
        return false;
    }
    // A refusal lists what the field takes for the model as it now stands, after any earlier
    // assignments.
    if (!field->apply(value, model, rules)) {
        *error = QStringLiteral("%1 cannot be '%2'; it takes %3.")
                     .arg(QLatin1String(field->name), value, field->allowed(*model, rules->rangeSettings()));
        return false;
    }
    return true;
}
