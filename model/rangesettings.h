#ifndef RANGESETTINGS_H
#define RANGESETTINGS_H

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// What the range file "diz.ini" said at one moment: the frame-size bounds by
// serial speed, the "Ratio" corrections of the average rate and the serial
// timeouts, each already checked (RangeFile drops a value it cannot use, so
// that its key keeps the built-in default), and the problems found in it.
// A plain value: whoever derives figures is handed one, and every figure
// derived from the same value agrees, whatever happens to the file meanwhile.
// A default-constructed value is "no range file": every key has its built-in
// default.
struct RangeSettings
{
    // Frame-size bounds ("Frames", "<speed>_min" and "<speed>_max"). A value
    // outside 1..255 is clamped into it rather than cut to 8 bits, which made
    // 300 a frame size of 44; a minimum above the maximum becomes the maximum.
    static constexpr int FrameSizeLowest = 1;
    static constexpr int FrameSizeHighest = 255;
    static constexpr int DefaultFrameMin = 1;
    static constexpr int DefaultFrameMax = 50;
    // The distance estimate reads the frame sizes of its references from the
    // keys "1200_max" and "115200_min", with defaults of their own.
    static constexpr int SlowReferenceSpeed = 1200;
    static constexpr int SlowReferenceFrame = 3;
    static constexpr int FastReferenceSpeed = 115200;
    static constexpr int FastReferenceFrame = 13;
    // A correction absent, or rejected.
    static constexpr double DefaultRatio = 0;
    // Serial timeouts ("Serial Timeout", "<speed>"): what the panel's box holds,
    // and a larger one is taken as this; the modem's 16-bit field would turn
    // 65536 into 0.
    static constexpr int SerialTimeoutHighest = 10000;

    // Speed, preamble, sync bits, a and b of a "Ratio" key ("1200_2_16_1_2").
    using RatioKey = std::array<int, 5>;

    int frameMin(int speed) const;
    int frameMax(int speed) const;
    int slowReferenceFrame() const;
    int fastReferenceFrame() const;
    // Correction Q of the average rate ("Ratio"), of either sign; 0 when
    // absent, or rejected because it would make the average rate of a frame
    // size of the speed's range 0 or less, or too large for the rate word.
    double ratio(int speed, int preamble, int syncBits, int a, int b) const;
    // Serial timeout of a speed of the serial-speed table, the file's or the
    // table's; nothing for any other speed, which the file cannot tune.
    std::optional<int> serialTimeout(int speed) const;

    // The file read, as its reader was given it; empty for no range file.
    QString source;
    // What is wrong with the file, one sentence each.
    QStringList problems;
    // Kept as the lookups ask, by numbers: a lookup builds no key text.
    QHash<int, int> frameMins, frameMaxes; // by speed
    QMap<RatioKey, double> ratios;
    QHash<int, int> serialTimeouts; // by speed

    bool operator==(const RangeSettings &other) const;
    bool operator!=(const RangeSettings &other) const { return !(*this == other); }
};

#endif // RANGESETTINGS_H
