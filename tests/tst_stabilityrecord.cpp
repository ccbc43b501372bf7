/*
 * Checks that StabilityRecord counts polls per address, keeps a bounded history, splits it into
 * per-minute spans and saves it through StabilityCsv. The helpers build records two ways: replay
 * turns a short written poll list into one poll a second from the fixed Start, and longRun makes
 * hours of regular polls. parseCsv reads a saved report back into rows keyed by the header's
 * names, so the report's columns can be compared with the record's own figures.
 */
#include "link/stabilitycsv.h"
#include "link/stabilityrecord.h"
#include "support/workdir.h"

#include <QDateTime>
#include <QMap>
#include <QtTest>

namespace {

// A fixed moment, so every run of a test sees the same clock.
const qint64 Start = QDateTime::fromString(QStringLiteral("2026-03-01T08:00:00Z"), Qt::ISODate).toMSecsSinceEpoch();
constexpr qint64 SecondMs = 1000;

// Polls as "3a12" (address 3 answered after 12 ms), "3a?" (answered, no
// time known) or "7t" (address 7 timed out), one a second.
StabilityRecord replay(const QString &polls)
{
    StabilityRecord record;
    qint64 at = Start;
    for (const QString &poll : polls.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The first 'a' or 't' ends the address. For example "3a12" gives kind 1, address 3,
        // answered, 12 ms.
        const int kind = poll.indexOf(QRegularExpression(QStringLiteral("[at]")));
        const quint8 address = quint8(poll.left(kind).toInt());
        const bool answered = poll.at(kind) == QLatin1Char('a');
        bool timed = false;
        // For "3a?" or a bare "7t", toInt fails and NoReply is passed. A timeout written with
        // digits, such as "3t50", still passes 50, and the record has to ignore it.
        const int ms = poll.mid(kind + 1).toInt(&timed);
        record.add(at, address, answered, timed ? ms : StabilityRecord::NoReply);
        // The clock moves one second per poll, whatever the address.
        at += SecondMs;
    }
    return record;
}

// One row of the report: its columns by the header's names.
using CsvRow = QMap<QString, QString>;

QList<CsvRow> parseCsv(const QByteArray &text, QString *header)
{
    QList<QByteArray> lines = text.split('\n');
    // A report ending in a newline splits into a last empty piece, which would otherwise become an
    // empty row.
    if (lines.last().isEmpty())
        lines.removeLast();
    *header = QString::fromUtf8(lines.takeFirst());
    const QStringList names = header->split(QLatin1Char(','));
    QList<CsvRow> rows;
    for (const QByteArray &line : std::as_const(lines)) {
        const QStringList fields = QString::fromUtf8(line).split(QLatin1Char(','));
        CsvRow row;
        for (int i = 0; i < names.size(); ++i)
            row.insert(names.at(i), fields.value(i, QStringLiteral("(missing)")));
        if (fields.size() != names.size())
            row.insert(QStringLiteral("(width)"), QString::number(fields.size()));
        rows << row;
    }
    return rows;
}

// A run of `hours` with `addresses` addresses polled in turn, one poll a
// second, as the check polls: every seventh poll times out, the others answer
// after 20 to 59 ms.
StabilityRecord longRun(int hours, int addresses)
{
    StabilityRecord record;
    const qint64 polls = qint64(hours) * 3600;
    for (qint64 i = 0; i < polls; ++i) {
        // Polls 0, 7, 14, … time out and pass -1. The rest answer in 20 + i % 40, which is 20 to
        // 59 ms; for example poll 1 answers in 21 ms.
        const bool answered = i % 7 != 0;
        // Addresses take turns as i % addresses, so with 3 addresses, address 1 gets polls 1, 4,
        // 7, 10, ….
        record.add(Start + i * SecondMs, quint8(i % addresses), answered, answered ? int(20 + i % 40) : -1);
    }
    return record;
}

} // namespace

class TstStabilityRecord : public QObject
{
    Q_OBJECT
private slots:
    void countsAndTimes_data();
    void countsAndTimes();
    void historyStaysBoundedWhileTheCountsStayExact_data();
    void historyStaysBoundedWhileTheCountsStayExact();
    void timelineSharesPerMinute();
    void csvReadsBackAsTheFigures();
    void csvNotWrittenSaysWhy();
};

void TstStabilityRecord::countsAndTimes_data()
{
    QTest::addColumn<QString>("polls");
    QTest::addColumn<int>("sent");
    QTest::addColumn<int>("answered");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("min");
    QTest::addColumn<double>("mean");
    QTest::addColumn<int>("max");
    // Figures of address 3.
    QTest::newRow("all answered") << "3a10 3a30 3a20" << 3 << 3 << 20 << 10 << 20.0 << 30;
    QTest::newRow("timeouts keep the last reply") << "3a10 3t 3t" << 3 << 1 << 10 << 10 << 10.0 << 10;
    // With no reply, last, min and max are -1 and the mean is 0.0.
    QTest::newRow("none answered") << "3t 3t" << 2 << 0 << -1 << -1 << 0.0 << -1;
    // A 0 ms reply is a time like any other: min 0 and mean (0+40)/2 = 20.
    QTest::newRow("a reply at once is timed") << "3a0 3a40" << 2 << 2 << 40 << 0 << 20.0 << 40;
    // "3a?" adds to answered but not to the times, so the times hold only 8.
    QTest::newRow("an untimed answer counts, untimed")
        << "3a? 3a8" << 2 << 2 << 8 << 8 << 8.0 << 8;
    // Only 3a15, 3t and 3a25 belong to address 3: three sent, two answered, mean 20.
    QTest::newRow("other addresses apart") << "3a15 7t 3t 7a90 3a25 9a1" << 3 << 2 << 25 << 15 << 20.0 << 25;
    QTest::newRow("a time given to a timeout is not taken") << "3t50 3a30" << 2 << 1 << 30 << 30 << 30.0 << 30;
    // Address 3 never polled still yields figures, all zero or -1.
    QTest::newRow("never polled") << "7a5" << 0 << 0 << -1 << -1 << 0.0 << -1;
}

void TstStabilityRecord::countsAndTimes()
{
    QFETCH(QString, polls);
    QFETCH(int, sent);
    QFETCH(int, answered);
    QFETCH(int, last);
    QFETCH(int, min);
    QFETCH(double, mean);
    QFETCH(int, max);
    const StabilityRecord::Figures figures = replay(polls).figuresOf(3);
    QCOMPARE(figures.address, quint8(3));
    QCOMPARE(figures.polls, sent);
    QCOMPARE(figures.answered, answered);
    QCOMPARE(figures.timedOut(), sent - answered);
    QCOMPARE(figures.times.last, last);
    QCOMPARE(figures.times.min, min);
    QCOMPARE(figures.times.mean(), mean);
    QCOMPARE(figures.times.max, max);
}

void TstStabilityRecord::historyStaysBoundedWhileTheCountsStayExact_data()
{
    QTest::addColumn<int>("hours");
    QTest::addColumn<int>("addresses");
    // Zero hours selects the half-hour run built inline below, with every poll at address 0.
    QTest::newRow("half an hour, one address") << 0 << 1;
    QTest::newRow("two hours, ten addresses") << 2 << 10;
    QTest::newRow("a day, three addresses") << 24 << 3;
    QTest::newRow("ten days, ten addresses") << 240 << 10;
}

// A test left running for days: the history holds the first hour's polls and
// a bounded number of spans, and what it holds still adds up to the counts.
void TstStabilityRecord::historyStaysBoundedWhileTheCountsStayExact()
{
    QFETCH(int, hours);
    QFETCH(int, addresses);
    const StabilityRecord record = hours > 0 ? longRun(hours, addresses) : [] {
        StabilityRecord half;
        for (int i = 0; i < 1800; ++i)
            half.add(Start + i * SecondMs, 0, i % 7 != 0, 20 + i % 40);
        return half;
    }();
    const qint64 total = hours > 0 ? qint64(hours) * 3600 : 1800;

    QVERIFY2(record.historySize() <= StabilityRecord::historyBound(addresses), qPrintable(QString::number(record.historySize())));
    // At most the first hour's 3600 polls are kept one by one.
    QCOMPARE(record.polls().size(), int(qMin<qint64>(total, 3600)));
    // Spans appear only once the run passes an hour.
    QCOMPARE(record.spans().isEmpty(), total <= 3600);

    qint64 counted = 0;
    qint64 answeredCounted = 0;
    for (const StabilityRecord::Figures &f : record.figures()) {
        counted += f.polls;
        answeredCounted += f.answered;
        // What is kept, poll by poll and span by span, adds up to the figures.
        int polls = 0;
        int answered = 0;
        qint64 timedSum = 0;
        for (const StabilityRecord::Poll &p : record.polls())
            if (p.address == f.address) {
                ++polls;
                answered += p.answered;
                // A poll's ms is negative when there is no time, and it counts as 0 in the sum.
                timedSum += qMax(0, p.ms);
            }
        qint64 previousEnd = 0;
        for (const StabilityRecord::Span &s : record.spans())
            if (s.address == f.address) {
                // One address's spans follow one another without overlap, each exactly spanMs
                // long.
                QVERIFY(s.from >= previousEnd);
                // All of an address's spans share the same length.
                QCOMPARE(s.to - s.from, record.spanMs());
                previousEnd = s.to;
                polls += s.polls;
                answered += s.answered;
                timedSum += s.times.sum;
            }
        QCOMPARE(polls, f.polls);
        QCOMPARE(answered, f.answered);
        QCOMPARE(timedSum, f.times.sum);
        // The fastest and slowest replies of the whole run, however old.
        int fastest = INT_MAX;
        int slowest = -1;
        // This walks the polls of one address: every addresses-th poll in longRun, every poll in
        // the half-hour run. It yields the min and max over the whole run, the spans included.
        for (qint64 i = f.address; i < total; i += hours > 0 ? addresses : 1) {
            if (i % 7 == 0)
                continue;
            fastest = qMin(fastest, int(20 + i % 40));
            slowest = qMax(slowest, int(20 + i % 40));
        }
        QCOMPARE(f.times.min, fastest);
        QCOMPARE(f.times.max, slowest);
    }
    QCOMPARE(counted, total);
    qint64 timedOut = 0;
    // This counts the multiples of 7 below total; for 1800 polls that is 258 timeouts.
    for (qint64 i = 0; i < total; i += 7)
        ++timedOut;
    QCOMPARE(answeredCounted, total - timedOut);
}

void TstStabilityRecord::timelineSharesPerMinute()
{
    StabilityRecord record;
    const qint64 minute = StabilityRecord::MinuteMs;
    // Minute 0: 3 of 4 answered; minute 2: none of 2; address 9 apart.
    for (int i = 0; i < 4; ++i)
        record.add(Start + i * SecondMs, 5, i != 1, 30);
    record.add(Start + 5 * SecondMs, 9, false);
    // Both polls fall in minute 2, at 0 s and 59 s, and so share one span. Minute 1 has none and
    // gets no entry, which leaves three.
    record.add(Start + 2 * minute, 5, false);
    record.add(Start + 2 * minute + 59 * SecondMs, 5, false);
    // Past the first hour the polls go to spans; their minute joins the line as well.
    record.add(Start + 61 * minute, 5, true, 10);
    record.add(Start + 61 * minute + SecondMs, 5, true, 10);

    const QVector<StabilityRecord::Span> line = record.timeline(5);
    QCOMPARE(line.size(), 3);
    QCOMPARE(line.at(0).from, Start);
    QCOMPARE(line.at(0).to, Start + minute);
    QCOMPARE(line.at(0).polls, 4);
    QCOMPARE(line.at(0).share(), 0.75);
    QCOMPARE(line.at(1).from, Start + 2 * minute);
    QCOMPARE(line.at(1).polls, 2);
    QCOMPARE(line.at(1).share(), 0.0);
    QCOMPARE(line.at(2).from, Start + 61 * minute);
    QCOMPARE(line.at(2).polls, 2);
    QCOMPARE(line.at(2).share(), 1.0);
    // Address 9's single timeout makes one span with share 0.
    QCOMPARE(record.timeline(9).size(), 1);
    QCOMPARE(record.timeline(9).at(0).share(), 0.0);
    // An address never polled has an empty timeline.
    QVERIFY(record.timeline(4).isEmpty());
}

// What the report file says is what the record counted: the summary row per
// address, and the poll and span rows adding up to it.
void TstStabilityRecord::csvReadsBackAsTheFigures()
{
    // Two hours, so that the report holds both poll rows and span rows.
    const StabilityRecord record = longRun(2, 3);
    TempWorkDir dir;
    const QString path = dir.filePath(QStringLiteral("check.csv"));
    QString problem;
    QVERIFY2(StabilityCsv::save(path, record, &problem), qPrintable(problem));
    const std::optional<QByteArray> text = readFile(path);
    QVERIFY(text);
    QString header;
    const QList<CsvRow> rows = parseCsv(*text, &header);
    QCOMPARE(header, QLatin1String(StabilityCsv::Header));

    QMap<QString, int> kinds;
    QMap<int, CsvRow> summary;
    QMap<int, QPair<int, int>> added; // polls and answers of the poll and span rows
    for (const CsvRow &row : rows) {
        QVERIFY2(!row.contains(QStringLiteral("(width)")), qPrintable(row.value(QStringLiteral("(width)"))));
        const QString kind = row.value(QStringLiteral("kind"));
        ++kinds[kind];
        // Every row, the summaries included, carries a time with milliseconds.
        QVERIFY(QDateTime::fromString(row.value(QStringLiteral("time")), Qt::ISODateWithMs).isValid());
        const int address = row.value(QStringLiteral("address")).toInt();
        if (kind == QLatin1String("summary")) {
            summary.insert(address, row);
            continue;
        }
        // These are the poll and span rows, whose polls and answered fields add up per address.
        added[address].first += row.value(QStringLiteral("polls")).toInt();
        added[address].second += row.value(QStringLiteral("answered")).toInt();
    }
    QCOMPARE(kinds.value(QStringLiteral("poll")), record.polls().size());
    QCOMPARE(kinds.value(QStringLiteral("span")), record.spans().size());
    QCOMPARE(kinds.value(QStringLiteral("summary")), 3);
    // No kind other than poll, span and summary appears.
    QCOMPARE(kinds.size(), 3);
    // The first row carries Start, written in UTC with milliseconds.
    QCOMPARE(rows.first().value(QStringLiteral("time")), QStringLiteral("2026-03-01T08:00:00.000Z"));

    for (const StabilityRecord::Figures &f : record.figures()) {
        const CsvRow row = summary.value(f.address);
        QCOMPARE(row.value(QStringLiteral("polls")).toInt(), f.polls);
        QCOMPARE(row.value(QStringLiteral("answered")).toInt(), f.answered);
        QCOMPARE(row.value(QStringLiteral("timed_out")).toInt(), f.timedOut());
        QCOMPARE(row.value(QStringLiteral("ms")).toInt(), f.times.last);
        QCOMPARE(row.value(QStringLiteral("min_ms")).toInt(), f.times.min);
        // The mean is compared as text with one decimal, as the report writes it.
        QCOMPARE(row.value(QStringLiteral("mean_ms")), QString::number(f.times.mean(), 'f', 1));
        QCOMPARE(row.value(QStringLiteral("max_ms")).toInt(), f.times.max);
        QCOMPARE(added.value(f.address), qMakePair(f.polls, f.answered));
    }
}

void TstStabilityRecord::csvNotWrittenSaysWhy()
{
    TempWorkDir dir;
    // The directory "missing" does not exist, so the save must fail, say why and leave no file
    // behind.
    const QString path = dir.filePath(QStringLiteral("missing/check.csv"));
    QString problem;
    QVERIFY(!StabilityCsv::save(path, replay(QStringLiteral("3a10 3t")), &problem));
    QVERIFY(!problem.isEmpty());
    QVERIFY(!QFile::exists(path));
    // A timeout's reply time is empty, not a number.
    const QByteArray text = StabilityCsv::text(replay(QStringLiteral("3t")));
    // A lone timeout's poll row follows the header, with its time fields empty and its counts 1,
    // 0, 1.
    QVERIFY2(text.contains("\npoll,2026-03-01T08:00:00.000Z,,3,1,0,1,,,,\n"), text.constData());
}

QTEST_GUILESS_MAIN(TstStabilityRecord)
#include "tst_stabilityrecord.moc"
