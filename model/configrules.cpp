#include "model/configrules.h"

#include "model/configmodel.h"
#include "model/derivedfigures.h"
#include "model/logging.h"
#include "model/paramtables.h"
#include "model/radiocalc.h"
#include "model/valuetexts.h"

#include <QtGlobal>

#include <climits>
#include <cmath>

using namespace RadioCalc;

namespace {

constexpr quint16 ModulationFsk = 1;

// Channel texts are read from their first 7 characters; anything beyond this is no frequency.
constexpr int ChannelTextChars = 7;
constexpr double MaxChannelMHz = 1e7;

// The configuration DEFAULT restores.
constexpr double DefaultModulationIndex = 1.0;
constexpr int DefaultRadioRateIndex = 2; // 19200 bit/s
const char *const DefaultChannel = "868.75 MHz";
constexpr int DefaultRxFilter = 0;
constexpr int DefaultSyncBits = 16;
constexpr int DefaultQuality = 22;
constexpr int DefaultPowerIndex = 15; // 14 dBm

// A spin box with this many decimals holds the value as its text shows it.
double roundedTo(double value, int decimals)
{
    return QString::number(value, 'f', decimals).toDouble();
}

} // namespace

ConfigRules::Edit::Edit(ConfigRules *rules)
    : rules(rules)
{
    if (rules->depth++ == 0)
        rules->shown = controlsShowing(*rules->model);
}

ConfigRules::Edit::~Edit()
{
    --rules->depth;
}

ConfigRules::ConfigRules(ConfigModel *model, const RangeSettings &range)
    : model(model)
    , tables(ParamTables::instance())
    , range(range)
    , shown(controlsShowing(*model))
{
}

ConfigRules::Controls ConfigRules::controlsShowing(const ConfigModel &model)
{
    auto held = [](const Range &range, int value) { return range.contains(value) ? value : range.lowest; };
    Controls c;
    c.avgRate = held(AvgRateRange, rateOfWord(model.rateWord()));
    c.deviationHz = held(DeviationRange, model.deviationSteps() * DeviationStepHz);
    c.qualitySyncBits = held(QualitySyncRange, model.syncBits());
    c.commonSyncBits = held(CommonSyncRange, model.syncBits());
    c.serialTimeout = held(SerialTimeoutRange, model.serialTimeout());
    const int step = ValueTexts::shownModulationIndexStep(modulationIndexOf(model));
    c.modulationIndexShown = step >= 0;
    c.modulationIndex = c.modulationIndexShown ? ValueTexts::ModulationIndexSteps[step] : LowestModulationIndex;
    return c;
}

double ConfigRules::modulationIndexOf(const ConfigModel &model)
{
    const int rate = rateOfWord(model.rateWord());
    return rate > 0 ? 2.0 * model.deviationSteps() * DeviationStepHz / rate : qInf();
}

// ---------------------------------------------------------------- device settings

void ConfigRules::setTestAddress(int address)
{
    model->setTestAddress(quint8(address));
}

void ConfigRules::setSerialTimeout(int timeout)
{
    model->setSerialTimeout(quint16(timeout));
}

void ConfigRules::setDelayTxRx(int hundredsOfMicroseconds)
{
    model->setDelayTxRx(quint16(hundredsOfMicroseconds));
}

void ConfigRules::setParity(int listIndex)
{
    model->setParity(quint8(listIndex));
}

void ConfigRules::setStopBit(int listIndex)
{
    model->setStopBit(quint8(listIndex));
}

void ConfigRules::setWdtEnable(int state)
{
    model->setWdtEnable(quint8(state));
}

void ConfigRules::setResetDelay(int tensOfSeconds)
{
    model->setResetDelay(quint8(tensOfSeconds));
}

void ConfigRules::setSerialSpeed(int index)
{
    const Edit edit(this);
    if (index < 0 || index >= tables->serialSpeeds.size())
        return;
    const int speed = tables->speed(index);
    model->setSpeed(quint32(speed));
    showSerialTimeoutFor(speed);
    // The frame-size slider takes the speed's range and moves into it, which
    // is a frame-size edit of its own.
    const int frame = qBound(int(frameMin(range, speed)), int(model->frameSize()), int(frameMax(range, speed)));
    if (frame != model->frameSize())
        setFrameSize(frame);
    showAvgRateFor(model->frameSize());
    // The plan follows the speed even when the average rate came out the same.
    keepChannelOnPlan(DerivedFigures::planOf(range, *model));
}

void ConfigRules::setFrameSize(int bytes)
{
    const Edit edit(this);
    model->setFrameSize(quint8(bytes));
    showAvgRateFor(bytes);
}

// ---------------------------------------------------------------- radio

void ConfigRules::setDeviation(int hz)
{
    model->setModulationWord(quint16(((hz / DeviationStepHz) << ConfigModel::DeviationShift) | ModulationFsk));
}

void ConfigRules::setRxFilter(int index)
{
    model->setRxBw(rxBwCode(index));
    qCDebug(lcWindow) << "RF_cmdPropRadioDivSetup.rxBw" << model->rxBw();
}

void ConfigRules::setPreambleBytes(int)
{
    // The modem always works with a 2-byte preamble, whatever is asked.
    model->setPreambleBytes(PreambleBytes);
}

void ConfigRules::setSyncBits(int bits)
{
    const Edit edit(this);
    model->setSyncBits(bits);
    showAvgRateFor(model->frameSize());
    // Both boxes take the value within their ranges; the narrower one clamps
    // it and reports that, which is an edit of its own.
    if (take(&shown.qualitySyncBits, QualitySyncRange, bits))
        setSyncBits(shown.qualitySyncBits);
    if (take(&shown.commonSyncBits, CommonSyncRange, bits))
        setSyncBits(shown.commonSyncBits);
}

void ConfigRules::setAvgRate(int rate)
{
    const Edit edit(this);
    model->setRateWord(rateWordFor(rate));
    deriveDeviation(modulationIndexForRates());
    fitRxFilter();
}

void ConfigRules::setRadioRate(int index)
{
    const Edit edit(this);
    if (index < 0 || index >= tables->radioRates.size())
        return;
    const int rate = tables->rate(index);
    qCDebug(lcWindow) << "Radio Data Rate index" << index << rate;
    const double modulationIndex = modulationIndexForRates();
    model->setRateWord(rateWordFor(rate));
    if (take(&shown.avgRate, AvgRateRange, rate))
        setAvgRate(shown.avgRate);

    model->setSymbolRateWord(model->symbolRateWord() | ConfigModel::PrescalerMask);
    model->setModulationWord(quint16((model->modulationWord() & ~ConfigModel::ModulationTypeMask) | ModulationFsk));
    deriveDeviation(modulationIndex);
    model->setRxBw(tables->rxBw(index));
}

void ConfigRules::setPower(int index)
{
    if (index < 0 || index >= tables->powers.size())
        return;
    model->setTxPower(tables->txPower(index));
}

void ConfigRules::setModulationIndex(double index)
{
    const Edit edit(this);
    // A chosen index is one the boxes show from now on, whatever they showed before.
    shown.modulationIndexShown = true;
    // Both boxes take the index as they can hold it and report that first.
    if (takeModulationIndex(index))
        setModulationIndex(shown.modulationIndex);
    deriveDeviation(index);
    fitRxFilter();
}

void ConfigRules::setChannel(const QString &text)
{
    bool ok = false;
    double mhz = text.left(ChannelTextChars).trimmed().toDouble(&ok);
    if (!ok || !(std::fabs(mhz) < MaxChannelMHz))
        mhz = 0;
    const qint64 whole = qint64(mhz);
    const qint64 kHz = std::llround((mhz - double(whole)) * 1000);
    model->setFrequencyMHz(quint16(whole));
    model->setFractFreq(quint16(qint64(double(kHz) / 1000 * 65536)));
}

void ConfigRules::restoreDefaults()
{
    const Edit edit(this);
    if (takeModulationIndex(DefaultModulationIndex))
        setModulationIndex(shown.modulationIndex);
    setSerialSpeed(tables->indexOfSpeed(int(ConfigModel::DefaultSpeed)));
    setRadioRate(DefaultRadioRateIndex);
    setRxFilter(DefaultRxFilter);
    setSyncBits(DefaultSyncBits);
    setPreambleBytes(PreambleBytes);
    setSyncBits(DefaultQuality);
    setPower(DefaultPowerIndex);

    model->setTestAddress(0);
    showSerialTimeoutFor(int(ConfigModel::DefaultSpeed));
    model->setDelayTxRx(0);
    model->setParity(0);
    model->setStopBit(0);
    model->setWdtEnable(0);
    model->setResetDelay(ConfigModel::DefaultResetDelay);
    // An edit, so the radio rate, deviation and filter follow the default frame.
    setFrameSize(ConfigModel::DefaultFrameSize);
    // Last, once the plan is the default one: the edits before it follow the
    // plan of whatever frame size came before, and would move the channel.
    setChannel(QString::fromLatin1(DefaultChannel));
}

// ---------------------------------------------------------------- derivations

bool ConfigRules::take(int *box, const Range &range, int value)
{
    const int held = range.bound(value);
    if (held == *box)
        return false;
    *box = held;
    return true;
}

bool ConfigRules::takeModulationIndex(double index)
{
    const double held =
        qBound(LowestModulationIndex, roundedTo(index, ModulationIndexDecimals), HighestModulationIndex);
    if (held == shown.modulationIndex)
        return false;
    shown.modulationIndex = held;
    return true;
}

int ConfigRules::serialSpeed() const
{
    return int(qMin<quint32>(model->speed(), quint32(INT_MAX)));
}

void ConfigRules::showAvgRateFor(int frameBytes)
{
    const int avg = calcAvgRate(range, serialSpeed(), model->preambleBytes(), model->syncBits(), FrameStartUnits,
                                FrameGuardUnits, frameBytes);
    if (take(&shown.avgRate, AvgRateRange, avg))
        setAvgRate(shown.avgRate);
}

void ConfigRules::deriveDeviation(double modulationIndex)
{
    model->setDeviationSteps(deviationSteps(quint64(qMax(shown.avgRate, 0)), modulationIndex));
    // The deviation box clamps what it cannot hold, and its report stores the
    // whole modulation word anew.
    if (take(&shown.deviationHz, DeviationRange, model->deviationSteps() * DeviationStepHz))
        setDeviation(shown.deviationHz);
}

void ConfigRules::fitRxFilter()
{
    const RxFilterChoice plan = DerivedFigures::planOf(range, *model);
    model->setRxBw(plan.rxBw);
    keepChannelOnPlan(plan);
}

void ConfigRules::keepChannelOnPlan(const RxFilterChoice &plan)
{
    // The channel row, given a plan, selects the channel nearest the one it
    // had (the first of two equally near); selecting one is a channel edit.
    const QList<int> kHz = ParamTables::planFrequencies(plan.channels, plan.spacingKHz);
    if (kHz.isEmpty())
        return;
    const qint64 current = DerivedFigures::frequencyKHzOf(*model);
    int nearest = 0;
    for (int i = 1; i < kHz.size(); ++i)
        if (qAbs(kHz.at(i) - current) < qAbs(kHz.at(nearest) - current))
            nearest = i;
    if (kHz.at(nearest) != current)
        setChannel(ParamTables::channelLabel(kHz.at(nearest) / 1000.0));
}

double ConfigRules::modulationIndexForRates() const
{
    if (shown.modulationIndexShown)
        return shown.modulationIndex;
    // Boxes that cannot show the model's index take the nearest one they could.
    const double index = modulationIndexOf(*model);
    return std::isfinite(index) ? qBound(LowestModulationIndex, index, HighestModulationIndex)
                                : HighestModulationIndex;
}

void ConfigRules::showSerialTimeoutFor(int speed)
{
    // Only table speeds come here, and the range file or the table knows each.
    const std::optional<int> timeout = range.serialTimeout(speed);
    if (timeout && take(&shown.serialTimeout, SerialTimeoutRange, *timeout))
        setSerialTimeout(shown.serialTimeout);
}
