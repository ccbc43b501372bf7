// diz-bench: the configurator, built as app/main.cpp builds it, with
// measuring points. One measurement per run, printed as key=value lines.
//
//   diz-bench startup                   start-up until the window is shown (see ShownProbe)
//   diz-bench read|write PORT SIMLOG    open PORT, then time one READ / WRITE until progress 100;
//                                       counts the bytes that crossed from the simulator's log
//   diz-bench idle PORT SECONDS         open PORT, then CPU time over SECONDS of idling
#include "shownprobe.h"
#include "simlog.h"

#include "app/startup.h"
#include "control/mainwindow.h"
#include "link/exchange.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPushButton>

#include <cstdio>

namespace {

constexpr int SequenceTimeoutMs = 30000;
constexpr int SettleMs = 1000; // lets the READ that follows the opening die away

int fail(const char *what)
{
    std::fprintf(stderr, "diz-bench: %s\n", what);
    return 1;
}

double cpuSeconds()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec / 1e9;
}

long peakRssKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Runs the event loop until `exchange` reports progress 100 or the time is up.
bool waitForSequenceEnd(Exchange *exchange)
{
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, [&loop] { loop.exit(1); });
    QObject::connect(exchange, &Exchange::sgSetProgres, &loop, [&loop](quint8 percent) {
        if (percent == 100)
            loop.exit(0);
    });
    guard.start(SequenceTimeoutMs);
    return loop.exec() == 0;
}

void idleFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Picks `port` in the port row and presses the open button, as a user would;
// the opening reads the modem.
bool openPort(const AppObjects &app, const QString &port)
{
    auto *list = app.window->findChild<QComboBox *>(QStringLiteral("PortName"));
    auto *open = app.window->findChild<QPushButton *>(QStringLiteral("pbOpen"));
    if (!list || !open || list->findText(port) < 0)
        return false;
    list->setCurrentIndex(list->findText(port));
    open->click();
    return waitForSequenceEnd(app.exchange);
}

int runSequence(const AppObjects &app, const QString &port, const QString &simLog, const char *command)
{
    if (!openPort(app, port))
        return fail("the port did not open and read");
    idleFor(SettleMs);

    QFile log(simLog);
    if (!log.open(QIODevice::ReadOnly))
        return fail("cannot read the simulator's log");
    log.seek(log.size());
    auto *button = app.window->findChild<QPushButton *>(QString::fromLatin1(command));
    if (!button)
        return fail("no such command button");

    QElapsedTimer clock;
    clock.start();
    button->click();
    if (!waitForSequenceEnd(app.exchange))
        return fail("the sequence did not reach 100");
    const double ms = clock.nsecsElapsed() / 1e6;
    const long rssKb = peakRssKb();

    printSequence(ms, countTraffic(log.readAll()));
    std::printf("peak_rss_kb=%ld\n", rssKb);
    return 0;
}

int runIdle(const AppObjects &app, const QString &port, int seconds)
{
    if (!openPort(app, port))
        return fail("the port did not open and read");
    idleFor(SettleMs);
    QElapsedTimer wall;
    wall.start();
    const double cpu0 = cpuSeconds();
    idleFor(seconds * 1000);
    const double cpu = cpuSeconds() - cpu0;
    const double wallS = wall.nsecsElapsed() / 1e9;
    std::printf("cpu_ms=%.2f\nwall_ms=%.0f\nidle_pct=%.4f\n", cpu * 1000, wallS * 1000,
                100.0 * cpu / wallS);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    ShownProbe::mark("main");
    QApplication app(argc, argv);
    configureApplication();

    const QStringList args = QCoreApplication::arguments();
    const QString mode = args.value(1);
    if (mode == QLatin1String("startup")) {
        ShownProbe::mark("qapp");
        ShownProbe probe;
        createAppObjects();
        ShownProbe::mark("built");
        return app.exec();
    }
    if ((mode == QLatin1String("read") || mode == QLatin1String("write")) && args.size() == 4) {
        const AppObjects objects = createAppObjects();
        return runSequence(objects, args.at(2), args.at(3), mode == QLatin1String("read") ? "READ" : "WRITE");
    }
    if (mode == QLatin1String("idle") && args.size() == 4 && args.at(3).toInt() > 0) {
        const AppObjects objects = createAppObjects();
        return runIdle(objects, args.at(2), args.at(3).toInt());
    }
    std::fprintf(stderr, "usage: diz-bench startup | read PORT SIMLOG | write PORT SIMLOG | idle PORT SECONDS\n");
    return 2;
}
