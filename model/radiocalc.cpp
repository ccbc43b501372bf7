/*
 * Derives the radio figures a configuration calls for: the setup command's rate word from a bit
 * rate and back, the average radio rate and frame time over the serial link, the receive filter
 * with its channel plan, and a range percent. Results go through toIntClamped, so a NaN or
 * out-of-range double becomes a bounded int. ceilOfComputed keeps exact whole results from being
 * pushed up by floating noise. calcAvgRate and distancePercent take the per-speed correction and
 * reference frames from RangeSettings.
 */
#include "model/radiocalc.h"

#include "model/logging.h"
#include "model/rangesettings.h"

#include <cmath>
#include <iterator>
#include <limits>

namespace RadioCalc {

namespace {

constexpr quint64 ReferenceClock = 24000000;
constexpr quint64 RatePrescaler = 15;
constexpr quint64 RateWordScale = 1 << 20;
constexpr double BandwidthFactor = 2.25;
constexpr double BandwidthMargin = 1.1;

constexpr int MaxPowerSteps = 16;

// Channel plan by the widest filter it fits: up to this many Hz, so many channels.
struct ChannelPlan {
    int upToHz;
    quint8 channels;
    quint16 spacingKHz;
};
// Ordered by rising upToHz; choiceOf takes the first row whose bound reaches the filter's width,
// so a 60000 Hz filter would get 5 channels spaced 100 kHz.
const ChannelPlan ChannelPlans[] = {
    {49000, 10, 50}, {98000, 5, 100}, {118000, 4, 120},
    {155000, 3, 166}, {236000, 2, 250}, {std::numeric_limits<int>::max(), 1, 500},
};

// The first filter that passes a bandwidth must be the narrowest that does.
constexpr bool narrowestFirst()
{
    for (std::size_t i = 1; i < std::size(RxFilters); ++i)
        if (RxFilters[i - 1].hz >= RxFilters[i].hz)
            return false;
    return true;
}
static_assert(narrowestFirst(), "the filters run from the narrowest to the widest");
static_assert(std::size(RxFilters) <= 16, "a filter code holds the filter index in 4 bits");

RxFilterChoice choiceOf(int filter)
{
    const ChannelPlan *plan = ChannelPlans;
    while (RxFilters[filter].hz > plan->upToHz) // the last plan takes any width
        ++plan;
    return {rxBwCode(filter), plan->channels, plan->spacingKHz};
}

// Ceiling that ignores the last bits of rounding noise, so that a quotient
// which is a whole number in exact arithmetic is not pushed up by one.
double ceilOfComputed(double x)
{
    // The tolerance is relative: 14400.00000001 gives 14400, while 14400.01 still gives 14401.
    return std::ceil(x - 1e-9 * std::max(1.0, std::fabs(x)));
}

// Rounds a double into an int without undefined conversions.
int toIntClamped(double x)
{
    if (std::isnan(x))
        return 0;
    if (x >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (x <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(x);
}

double radioBitsPerFrame(int preamble, int syncBits, int a, int b, int frameBytes)
{
    return 8.0 * frameBytes + 10.0 * b + 10.0 * a + 10.0 * preamble + 1.25 * syncBits;
}

} // namespace

quint32 rateWordFor(qint64 rate)
{
    if (rate <= 0)
        return 0;
    const quint64 numerator = quint64(rate) * RatePrescaler * RateWordScale;
    // Rounds to the nearest: 19200 bit/s gives 19200 × 15 × 2^20 / 24e6 = 12582.9, so 12583, which
    // is then masked with RateWordMask.
    return quint32((numerator + ReferenceClock / 2) / ReferenceClock) & RateWordMask;
}

qint64 highestRate()
{
    // The largest rate that rateWordFor() rounds to no more than the mask.
    constexpr quint64 firstTooLarge = (quint64(RateWordMask) + 1) * ReferenceClock - ReferenceClock / 2;
    return qint64((firstTooLarge - 1) / (RatePrescaler * RateWordScale));
}

int rateOfWord(quint32 rateWord)
{
    const quint64 scaled = quint64(rateWord) * ReferenceClock / RatePrescaler;
    // The inverse, rounded to the nearest bit/s: word 12583 gives 19200.13, so 19200.
    return toIntClamped(std::floor(double(scaled) / double(RateWordScale) + 0.5));
}

double frameRatio(const RangeSettings &range, int speed, int preamble, int syncBits, int a, int b)
{
    return range.ratio(speed, preamble, syncBits, a, b);
}

double avgRateWith(double correction, int speed, int preamble, int syncBits, int a, int b, int frameBytes)
{
    if (speed <= 0 || frameBytes <= 0)
        return 0;
    // Example with no correction, 9600 bit/s, preamble 2, 16 sync bits, a 1, b 2 and 10 bytes: 150
    // radio bits, x = 0.015625 s and a serial time of 0.0104167 s, so y = 1.5 and 14400 bit/s.
    const double n = radioBitsPerFrame(preamble, syncBits, a, b, frameBytes);
    const double x = n / speed + correction / frameBytes;
    const double y = x / (10.0 * frameBytes / speed);
    return ceilOfComputed(y * speed);
}

RateFit rateFit(double avgRate)
{
    if (!(avgRate > 0)) // NaN included
        return RateFit::NotPositive;
    return avgRate > double(highestRate()) ? RateFit::TooLarge : RateFit::Fits;
}

int calcAvgRate(const RangeSettings &range, int speed, int preamble, int syncBits, int a, int b,
                int frameBytes)
{
    if (speed <= 0 || frameBytes <= 0)
        return 0;
    const double q = frameRatio(range, speed, preamble, syncBits, a, b);
    const int result = toIntClamped(avgRateWith(q, speed, preamble, syncBits, a, b, frameBytes));
    qCDebug(lcWindow) << "average rate: correction" << q << "radio bits"
                      << radioBitsPerFrame(preamble, syncBits, a, b, frameBytes) << "->" << result;
    return result;
}

double frameTime(int speed, int preamble, int syncBits, int a, int b, int frameBytes, int avgRate)
{
    if (speed == 0 || frameBytes == 0 || avgRate == 0)
        return 0;
    const double n = radioBitsPerFrame(preamble, syncBits, a, b, frameBytes);
    const double t = n / avgRate + 10.0 * frameBytes / speed;
    // Seconds to ms plus 0.5 ms, rounded up to a tenth: the frame above at 14400 and 9600 bit/s
    // takes 20.83 ms, plus 0.5 gives 21.4 ms.
    const double result = ceilOfComputed((t * 1000 + 0.5) * 10) / 10;
    qCDebug(lcWindow) << "frame time at" << speed << "bit/s, radio bits" << n << "at" << avgRate << "->" << result << "ms";
    return result;
}

int deviationSteps(quint64 rate, double modulationIndex)
{
    qCDebug(lcWindow) << "rateWord:" << rate << " modulationIndex:" << modulationIndex;
    // Half the rate times the modulation index, counted in deviation steps and rounded to the
    // nearest.
    return toIntClamped(std::floor(double(rate) * modulationIndex * 0.5 / DeviationStepHz + 0.5));
}

RxFilterChoice chooseRxFilter(int maxBw)
{
    // Starts at filter 0, so filter 0 is still returned when no filter is choosable.
    int widest = 0;
    for (int i = 0; i < int(std::size(RxFilters)); ++i) {
        if (!RxFilters[i].choosable)
            continue;
        if (maxBw <= RxFilters[i].hz)
            return choiceOf(i);
        widest = i;
    }
    return choiceOf(widest);
}

int maxBandwidth(int avgRate)
{
    const int d = deviationSteps(quint64(qMax(avgRate, 0)), 1.0);
    // The bandwidth at modulation index 1: the deviation rounded to whole steps plus half the
    // rate, times 2.25, then a 10% margin.
    int w = toIntClamped((double(d) * DeviationStepHz + avgRate * 0.5) * BandwidthFactor);
    qCDebug(lcWindow) << "maxBW:" << w;
    w = toIntClamped(w * BandwidthMargin);
    qCDebug(lcWindow) << "maxBW:" << w;
    return w;
}

int signalBand(int deviationHz, int rate)
{
    return toIntClamped((deviationHz + rate * 0.5) * BandwidthFactor);
}

// The range file's reader keeps the bounds within 1..255.
quint8 frameMin(const RangeSettings &range, int speed)
{
    return quint8(range.frameMin(speed));
}

quint8 frameMax(const RangeSettings &range, int speed)
{
    return quint8(range.frameMax(speed));
}

bool distancePercent(const RangeSettings &range, int powerIndex, int avgRate, int *percent)
{
    if (avgRate <= 0)
        return false;
    // Reference rates at the slow and fast reference speeds, with a 2-byte preamble, 16 or 28 sync
    // bits, and each speed's reference frame from the range file.
    const int ra = calcAvgRate(range, RangeSettings::SlowReferenceSpeed, 2, 16, 1, 2, range.slowReferenceFrame());
    const int rb = calcAvgRate(range, RangeSettings::FastReferenceSpeed, 2, 28, 1, 2, range.fastReferenceFrame());
    if (ra <= 0 || rb <= 0 || ra == rb)
        return false;
    // Where avgRate lies between the references on a log scale: 0 at ra, 1 at rb, and outside 0..1
    // beyond either.
    const double q = (std::log(double(avgRate)) - std::log(double(ra)))
                   / (std::log(double(rb)) - std::log(double(ra)));
    const int p = powerIndex + 1;
    *percent = toIntClamped(50.0 * p / MaxPowerSteps + 50.0 * (1 - q));
    return true;
}

} // namespace RadioCalc
