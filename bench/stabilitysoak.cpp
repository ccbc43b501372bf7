// The stability check's record over a long test, time compressed: a week of
// polls, one a second, ten addresses in turn, fed as fast as the record takes
// them. Prints the history's size as the run grows and the resident memory
// before and after, as key=value lines. What the record counted is checked
// against the polls fed; the timing is information only.

#include "link/stabilityrecord.h"
#include "residentmemory.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>

#include <cstdio>

namespace {

constexpr int Addresses = 10;
constexpr qint64 SecondMs = 1000;
constexpr int DefaultHours = 7 * 24;
// The run's lengths at which the history's size is printed.
constexpr int Checkpoints[] = {1, 2, 24, 72, 168};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int hours = argc > 1 ? QByteArray(argv[1]).toInt() : DefaultHours;
    const qint64 start = QDateTime::currentMSecsSinceEpoch();
    StabilityRecord record;
    const long before = residentKb();
    QElapsedTimer clock;
    clock.start();
    qint64 answered = 0;
    const qint64 polls = qint64(hours) * 3600;
    for (qint64 i = 0; i < polls; ++i) {
        // Every ninth poll lost, replies 20 to 79 ms: a link with something to show.
        const bool ok = i % 9 != 0;
        answered += ok;
        record.add(start + i * SecondMs, quint8(i % Addresses), ok, ok ? int(20 + i % 60) : StabilityRecord::NoReply);
        for (int hour : Checkpoints)
            if (i + 1 == qint64(hour) * 3600)
                std::printf("history_at_%dh=%d\nrss_at_%dh_kb=%ld\n", hour, record.historySize(), hour, residentKb());
    }
    const qint64 feedMs = clock.elapsed();
    const long after = residentKb();

    qint64 counted = 0;
    qint64 countedAnswers = 0;
    for (const StabilityRecord::Figures &f : record.figures()) {
        counted += f.polls;
        countedAnswers += f.answered;
    }
    std::printf("hours=%d\n", hours);
    std::printf("polls=%lld\n", static_cast<long long>(polls));
    std::printf("counts_exact=%s\n", counted == polls && countedAnswers == answered ? "yes" : "no");
    std::printf("history=%d\n", record.historySize());
    std::printf("history_bound=%d\n", StabilityRecord::historyBound(Addresses));
    std::printf("span_minutes=%lld\n", static_cast<long long>(record.spanMs() / StabilityRecord::MinuteMs));
    std::printf("rss_before_kb=%ld\n", before);
    std::printf("rss_after_kb=%ld\n", after);
    std::printf("rss_growth_kb=%ld\n", after - before);
    std::printf("feed_ms=%lld\n", static_cast<long long>(feedMs));
    return counted == polls && record.historySize() <= StabilityRecord::historyBound(Addresses) ? 0 : 1;
}
