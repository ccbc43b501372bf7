#include "model/rangefile.h"

#include "model/logging.h"
#include "model/paramtables.h"
#include "model/radiocalc.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

const QString FramesGroup = QStringLiteral("Frames");
const QString RatioGroup = QStringLiteral("Ratio");
const QString SerialTimeoutGroup = QStringLiteral("Serial Timeout");
const QString MinSuffix = QStringLiteral("_min");
const QString MaxSuffix = QStringLiteral("_max");

QString frameKey(int speed, const QString &suffix)
{
    return QString::number(speed) + suffix;
}

// The value as the file gives it, for a message; QSettings splits "1, 2" into a list.
QString shown(const QVariant &value)
{
    const QString text =
        value.userType() == QMetaType::QStringList ? value.toStringList().join(QStringLiteral(", ")) : value.toString();
    return text.isEmpty() ? QStringLiteral("(empty)") : text;
}

bool allDigits(const QString &text)
{
    const auto isDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), isDigit);
}

// Only plain text counts as a number: lists and @Variant() values do not. A
// whole number too long for 64 bits is still beyond every bound on its side.
std::optional<qint64> wholeNumber(const QVariant &value)
{
    if (value.userType() != QMetaType::QString)
        return std::nullopt;
    const QString text = value.toString().trimmed();
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    if (ok)
        return number;
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (!allDigits(negative || text.startsWith(QLatin1Char('+')) ? text.mid(1) : text))
        return std::nullopt;
    return negative ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
}

std::optional<double> finiteNumber(const QVariant &value)
{
    if (value.userType() != QMetaType::QString)
        return std::nullopt;
    bool ok = false;
    const double q = value.toString().toDouble(&ok);
    if (!ok || !std::isfinite(q))
        return std::nullopt;
    return q;
}

QString rejected(const QString &file, const QString &group, const QString &key, const QVariant &value,
                 const QString &rule, const QString &fallback)
{
    return QStringLiteral("%1: %2/%3 = %4 is not %5; using %6").arg(file, group, key, shown(value), rule, fallback);
}

// A number past a bound, taken as the bound.
QString clamped(const QString &file, const QString &group, const QString &key, const QVariant &value, int bound,
                bool below)
{
    return QStringLiteral("%1: %2/%3 = %4 is %5 %6; using %6")
        .arg(file, group, key, shown(value), below ? QStringLiteral("below") : QStringLiteral("above"))
        .arg(bound);
}

// The two keys the distance estimate shares with the frame bounds have a second default.
QString frameDefaultText(const QString &key)
{
    const bool isMin = key.endsWith(MinSuffix);
    const QString bound = QString::number(isMin ? RangeSettings::DefaultFrameMin : RangeSettings::DefaultFrameMax);
    int reference = 0;
    if (key == frameKey(RangeSettings::SlowReferenceSpeed, MaxSuffix))
        reference = RangeSettings::SlowReferenceFrame;
    else if (key == frameKey(RangeSettings::FastReferenceSpeed, MinSuffix))
        reference = RangeSettings::FastReferenceFrame;
    return reference ? QStringLiteral("%1 (%2 in the distance estimate)").arg(bound).arg(reference) : bound;
}

// "5 MB", "70 KB": a size rounded up, so that it never reads as the limit itself.
QString sizeText(qint64 bytes)
{
    constexpr double KiB = 1024;
    constexpr double MiB = KiB * KiB;
    if (bytes >= MiB)
        return QStringLiteral("%1 MB").arg(std::ceil(bytes / MiB * 10) / 10);
    return QStringLiteral("%1 KB").arg(std::ceil(bytes / KiB));
}

// The serial-speed table's timeout for a key that names one of its speeds exactly.
std::optional<int> tableTimeout(const QString &key)
{
    bool ok = false;
    const int speed = key.toInt(&ok);
    const ParamTables *tables = ParamTables::instance();
    const int index = ok && key == QString::number(speed) ? tables->indexOfSpeed(speed) : -1;
    if (index < 0)
        return std::nullopt;
    return tables->serialSpeeds.at(index).serialTimeout;
}

} // namespace

bool RangeFile::Stamp::operator==(const Stamp &other) const
{
    return path == other.path && exists == other.exists && size == other.size && modified == other.modified;
}

RangeFile::RangeFile(const QString &fileName) : fileName(fileName) {}

RangeFile::Stamp RangeFile::stampOf(const QString &fileName)
{
    const QFileInfo info(fileName);
    Stamp stamp;
    // A new working directory means another file. Every value taken makes a
    // stamp, so the path is put together plainly rather than cleaned as
    // absoluteFilePath() would: that was most of a lookup's time.
    stamp.path = info.isRelative() ? QDir::currentPath() + QLatin1Char('/') + fileName : fileName;
    stamp.exists = info.isFile();
    if (stamp.exists) {
        stamp.size = info.size();
        stamp.modified = info.lastModified();
    }
    return stamp;
}

RangeSettings RangeFile::settings()
{
    const Stamp now = stampOf(fileName);
    if (stamp && *stamp == now)
        return last;
    stamp = now;
    last = read(now);
    ++readingCount;
    for (const QString &problem : std::as_const(last.problems))
        qCWarning(lcApp).noquote() << problem;
    return last;
}

RangeSettings RangeFile::read(const Stamp &stamp) const
{
    RangeSettings v;
    if (!stamp.exists)
        return v; // no range file
    v.source = fileName;
    if (stamp.size > MaxBytes) {
        v.problems << QStringLiteral("%1 is %2, larger than %3; ignored, using the built-in values")
                          .arg(fileName, sizeText(stamp.size), sizeText(MaxBytes));
        return v;
    }
    QSettings ini(stamp.path, QSettings::IniFormat);
    if (ini.status() == QSettings::AccessError) {
        v.problems << QStringLiteral("%1 cannot be read; using the built-in values").arg(fileName);
        return v;
    }
    // QSettings skips what it cannot parse, an unclosed "[group" for one, and keeps the rest.
    if (ini.status() == QSettings::FormatError)
        v.problems << QStringLiteral("%1 has lines that are not INI; using the keys that could be read").arg(fileName);
    readFrames(ini, v);
    readRatios(ini, v);
    readSerialTimeouts(ini, v);
    return v;
}

void RangeFile::readFrames(QSettings &ini, RangeSettings &v) const
{
    QHash<QString, int> frames;
    ini.beginGroup(FramesGroup);
    const QStringList keys = ini.childKeys();
    for (const QString &key : keys) {
        if (!key.endsWith(MinSuffix) && !key.endsWith(MaxSuffix))
            continue; // no reader asks for it
        const QVariant value = ini.value(key);
        const std::optional<qint64> number = wholeNumber(value);
        if (!number) {
            v.problems << rejected(fileName, FramesGroup, key, value, QStringLiteral("a whole number"),
                                   frameDefaultText(key));
            continue;
        }
        const int size =
            int(qBound(qint64(RangeSettings::FrameSizeLowest), *number, qint64(RangeSettings::FrameSizeHighest)));
        if (size != *number)
            v.problems << clamped(fileName, FramesGroup, key, value, size, *number < size);
        frames.insert(key, size);
    }
    ini.endGroup();
    for (const QString &key : keys)
        if (key.endsWith(MinSuffix))
            fixInvertedBounds(key, frames, v.problems);
    // The readers ask by speed; a key that is no speed written plainly is never asked for.
    for (auto f = frames.cbegin(); f != frames.cend(); ++f) {
        const bool isMin = f.key().endsWith(MinSuffix);
        const QString prefix = f.key().chopped((isMin ? MinSuffix : MaxSuffix).size());
        bool ok = false;
        const int speed = prefix.toInt(&ok);
        if (ok && prefix == QString::number(speed))
            (isMin ? v.frameMins : v.frameMaxes).insert(speed, f.value());
    }
}

// A minimum above the maximum, the file's or the built-in one, becomes the maximum.
void RangeFile::fixInvertedBounds(const QString &minKey, QHash<QString, int> &frames, QStringList &problems) const
{
    const auto min = frames.constFind(minKey);
    if (min == frames.constEnd())
        return;
    const QString maxKey = minKey.chopped(MinSuffix.size()) + MaxSuffix;
    const auto max = frames.constFind(maxKey);
    const bool fileMax = max != frames.constEnd();
    const int maxValue = fileMax ? *max : RangeSettings::DefaultFrameMax;
    if (*min <= maxValue)
        return;
    problems << QStringLiteral("%1: %2/%3 = %4 is above %5 = %6%7; using %6 for both")
                    .arg(fileName, FramesGroup, minKey, QString::number(*min), maxKey, QString::number(maxValue),
                         fileMax ? QString() : QStringLiteral(" (built in)"));
    frames.insert(minKey, maxValue);
}

void RangeFile::readRatios(QSettings &ini, RangeSettings &v) const
{
    ini.beginGroup(RatioGroup);
    for (const QString &key : ini.childKeys()) {
        if (key.isEmpty())
            continue;
        const QVariant value = ini.value(key);
        const std::optional<double> q = finiteNumber(value);
        if (!q) {
            v.problems << rejected(fileName, RatioGroup, key, value, QStringLiteral("a finite number"),
                                   QString::number(RangeSettings::DefaultRatio));
            continue;
        }
        // Asked for as five whole numbers written plainly; any other key is never asked for.
        const QStringList parts = key.split(QLatin1Char('_'));
        if (parts.size() != int(RatioKey().size()))
            continue;
        RatioKey numbers{};
        bool ok = true;
        for (int i = 0; i < parts.size() && ok; ++i)
            numbers[size_t(i)] = parts.at(i).toInt(&ok);
        const QString plain =
            QString::asprintf("%d_%d_%d_%d_%d", numbers[0], numbers[1], numbers[2], numbers[3], numbers[4]);
        if (!ok || key != plain)
            continue;
        const QString problem = ratioProblem(key, value, numbers, *q, v);
        if (problem.isEmpty())
            v.ratios[numbers] = *q;
        else
            v.problems << problem;
    }
    ini.endGroup();
}

// A correction is checked at every frame size the window offers for the key's
// speed, and at the distance estimate's reference, as the file's bounds give
// them: the average rate it gives must be one the radio can be set to. The
// rate grows with a positive correction and falls with a negative one the
// smaller the frame, but not in step, so each size is tried.
QString RangeFile::ratioProblem(const QString &key, const QVariant &value, const RatioKey &numbers, double q,
                                const RangeSettings &v) const
{
    const int speed = numbers[0];
    if (speed <= 0)
        return QString(); // no average rate is computed for it
    QList<int> frames;
    for (int f = v.frameMin(speed); f <= v.frameMax(speed); ++f)
        frames << f;
    if (speed == RangeSettings::SlowReferenceSpeed)
        frames << v.slowReferenceFrame();
    if (speed == RangeSettings::FastReferenceSpeed)
        frames << v.fastReferenceFrame();
    for (int frame : std::as_const(frames)) {
        const double rate = RadioCalc::avgRateWith(q, speed, numbers[1], numbers[2], numbers[3], numbers[4], frame);
        const RadioCalc::RateFit fit = RadioCalc::rateFit(rate);
        if (fit == RadioCalc::RateFit::Fits)
            continue;
        const QString outcome = fit == RadioCalc::RateFit::NotPositive
                                  ? QStringLiteral("0 or less")
                                  : QStringLiteral("above the radio's %1 bit/s").arg(RadioCalc::highestRate());
        return QStringLiteral("%1: %2/%3 = %4 makes the average rate %5 at a frame size of %6; using %7")
            .arg(fileName, RatioGroup, key, shown(value), outcome)
            .arg(frame)
            .arg(RangeSettings::DefaultRatio);
    }
    return QString();
}

void RangeFile::readSerialTimeouts(QSettings &ini, RangeSettings &v) const
{
    ini.beginGroup(SerialTimeoutGroup);
    for (const QString &key : ini.childKeys()) {
        const std::optional<int> fallback = tableTimeout(key);
        if (!fallback)
            continue; // the panel never reads a speed outside the table
        const QVariant value = ini.value(key);
        const std::optional<qint64> number = wholeNumber(value);
        if (!number || *number < 0) {
            v.problems << rejected(fileName, SerialTimeoutGroup, key, value,
                                   QStringLiteral("a whole number of 0 or more"), QString::number(*fallback));
            continue;
        }
        if (*number > RangeSettings::SerialTimeoutHighest)
            v.problems << clamped(fileName, SerialTimeoutGroup, key, value, RangeSettings::SerialTimeoutHighest, false);
        // A speed written plainly, as tableTimeout() found.
        v.serialTimeouts.insert(key.toInt(), int(qMin<qint64>(*number, RangeSettings::SerialTimeoutHighest)));
    }
    ini.endGroup();
}
