#ifndef RANGEFILE_H
#define RANGEFILE_H

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <map>
#include <optional>

class QSettings;
class QVariant;

// The optional, hand-kept range file "diz.ini" in the working directory that
// tunes the calculations; never written. It is parsed once and again only when
// its place, size or modification time change, so a lookup costs one stat and
// an edit made while the program runs takes effect at the next lookup. Every
// value is checked when the file is read: a bad one is dropped, so that its
// key keeps the built-in default, and named in problems().
class RangeFile
{
public:
    // A hand-kept file holds a few hundred bytes; a larger one is not parsed.
    static constexpr qint64 MaxBytes = 64 * 1024;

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
    // Serial timeouts ("Serial Timeout", "<speed>"): what the panel's box holds,
    // and a larger one is taken as this; the modem's 16-bit field would turn
    // 65536 into 0.
    static constexpr int SerialTimeoutHighest = 10000;

    explicit RangeFile(const QString &fileName);
    // "diz.ini" in the working directory, as it stands at each lookup.
    static RangeFile &shared();

    // While one lives, the lookups share one look at the file: a refresh of
    // the window asks a dozen questions that should all be answered from one
    // reading. The first lookup looks; an edit made after it is taken at the
    // first lookup once the outermost batch has ended. Batches nest.
    class Batch
    {
    public:
        explicit Batch(RangeFile &file = shared());
        ~Batch();
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;

    private:
        RangeFile &file;
    };

    int frameMin(int speed);
    int frameMax(int speed);
    int slowReferenceFrame();
    int fastReferenceFrame();
    // Correction Q of the average rate ("Ratio"), of either sign; 0 when
    // absent, or rejected because it would make the average rate of a frame
    // size of the speed's range 0 or less, or too large for the rate word.
    double ratio(int speed, int preamble, int syncBits, int a, int b);
    // Serial timeout of a speed of the serial-speed table, the file's or the
    // table's; nothing for any other speed, which the file cannot tune.
    std::optional<int> serialTimeout(int speed);

    // What is wrong with the file as last read, one sentence each.
    QStringList problems();
    // Counts the readings of the file, so a change of problems() can be noticed.
    int generation();

private:
    // What a stat tells of the file; a change in any of it means a new reading.
    // QSettings keeps its own parse of a file until its size or modification
    // time change, so another field here would only re-read the same parse.
    struct Stamp {
        QString path;
        bool exists = false;
        qint64 size = 0;
        QDateTime modified;
        bool operator==(const Stamp &other) const;
    };
    // Speed, preamble, sync bits, a and b of a "Ratio" key ("1200_2_16_1_2").
    using RatioKey = std::array<int, 5>;
    // Kept as the lookups ask, by numbers: a lookup builds no key text.
    struct Values {
        QHash<int, int> frameMins, frameMaxes; // by speed
        std::map<RatioKey, double> ratios;
        QHash<int, int> serialTimeouts; // by speed
        QStringList problems;
    };

    void refresh();
    static Stamp stampOf(const QString &fileName);
    Values read(const Stamp &stamp) const;
    void readFrames(QSettings &ini, Values &v) const;
    void fixInvertedBounds(const QString &minKey, QHash<QString, int> &frames, QStringList &problems) const;
    void readRatios(QSettings &ini, Values &v) const;
    QString ratioProblem(const QString &key, const QVariant &value, const RatioKey &numbers, double q,
                         const Values &v) const;
    void readSerialTimeouts(QSettings &ini, Values &v) const;

    QString fileName;
    std::optional<Stamp> stamp; // none before the first reading
    Values values;
    int readings = 0;
    int batches = 0;        // nesting of the live batches
    bool lookedInBatch = false;
};

// The problems and the reading count of the shared range file.
QStringList rangeFileProblems();
int rangeFileGeneration();

#endif // RANGEFILE_H
