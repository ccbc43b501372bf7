#ifndef RANGEFILE_H
#define RANGEFILE_H

#include "model/rangesettings.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

class QSettings;
class QVariant;

// Reads the optional, hand-kept range file "diz.ini" that tunes the
// calculations into a RangeSettings value; never writes it. Every value is
// checked as it is read: a bad one is dropped, so that its key keeps the
// built-in default, and named in the value's problems (and in the log).
// The reader keeps its last reading and parses the file again only when its
// place, size or modification time change, so taking a value costs one stat.
class RangeFile
{
public:
    // The window and dizctl read this one, relative to the working directory.
    static constexpr char FileName[] = "diz.ini";
    // A hand-kept file holds a few hundred bytes; a larger one is not parsed.
    static constexpr qint64 MaxBytes = 64 * 1024;

    explicit RangeFile(const QString &fileName);

    // The file as it stands now: an edit made to it since the last call
    // shows in this value, and none made later does.
    RangeSettings settings();
    // Counts the readings of the file, so a new reading (and its problems)
    // can be told from the one before.
    int readings() const { return readingCount; }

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
    using RatioKey = RangeSettings::RatioKey;

    static Stamp stampOf(const QString &fileName);
    RangeSettings read(const Stamp &stamp) const;
    void readFrames(QSettings &ini, RangeSettings &v) const;
    void fixInvertedBounds(const QString &minKey, QHash<QString, int> &frames, QStringList &problems) const;
    void readRatios(QSettings &ini, RangeSettings &v) const;
    QString ratioProblem(const QString &key, const QVariant &value, const RatioKey &numbers, double q,
                         const RangeSettings &v) const;
    void readSerialTimeouts(QSettings &ini, RangeSettings &v) const;

    QString fileName;
    std::optional<Stamp> stamp; // none before the first reading
    RangeSettings last;
    int readingCount = 0;
};

#endif // RANGEFILE_H
