/*
 * Computes the figures shown beside a configuration from the model, the range settings and the
 * shared parameter tables. of() gathers them in one pass: rates, frame time, band, modulation
 * index, table indexes and distance first, then the channel plan and the model's place in it, and
 * last the identification code built from those results.
 */
#include "model/derivedfigures.h"

#include "model/configmodel.h"
#include "model/configrules.h"

#include <climits>
#include <cmath>

using namespace RadioCalc;

namespace {

int serialSpeedOf(const ConfigModel &model)
{
    // The speed is stored unsigned, so it is clamped to INT_MAX before the int-taking calculations
    // see it; a stored value above that can then never turn negative.
    return int(qMin<quint32>(model.speed(), quint32(INT_MAX)));
}

} // namespace

int DerivedFigures::signalBandOf(const ConfigModel &model)
{
    return RadioCalc::signalBand(model.deviationSteps() * RadioCalc::DeviationStepHz,
                                 RadioCalc::rateOfWord(model.rateWord()));
}

qint64 DerivedFigures::frequencyKHzOf(const ConfigModel &model)
{
    // fractFreq counts 65536ths of a MHz and is rounded half-up to whole kHz. For example, 32768
    // gives 500 kHz, which is added to frequencyMHz x 1000.
    const int kHz = int(std::floor(model.fractFreq() / 65536.0 * 1000 + 0.5));
    return qint64(model.frequencyMHz()) * 1000 + kHz;
}

RxFilterChoice DerivedFigures::planOf(const RangeSettings &range, const ConfigModel &model)
{
    // The plan uses the fixed preamble and PlanSyncBits rather than the model's own values, so it
    // depends only on the serial speed and the frame size.
    const int planRate = calcAvgRate(range, serialSpeedOf(model), ConfigRules::PreambleBytes, PlanSyncBits,
                                     FrameStartUnits, FrameGuardUnits, model.frameSize());
    return chooseRxFilter(maxBandwidth(planRate));
}

QString DerivedFigures::channelLabelOf(const ConfigModel &model)
{
    return ParamTables::channelLabel(frequencyKHzOf(model) / 1000.0);
}

QStringList DerivedFigures::channelLabels() const
{
    QStringList labels;
    for (const ParamTables::Channel &channel : channels)
        labels << channel.label;
    return labels;
}

DerivedFigures DerivedFigures::of(const RangeSettings &range, const ConfigModel &model,
                                  std::optional<double> chosenModulationIndex)
{
    const ParamTables *tables = ParamTables::instance();
    const int speed = serialSpeedOf(model);
    const int preamble = model.preambleBytes();
    const int sync = model.syncBits();
    const int frame = model.frameSize();

    DerivedFigures f;
    f.radioRate = rateOfWord(model.rateWord());
    f.avgRateNeeded = calcAvgRate(range, speed, preamble, sync, FrameStartUnits, FrameGuardUnits, frame);
    f.frameTimeMs = frameTime(speed, preamble, sync, FrameStartUnits, FrameGuardUnits, frame, f.radioRate);
    f.signalBandHz = signalBandOf(model);
    f.modulationIndex = ConfigRules::modulationIndexOf(model);
    f.serialSpeedIndex = tables->indexOfSpeed(speed);
    f.powerIndex = tables->indexOfTxPower(model.txPower());
    // When distancePercent reports failure, the figure stays empty instead of holding 0.
    int percent = 0;
    // Beyond the two reference rates the estimate leaves 0-100; the gauge
    // holds its end rather than a figure it cannot show.
    if (RadioCalc::distancePercent(range, f.powerIndex, f.radioRate, &percent))
        f.distancePercent = qBound(DistanceLowest, percent, DistanceHighest);

    f.plan = planOf(range, model);
    f.channels = ParamTables::channelPlan(f.plan.channels, f.plan.spacingKHz);
    f.channelLabel = channelLabelOf(model);
    // Stops at the first plan channel whose label matches; channelIndex stays -1 when the
    // frequency is off the plan.
    for (int i = 0; i < f.channels.size() && f.channelIndex < 0; ++i)
        if (f.channels.at(i).label == f.channelLabel)
            f.channelIndex = i;

    const double codedIndex = chosenModulationIndex.value_or(f.modulationIndex);
    // Each entry is cut to a byte, so an index of -1 becomes 255. The modulation index is scaled
    // by ten, rounded and bounded: 0.8 gives 8, and an infinite index gives 255.
    f.identCode = {quint8(f.serialSpeedIndex), quint8(frame), quint8(sync),
                   quint8(qBound(0.0, std::floor(codedIndex * 10 + 0.5), 255.0)), quint8(f.channelIndex)};
    return f;
}
