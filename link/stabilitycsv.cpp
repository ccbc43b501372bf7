/*
 * Builds the CSV text in one pass: the header, then the kept polls, then the spans, then the
 * per-address figures, each row joined by commas and encoded as UTF-8. Poll rows reuse the tally
 * columns: one poll counts as one poll sent, and its single reply time fills the last, min, mean
 * and max columns alike. save writes that text through QSaveFile, so an existing file is replaced
 * only on a successful commit.
 */
#include "link/stabilitycsv.h"

#include "link/stabilityrecord.h"

#include <QDateTime>
#include <QSaveFile>
#include <QStringList>

const char *const StabilityCsv::Header =
    "kind,time,until,address,polls,answered,timed_out,ms,min_ms,mean_ms,max_ms";

namespace {

QString when(qint64 atMs)
{
    return QDateTime::fromMSecsSinceEpoch(atMs).toUTC().toString(Qt::ISODateWithMs);
}

// NoReply becomes an empty field, so a timed-out poll or a tally with no answered poll leaves its
// time columns blank rather than showing -1.
QString ms(int value)
{
    return value == StabilityRecord::NoReply ? QString() : QString::number(value);
}

// One decimal place, e.g. sum 250 over count 2 gives "125.0"; empty when nothing was answered, not
// Times::mean's 0.
QString mean(const StabilityRecord::Times &times)
{
    return times.count > 0 ? QString::number(times.mean(), 'f', 1) : QString();
}

QByteArray row(const QStringList &fields)
{
    return fields.join(QLatin1Char(',')).toUtf8() + '\n';
}

// Field order must match Header; the ms column carries the last reply time.
QByteArray tallyRow(const char *kind, qint64 from, qint64 to, quint8 address, const StabilityRecord::Tally &tally)
{
    const StabilityRecord::Times &t = tally.times;
    return row({QLatin1String(kind), when(from), when(to), QString::number(address), QString::number(tally.polls),
                QString::number(tally.answered), QString::number(tally.timedOut()), ms(t.last), ms(t.min), mean(t),
                ms(t.max)});
}

} // namespace

QByteArray StabilityCsv::text(const StabilityRecord &record)
{
    QByteArray out = QByteArray(Header) + '\n';
    for (const StabilityRecord::Poll &poll : record.polls()) {
        const QString answered = poll.answered ? QStringLiteral("1") : QStringLiteral("0");
        const QString timedOut = poll.answered ? QStringLiteral("0") : QStringLiteral("1");
        // A poll is a moment, not a stretch, so its "until" field stays empty.
        out += row({QStringLiteral("poll"), when(poll.at), QString(), QString::number(poll.address),
                    QStringLiteral("1"), answered, timedOut, ms(poll.ms), ms(poll.ms), ms(poll.ms), ms(poll.ms)});
    }
    for (const StabilityRecord::Span &span : record.spans())
        out += tallyRow("span", span.from, span.to, span.address, span);
    for (const StabilityRecord::Figures &figures : record.figures())
        out += tallyRow("summary", figures.firstAt, figures.lastAt, figures.address, figures);
    return out;
}

bool StabilityCsv::save(const QString &path, const StabilityRecord &record, QString *problem)
{
    QSaveFile file(path);
    // The checks short-circuit: a failed open skips write and commit, and an uncommitted QSaveFile
    // leaves the target untouched.
    if (!file.open(QIODevice::WriteOnly) || file.write(text(record)) < 0 || !file.commit()) {
        if (problem)
            *problem = file.errorString();
        return false;
    }
    return true;
}
