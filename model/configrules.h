#ifndef CONFIGRULES_H
#define CONFIGRULES_H

#include "model/radiocalc.h"
#include "model/rangesettings.h"

#include <QString>

class ConfigModel;
class ParamTables;

// The user's edits of a configuration and everything each one derives: a
// radio rate sets the rate word, the prescaler, the modulation type, the
// deviation and the RX filter; a serial speed sets the speed, its serial
// timeout and the average radio rate with its rate word, deviation and
// filter; and so on. The window and the command-line tool both edit through
// here, so the same edits give the same bytes.
//
// The configurator's derivations run through the controls that show the
// values: setting the average-rate box derives the rate word only when the
// box changes, a box clamps what it cannot hold, and a box that changes
// counts as an edit of its own. The rules keep what those controls hold
// (Controls) and follow the same steps, so the result does not depend on
// having a window. Each edit starts from controls that show the model as it
// stands; edits made from inside an edit (DEFAULT, derived values) carry the
// controls on, as nested reports in the window do.
//
// What the range file said is handed in (RangeSettings): its owner takes it
// once per user action, so that all one edit derives follows one reading.
class ConfigRules
{
public:
    // What the window's value boxes hold. Only these take part in the derivations.
    struct Controls {
        int avgRate = 0;               // "Radio AVG Rate", bit/s
        int deviationHz = 0;           // "Deviation"
        int qualitySyncBits = 0;       // the Quality row's "Synchro Bits"
        int commonSyncBits = 0;        // the radio panel's hidden "Synchro Bits"
        int serialTimeout = 0;         // both "Serial Timeout" boxes
        double modulationIndex = 0;    // both "Modulation Index" boxes
        // False while the boxes cannot show the model's index (beyond 0.5-1.0,
        // or no rate): rate edits then take the nearest index they could show.
        bool modulationIndexShown = false;
    };

    // The boxes' ranges, as the window's controls have them.
    struct Range {
        int lowest;
        int highest;
        bool contains(int v) const { return v >= lowest && v <= highest; }
        int bound(int v) const { return v < lowest ? lowest : (v > highest ? highest : v); }
    };
    static constexpr Range AvgRateRange{0, 500000};
    static constexpr Range DeviationRange{0, 200000};
    static constexpr Range QualitySyncRange{16, 28};
    static constexpr Range CommonSyncRange{8, 32};
    static constexpr Range SerialTimeoutRange{0, 10000};
    static constexpr Range DelayTxRxRange{0, 250};     // 100 µs units: up to 25 ms
    static constexpr Range ResetDelayStepsRange{0, 250}; // 10 s steps; 0 is off
    static constexpr Range AddressRange{0, 63};        // the modem's own and the polled ones
    static constexpr double LowestModulationIndex = 0.5;
    static constexpr double HighestModulationIndex = 1.0;
    static constexpr int ModulationIndexDecimals = 1;

    // The preamble length every edit writes, whatever is asked.
    static constexpr int PreambleBytes = 2;

    // The controls as they show `model` at rest. A box that cannot hold a
    // value is marked and keeps its lowest value.
    static Controls controlsShowing(const ConfigModel &model);
    // The modulation index of the model: twice the deviation over the rate;
    // infinite for a rate word of 0.
    static double modulationIndexOf(const ConfigModel &model);

    ConfigRules(ConfigModel *model, const RangeSettings &range);

    const Controls &controls() const { return shown; }
    // The range file the edits from now on follow.
    void setRangeSettings(const RangeSettings &range) { this->range = range; }
    const RangeSettings &rangeSettings() const { return range; }

    // Device settings, stored as given.
    void setTestAddress(int address);
    void setSerialTimeout(int timeout);
    void setDelayTxRx(int hundredsOfMicroseconds);
    void setParity(int listIndex);
    void setStopBit(int listIndex);
    void setWdtEnable(int state);
    void setResetDelay(int tensOfSeconds);
    // Index into the serial-speed table; sets the speed, the serial timeout
    // for it, the frame size within the speed's range, the average rate and a
    // channel of the plan. Other indexes change nothing.
    void setSerialSpeed(int index);
    // Frame size in bytes; derives the average rate.
    void setFrameSize(int bytes);

    // Radio.
    // Whole modulation word: deviation hz / 250, modulation type FSK.
    void setDeviation(int hz);
    // Filter index, 0x20 | index.
    void setRxFilter(int index);
    // Always the preamble of PreambleBytes.
    void setPreambleBytes(int requested);
    // Synchronisation-word bits; derives the average rate.
    void setSyncBits(int bits);
    // Average radio rate in bit/s: the rate word, the deviation, the filter
    // and a channel of the filter's plan (the nearest to the frequency).
    void setAvgRate(int rate);
    // Index into the radio-rate table: rate word, prescaler, modulation type,
    // deviation and RX filter. Other indexes change nothing.
    void setRadioRate(int index);
    // Index into the power table; other indexes change nothing.
    void setPower(int index);
    // Deviation and RX filter for the average rate and this index.
    void setModulationIndex(double index);
    // Frequency from a channel text read from its first 7 characters
    // ("868.750 MHz"); a text that is no number tunes to 0.
    void setChannel(const QString &text);

    // The configuration DEFAULT restores, derived as the edits derive it.
    void restoreDefaults();

private:
    // One edit: the outermost starts from controls showing the model.
    class Edit
    {
    public:
        explicit Edit(ConfigRules *rules);
        ~Edit();
        Edit(const Edit &) = delete;
        Edit &operator=(const Edit &) = delete;

    private:
        ConfigRules *rules;
    };

    // Sets a box; true when its value changed, which makes it report an edit.
    static bool take(int *box, const Range &range, int value);
    bool takeModulationIndex(double index);

    int serialSpeed() const;
    void showAvgRateFor(int frameBytes);
    void deriveDeviation(double modulationIndex);
    void fitRxFilter();
    void keepChannelOnPlan(const RadioCalc::RxFilterChoice &plan);
    double modulationIndexForRates() const;
    void showSerialTimeoutFor(int speed);

    ConfigModel *model;
    const ParamTables *tables;
    RangeSettings range;
    Controls shown;
    int depth = 0;
};

#endif // CONFIGRULES_H
