#ifndef DERIVEDFIGURES_H
#define DERIVEDFIGURES_H

#include "model/paramtables.h"
#include "model/radiocalc.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class ConfigModel;
struct RangeSettings;

// The figures the configurator shows for a configuration beside its fields,
// each computed as the window computes it when it shows the configuration,
// for what the range file said (RangeSettings).
struct DerivedFigures {
    // Serial-speed index, frame size, synchronisation bits, modulation index
    // x 10 and channel index, each cut to a byte (255 for "none").
    using IdentCode = std::array<quint8, 5>;

    int radioRate = 0;        // bit/s the rate word stands for
    int avgRateNeeded = 0;    // average radio rate the serial speed needs in these frames
    double frameTimeMs = 0;   // one frame, radio and serial part
    int signalBandHz = 0;
    double modulationIndex = 0; // infinite without a rate
    static constexpr int DistanceLowest = 0;
    static constexpr int DistanceHighest = 100;
    std::optional<int> distancePercent; // 0-100; none without a rate
    // The RX filter and channel plan the serial speed and frame size call for.
    RadioCalc::RxFilterChoice plan{};
    QList<ParamTables::Channel> channels; // the plan's channels, as the channel buttons name them
    QString channelLabel;     // the frequency as a channel label, "868.750 MHz"
    int channelIndex = -1;    // in the plan; -1 when off it
    int serialSpeedIndex = -1; // in the serial-speed table; -1 when not in it
    int powerIndex = -1;      // in the power table; -1 when not in it
    IdentCode identCode{};

    // `chosenModulationIndex`: the index the boxes keep after the user chose
    // it, which the identification code carries in place of the model's.
    static DerivedFigures of(const RangeSettings &range, const ConfigModel &model,
                             std::optional<double> chosenModulationIndex = std::nullopt);
    // The plan's channel labels, in order.
    QStringList channelLabels() const;
    // The RX filter and channel plan the model's serial speed and frame size call for.
    static RadioCalc::RxFilterChoice planOf(const RangeSettings &range, const ConfigModel &model);
    // The band the model's signal takes on the air, in Hz.
    static int signalBandOf(const ConfigModel &model);
    // The model's frequency to the nearest kHz, as the channel buttons name it.
    static qint64 frequencyKHzOf(const ConfigModel &model);
    // The model's frequency as a channel label: "868.750 MHz".
    static QString channelLabelOf(const ConfigModel &model);
};

#endif // DERIVEDFIGURES_H
