#ifndef RADIOCALC_H
#define RADIOCALC_H

#include <QtGlobal>

struct RangeSettings;

// The radio figures the configurator derives from the edited values. The
// figures the range file tunes take what it said as their first argument
// (RangeSettings, read by model/rangefile.h), ahead of the configurator's own
// arguments in their usual order: calcAvgRate(range, speed, preamble,
// syncBits, a, b, frameBytes) is calcAvgRate(speed, preamble, syncBits, a, b,
// frameBytes) for that range file. frameTime() reads no file and has none.
namespace RadioCalc {

// The radio's receive filters, narrowest first, by filter index: the setup
// command's filter field holds rxBwCode(index), and the window's RX Filter
// list shows them all. The configurator chooses only among the narrow ones;
// a modem may hold any.
struct RxFilter {
    int hz;          // bandwidth
    bool choosable;  // whether the configurator may choose it for a rate
};
constexpr RxFilter RxFilters[] = {
    {39000, true},   {49000, true},   {59000, true},   {78000, true},
    {98000, true},   {118000, true},  {155000, true},  {196000, true},
    {236000, true},  {311000, true},  {392000, true},  {471000, true},
    {622000, false}, {784000, false}, {942000, false}, {1243000, false},
};

// The radio setup command's filter code for a filter index, and back.
constexpr quint8 RxBwBase = 0x20;
constexpr quint8 rxBwCode(int index) { return quint8(RxBwBase | index); }
constexpr int rxFilterIndex(quint8 rxBw) { return rxBw & 0x0F; }

// The rate word is 21 bits; the deviation counts 250 Hz steps.
constexpr quint32 RateWordMask = (1u << 21) - 1;
constexpr int DeviationStepHz = 250;

// Every rate calculation counts one start and two stop/guard units per frame.
constexpr int FrameStartUnits = 1;
constexpr int FrameGuardUnits = 2;
// The RX filter and the channel plan are sized for the longest synchronisation word.
constexpr int PlanSyncBits = 28;

// Rate word of the radio setup command for a rate in bit/s, 21 bits.
quint32 rateWordFor(qint64 rate);
// Highest rate whose rate word fits the 21 bits: 3 199 999 bit/s.
qint64 highestRate();
// Rate in bit/s that a rate word stands for.
int rateOfWord(quint32 rateWord);

// Correction Q from the range file's "Ratio" group, of either sign; 0 when
// absent or rejected.
double frameRatio(const RangeSettings &range, int speed, int preamble, int syncBits, int a, int b);
// Average radio rate needed to carry a serial stream of `speed` in frames of
// `frameBytes`; 0 when the speed or the frame size is 0 or less.
int calcAvgRate(const RangeSettings &range, int speed, int preamble, int syncBits, int a, int b, int frameBytes);
// The same with a given correction, before it becomes an int: may be 0 or
// less, above highestRate(), infinite or NaN for a correction of the wrong
// size. 0 when the speed or the frame size is 0 or less.
double avgRateWith(double correction, int speed, int preamble, int syncBits, int a, int b, int frameBytes);
// Whether an average rate from avgRateWith() is one the radio can be set to.
enum class RateFit { Fits, NotPositive, TooLarge };
RateFit rateFit(double avgRate);
// Time of one frame in ms, one decimal; 0 when the speed, frame size or rate is 0.
double frameTime(int speed, int preamble, int syncBits, int a, int b, int frameBytes, int avgRate);
// Deviation in 250 Hz steps for a rate and a modulation index.
int deviationSteps(quint64 rate, double modulationIndex);

struct RxFilterChoice {
    quint8 rxBw;      // the radio setup command's filter code
    quint8 channels;  // channel plan that fits the filter
    quint16 spacingKHz;
};
// Narrowest choosable filter that passes `maxBandwidth` Hz, or the widest
// choosable one when none does, with its channel plan.
RxFilterChoice chooseRxFilter(int maxBandwidth);
// Bandwidth the filter must pass for an average rate: deviation plus half the
// rate, with the bandwidth factor and margin.
int maxBandwidth(int avgRate);
// Occupied signal band in Hz for a deviation and a rate.
int signalBand(int deviationHz, int rate);

// Frame-size bounds for a serial speed from the range file, 1 to 255 with the
// minimum no larger than the maximum; 1 and 50 when absent or rejected.
quint8 frameMin(const RangeSettings &range, int speed);
quint8 frameMax(const RangeSettings &range, int speed);

// "Distance %" estimate for a power index (0-15, or -1 when unknown) and an
// average rate. Returns false, leaving `percent` alone, when no estimate can be
// made (no rate, or reference rates that are not positive and distinct).
bool distancePercent(const RangeSettings &range, int powerIndex, int avgRate, int *percent);

} // namespace RadioCalc

#endif // RADIOCALC_H
