/*
 * Builds the table of field bindings that the window reads for every edit and every refresh. Each
 * row names a control, its panel and how it holds its value, at most one ConfigRules edit, a
 * function for the value the control shows and one for the text it gives a modem value it cannot
 * show. Small helpers turn model and derived figures into those texts, in the window's translation
 * context, and plain<> makes the rows for ints shown as the model holds them. all() returns the
 * table in its order, and modulationIndex() picks out the one row with a double edit.
 */
#include "control/fieldbindings.h"

#include "model/configmodel.h"
#include "model/derivedfigures.h"
#include "model/numbertexts.h"
#include "model/radiocalc.h"
#include "model/valuetexts.h"

#include <QCoreApplication>

namespace {

using Panel = FieldBinding::Panel;
using Holds = FieldBinding::Holds;
using R = ConfigRules;
using V = const FieldView &;

// The device texts are the window's, translated in its context.
QString windowText(const char *text)
{
    // The texts are marked with QT_TRANSLATE_NOOP in the "MainWindow" context, so they must be
    // looked up in that same context to find their translations.
    return QCoreApplication::translate("MainWindow", text);
}

QString number(qint64 value)
{
    return QString::number(value);
}

// A device text that is the value itself with a unit: "60 s", "19200 bps".
template <typename Value>
QString withUnit(const char *text, Value value)
{
    // The value fills the text's %1: "%1 bps" with 19200 gives "19200 bps".
    return windowText(text).arg(value);
}

int deviationHz(V v)
{
    // The model keeps deviation in steps; 10 steps show as 10 × DeviationStepHz Hz.
    return v.model.deviationSteps() * RadioCalc::DeviationStepHz;
}

QString txPowerCode(V v)
{
    // Upper-case hex padded to four digits: a power of 31 reads "0x001F". A longer value is not
    // cut.
    return QStringLiteral("0x%1").arg(QString::number(v.model.txPower(), 16).toUpper().rightJustified(4, QLatin1Char('0')));
}

QString modulationIndexText(V v)
{
    // With no radio rate there is no index to compute, so a text replaces the number.
    return v.figures.radioRate > 0 ? NumberTexts::fixed(v.figures.modulationIndex, 2)
                                   : windowText(QT_TRANSLATE_NOOP("MainWindow", "none (rate 0)"));
}

// A row whose control shows and edits an int the model holds as it is.
template <auto Getter>
FieldBinding plain(const char *name, Panel panel, void (R::*edit)(int))
{
    // Getter is a template argument, so the lambdas capture nothing and convert to the plain
    // function pointers the row holds; the int is widened to double for shown.
    return {name, panel, Holds::Int, edit, nullptr, nullptr, [](V v) { return double((v.model.*Getter)()); },
            [](V v) { return number((v.model.*Getter)()); }};
}

using M = ConfigModel;

// A reported name runs every row whose name it begins with, in this order. Reset Delay's device
// text is ten times the stored value: 6 reads "60 s".
const std::vector<FieldBinding> Table = {
    // RS-485 line.
    plain<&M::parity>("Parity", Panel::Rs485, &R::setParity),
    plain<&M::stopBit>("Stop bit", Panel::Rs485, &R::setStopBit),
    {"Serial Data Rate", Panel::Rs485, Holds::Int, &R::setSerialSpeed, nullptr, nullptr,
     [](V v) { return double(v.figures.serialSpeedIndex); },
     [](V v) { return withUnit(QT_TRANSLATE_NOOP("MainWindow", "%1 bps"), v.model.speed()); }},
    plain<&M::delayTxRx>("Delay Tx-Rx", Panel::Rs485, &R::setDelayTxRx),

    // Radio.
    {"Deviation", Panel::Radio, Holds::Int, &R::setDeviation, nullptr, nullptr, [](V v) { return double(deviationHz(v)); },
     [](V v) { return withUnit(QT_TRANSLATE_NOOP("MainWindow", "%1 Hz"), deviationHz(v)); }},
    {"RX Filter", Panel::Radio, Holds::Int, &R::setRxFilter, nullptr, nullptr,
     [](V v) { return double(ValueTexts::rxFilterListIndex(v.model.rxBw())); },
     [](V v) { return ValueTexts::rxFilterCodeText(v.model.rxBw()); }},
    {"Radio AVG Rate", Panel::Radio, Holds::Int, &R::setAvgRate, nullptr, nullptr,
     [](V v) { return double(v.figures.radioRate); },
     [](V v) { return withUnit(QT_TRANSLATE_NOOP("MainWindow", "%1 bit/s"), v.figures.radioRate); }},
    // An edit with no control of its own in the panels (the rate readout shows
    // the average rate): it takes the reports made in its name.
    {"Radio Data Rate", Panel::Radio, Holds::Int, &R::setRadioRate, nullptr, nullptr, nullptr, nullptr},
    {"Modulation Index", Panel::Radio, Holds::Double, nullptr, &R::setModulationIndex, nullptr,
     [](V v) { return v.figures.modulationIndex; }, modulationIndexText},
    plain<&M::preambleBytes>("Preamp bytes", Panel::Radio, &R::setPreambleBytes),
    plain<&M::syncBits>("Synchro Bits", Panel::Radio, &R::setSyncBits),
    {"Quality", Panel::Radio, Holds::Int, &R::setSyncBits, nullptr, nullptr,
     [](V v) { return double(v.model.syncBits()); },
     [](V v) { return withUnit(QT_TRANSLATE_NOOP("MainWindow", "%1 sync bits"), v.model.syncBits()); }},
    {"Power", Panel::Radio, Holds::Int, &R::setPower, nullptr, nullptr,
     [](V v) { return double(v.figures.powerIndex); }, txPowerCode},
    {"Chanel", Panel::Radio, Holds::Int, nullptr, nullptr, &R::setChannel,
     [](V v) { return double(v.figures.channelIndex); },
     [](V v) { return withUnit(QT_TRANSLATE_NOOP("MainWindow", "%1 (not in the plan)"),
                               NumberTexts::channel(v.figures.channelLabel)); }},
    plain<&M::serialTimeout>("Serial Timeout", Panel::Radio, &R::setSerialTimeout),
    {"Radio Delay", Panel::Radio, Holds::Int, nullptr, nullptr, nullptr, [](V v) { return double(v.model.frameSize()); },
     [](V v) { return withUnit(QT_TRANSLATE_NOOP("MainWindow", "%1 bytes"), v.model.frameSize()); }},
    plain<&M::frameSize>("Frame size", Panel::Radio, &R::setFrameSize),
    plain<&M::testAddress>("Test address", Panel::Radio, &R::setTestAddress),
    {"Signal band", Panel::Radio, Holds::Int, nullptr, nullptr, nullptr, [](V v) { return double(v.figures.signalBandHz); },
     [](V v) { return withUnit(QT_TRANSLATE_NOOP("MainWindow", "%1 Hz"), v.figures.signalBandHz); }},

    // Freeze protection.
    plain<&M::wdtEnable>("WDT EN", Panel::FreezeProtection, &R::setWdtEnable),
    {"Reset Delay", Panel::FreezeProtection, Holds::Int, &R::setResetDelay, nullptr, nullptr,
     [](V v) { return double(v.model.resetDelay()); },
     [](V v) { return withUnit(QT_TRANSLATE_NOOP("MainWindow", "%1 s"), int(v.model.resetDelay()) * 10); }},
};

} // namespace

namespace FieldBindings {

const std::vector<FieldBinding> &all()
{
    return Table;
}

const FieldBinding &modulationIndex()
{
    // In this table only "Modulation Index" sets a double edit, so the loop returns that row.
    for (const FieldBinding &binding : Table)
        if (binding.doubleEdit)
            return binding;
    return Table.front();
}

} // namespace FieldBindings
