/*
 * Fills the shared value tables from constant rows and builds channel plans from a fixed table of
 * channel counts. instance() makes the single copy, whose constructor copies each row into its
 * public list and builds the ten-channel plan. planFrequencies and channelPlan are static, so
 * other plans are derived without touching that copy. The index searches share one template that
 * compares a chosen member of each row, and the label lists share another.
 */
#include "model/paramtables.h"

#include "model/logging.h"

namespace {

const ParamTables::RadioRate RadioRateTable[] = {
    {QStringLiteral("4800"), 4800, 3146, 0x20},
    {QStringLiteral("9600"), 9600, 6291, 0x20},
    {QStringLiteral("19200"), 19200, 12583, 0x20},
    {QStringLiteral("38400"), 38400, 25166, 0x23},
    {QStringLiteral("115200"), 115200, 75497, 0x26},
};

const ParamTables::SerialSpeed SerialSpeedTable[] = {
    {QStringLiteral("1200 bps"), 1200, 1709},
    {QStringLiteral("2400 bps"), 2400, 855},
    {QStringLiteral("4800 bps"), 4800, 428},
    {QStringLiteral("9600 bps"), 9600, 214},
    {QStringLiteral("19200 bps"), 19200, 107},
    {QStringLiteral("38400 bps"), 38400, 54},
    {QStringLiteral("57600 bps"), 57600, 36},
    {QStringLiteral("115200 bps"), 115200, 18},
};

const ParamTables::Power PowerTable[] = {
    {QStringLiteral("-10"), 0x08C0}, {QStringLiteral("0"), 0x0041},
    {QStringLiteral("1"), 0x10C3},   {QStringLiteral("2"), 0x1042},
    {QStringLiteral("3"), 0x14C4},   {QStringLiteral("4"), 0x18C5},
    {QStringLiteral("5"), 0x18C6},   {QStringLiteral("6"), 0x1CC7},
    {QStringLiteral("7"), 0x20C9},   {QStringLiteral("8"), 0x24CB},
    {QStringLiteral("9"), 0x2CCD},   {QStringLiteral("10"), 0x38D3},
    {QStringLiteral("11"), 0x50DA},  {QStringLiteral("12"), 0xB818},
    {QStringLiteral("12.5"), 0xA63F}, {QStringLiteral("14"), 0xA73F},
};

// The fixed channel plans: first frequency and spacing, both in kHz.
struct Plan {
    int count;
    int firstKHz;
    int stepKHz;
};

// A count listed here takes its own first frequency and spacing, and the spacing the caller passes
// is then not used.
const Plan FixedPlans[] = {
    {1, 868950, 0},
    {2, 868825, 250},
    {3, 868784, 166},
    {4, 868764, 124},
    {5, 868750, 100},
    {10, 868725, 50},
};

// Counts missing from FixedPlans start half a spacing above this edge: 7 channels at 60 kHz give
// 868730, 868790 and so on.
constexpr int SubbandStartKHz = 868700;

// Compares the member `field`, given as a pointer to member, of each row with `key`; the first
// equal row wins.
template <typename T, typename Key, typename Field>
int indexOf(const QList<T> &list, Key key, Field field)
{
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i).*field == key)
            return i;
    return -1;
}

template <typename T>
QStringList labelsOf(const QList<T> &list)
{
    QStringList labels;
    for (const T &item : list)
        labels << item.label;
    return labels;
}

} // namespace

const ParamTables *ParamTables::instance()
{
    // Deliberately never destroyed: panels may still ask for it while the application exits.
    static const ParamTables *tables = new ParamTables;
    return tables;
}

ParamTables::ParamTables()
{
    for (const RadioRate &r : RadioRateTable)
        radioRates << r;
    for (const SerialSpeed &s : SerialSpeedTable)
        serialSpeeds << s;
    for (const Power &p : PowerTable)
        powers << p;
    // The ten-channel plan: FixedPlans gives 868725 kHz and 50 kHz steps, so 868725 to 869175 kHz.
    buildChannels(10, 50);
}

void ParamTables::buildChannels(quint8 count, quint16 stepKHz)
{
    frequencies = planFrequencies(count, stepKHz);
    channels = channelPlan(count, stepKHz);
}

QList<int> ParamTables::planFrequencies(quint8 count, quint16 stepKHz)
{
    int first = SubbandStartKHz + stepKHz / 2;
    int step = stepKHz;
    // The counts in FixedPlans differ from one another, so at most one row matches.
    for (const Plan &plan : FixedPlans) {
        if (plan.count == count) {
            first = plan.firstKHz;
            step = plan.stepKHz;
        }
    }
    QList<int> kHz;
    // A count of 0 gives an empty list.
    for (int k = 0; k < count; ++k)
        kHz << first + k * step;
    return kHz;
}

QList<ParamTables::Channel> ParamTables::channelPlan(quint8 count, quint16 stepKHz)
{
    QList<Channel> plan;
    for (int f : planFrequencies(count, stepKHz)) {
        const double mhz = f / 1000.0;
        Channel channel;
        channel.label = channelLabel(mhz);
        channel.freqMHz = quint16(mhz);
        // 868.725 MHz splits into 868 and 0.725 × 65536 = 47513.6, cut to 47513; both casts
        // truncate rather than round.
        channel.fractFreq = quint16((mhz - channel.freqMHz) * 65536);
        plan << channel;
        qCDebug(lcApp) << "freqMHZ" << mhz;
    }
    return plan;
}

QString ParamTables::channelLabel(double mhz)
{
    // Always '.' and three decimals, the form parseChannel in the number texts reads back with the
    // C locale.
    return QString::number(mhz, 'f', 3) + QStringLiteral(" MHz");
}

int ParamTables::indexOfFrequency(int kHz) const
{
    // An exact match in kHz, so a frequency outside the ten-channel plan gives -1.
    return frequencies.indexOf(kHz);
}

int ParamTables::indexOfRateWord(int word) const
{
    return indexOf(radioRates, word, &RadioRate::rateWord);
}

int ParamTables::indexOfRate(int r) const
{
    return indexOf(radioRates, r, &RadioRate::rate);
}

int ParamTables::indexOfSpeed(int s) const
{
    return indexOf(serialSpeeds, s, &SerialSpeed::speed);
}

int ParamTables::indexOfTxPower(quint16 power) const
{
    return indexOf(powers, power, &Power::txPower);
}

QStringList ParamTables::channelLabels() const { return labelsOf(channels); }
QStringList ParamTables::radioRateLabels() const { return labelsOf(radioRates); }
QStringList ParamTables::serialSpeedLabels() const { return labelsOf(serialSpeeds); }
QStringList ParamTables::powerLabels() const { return labelsOf(powers); }
