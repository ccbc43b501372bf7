// bench-portrefresh: how long the GUI thread is kept from its event loop while
// the port panel refreshes its list, with every enumeration of the machine's
// ports made slower on purpose (as a platform with a large device database,
// or one busy with a device being plugged in, would make it).
//
//   bench-portrefresh [SECONDS [SLOW_MS]]   defaults 5 and 300
//
// The panel is shown in a window of its own and runs its one-a-second refresh
// for SECONDS. Printed as key=value lines:
//   refresh_stall_ms   longest time one event took to handle on the GUI thread
//   refresh_gap_ms     longest gap between beats of a 1 ms timer, minus 1 ms
//                      (the same seen from outside, scheduling noise included)
//   refreshes          answers of the platform merged into the list
//   enumeration_ms     one enumeration as made here (SLOW_MS plus the real one)
#include "widgets/w_comport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace {

// Times every event the GUI thread handles; nested handling counts within
// the outer one, which is what keeps the loop from turning.
class TimedApplication : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        // notify() serves every thread; only the GUI thread's events count.
        if (!measuring || QThread::currentThread() != thread())
            return QApplication::notify(receiver, event);
        if (depth++ > 0) {
            const bool handled = QApplication::notify(receiver, event);
            --depth;
            return handled;
        }
        QElapsedTimer clock;
        clock.start();
        const bool handled = QApplication::notify(receiver, event);
        longestNs = std::max(longestNs, clock.nsecsElapsed());
        --depth;
        return handled;
    }

    std::atomic<bool> measuring{false};
    qint64 longestNs = 0;

private:
    int depth = 0;
};

} // namespace

int main(int argc, char *argv[])
{
    TimedApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Derorar"));
    QCoreApplication::setApplicationName(QStringLiteral("Diz"));
    const QStringList args = QCoreApplication::arguments();
    const int seconds = args.size() > 1 ? args.at(1).toInt() : 5;
    const int slowMs = args.size() > 2 ? args.at(2).toInt() : 300;
    if (seconds <= 0 || slowMs < 0) {
        std::fprintf(stderr, "usage: bench-portrefresh [SECONDS [SLOW_MS]]\n");
        return 2;
    }

    std::atomic<qint64> enumerationNs{0};
    W_ComPort panel(nullptr, [slowMs, &enumerationNs] {
        QElapsedTimer clock;
        clock.start();
        QThread::msleep(ulong(slowMs));
        const PortList::Ports ports = PortList::systemPorts();
        enumerationNs = clock.nsecsElapsed();
        return ports;
    });
    int refreshes = 0;
    QObject::connect(&panel, &W_ComPort::sgPortsListed, &panel, [&refreshes] { ++refreshes; });

    QElapsedTimer beat;
    qint64 lastBeatNs = 0;
    qint64 longestGapNs = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, &ticker, [&] {
        const qint64 now = beat.nsecsElapsed();
        longestGapNs = std::max(longestGapNs, now - lastBeatNs);
        lastBeatNs = now;
    });

    // Measured from the first refresh on; building and first showing are the
    // start-up figure's business.
    panel.show();
    QEventLoop settle;
    QTimer::singleShot(200, &settle, &QEventLoop::quit);
    settle.exec();
    app.measuring = true;
    beat.start();
    ticker.start();
    QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    app.exec();
    app.measuring = false;

    std::printf("refresh_stall_ms=%.3f\n", app.longestNs / 1e6);
    std::printf("refresh_gap_ms=%.3f\n", std::max<qint64>(0, longestGapNs - 1000000) / 1e6);
    std::printf("refreshes=%d\n", refreshes);
    std::printf("enumeration_ms=%.1f\n", enumerationNs / 1e6);
    return refreshes > 0 ? 0 : 1;
}
