// diz-bench: the configurator, built as app/main.cpp builds it, with
// measuring points. One measurement per run, printed as key=value lines.
//
//   diz-bench startup                   start-up until the window is shown (see ShownProbe)
//   diz-bench read|write PORT SIMLOG    open PORT, then time one READ / WRITE until progress 100;
//                                       counts the bytes that crossed from the simulator's log
//   diz-bench idle PORT SECONDS         open PORT, then CPU time over SECONDS of idling
//   diz-bench census                    the window's widgets as "<Qt class>=<count>" lines
//                                       ("QLabel/empty" for labels without text),
//                                       for bench-stock to build the same set from stock widgets
#include "shownprobe.h"
#include "simlog.h"

#include "app/startup.h"
#include "control/mainwindow.h"
#include "link/exchange.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QScrollBar>
#include <QSerialPortInfo>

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
// With `clock`, *atEndMs gets its reading at the moment progress 100 is
// reported, before the window applies the last reply's values.
bool waitForSequenceEnd(Exchange *exchange, const QElapsedTimer *clock = nullptr, double *atEndMs = nullptr)
{
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, [&loop] { loop.exit(1); });
    QObject::connect(exchange, &Exchange::sgSetProgres, &loop, [&loop, clock, atEndMs](quint8 percent) {
        if (percent != 100)
            return;
        if (clock && atEndMs)
            *atEndMs = clock->nsecsElapsed() / 1e6;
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
    double ms = 0;
    if (!waitForSequenceEnd(app.exchange, &clock, &ms))
        return fail("the sequence did not reach 100");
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

// The nearest class of Qt's own in the widget's ancestry.
const char *stockClass(const QWidget *widget)
{
    const QMetaObject *meta = widget->metaObject();
    while (meta->superClass() && !(meta->className()[0] == 'Q' && meta->className()[1] != '_'))
        meta = meta->superClass();
    return meta->className();
}

// Parts that Qt's composite widgets make for themselves (a spin box's edit, a
// combo box's popup, a scroll area's bars) come with their owner; counting
// them again would build them twice.
bool madeByQt(const QWidget *widget, const QWidget *window)
{
    if (qobject_cast<const QScrollBar *>(widget) || qobject_cast<const QAbstractScrollArea *>(widget->parentWidget()))
        return true;
    for (const QWidget *up = widget->parentWidget(); up && up != window; up = up->parentWidget())
        if (qobject_cast<const QAbstractSpinBox *>(up) || qobject_cast<const QComboBox *>(up))
            return true;
    return false;
}

int printCensus(const AppObjects &app)
{
    QMap<QByteArray, int> counts;
    for (const QWidget *widget : app.window->findChildren<QWidget *>()) {
        if (madeByQt(widget, app.window))
            continue;
        // The result cells' labels show no text, and text is most of a label's cost.
        const auto *label = qobject_cast<const QLabel *>(widget);
        ++counts[label && label->text().isEmpty() ? QByteArray("QLabel/empty") : QByteArray(stockClass(widget))];
    }
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        std::printf("%s=%d\n", it.key().constData(), it.value());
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
        const int rc = app.exec();
        // The port panel enumerates the ports on a thread of its own, so the
        // start-up does not include it; what one enumeration costs here,
        // measured after the window is shown.
        QElapsedTimer scan;
        scan.start();
        QSerialPortInfo::availablePorts();
        std::printf("port_scan_ms=%.2f\n", scan.nsecsElapsed() / 1e6);
        return rc;
    }
    if ((mode == QLatin1String("read") || mode == QLatin1String("write")) && args.size() == 4) {
        const AppObjects objects = createAppObjects();
        return runSequence(objects, args.at(2), args.at(3), mode == QLatin1String("read") ? "READ" : "WRITE");
    }
    if (mode == QLatin1String("idle") && args.size() == 4 && args.at(3).toInt() > 0) {
        const AppObjects objects = createAppObjects();
        return runIdle(objects, args.at(2), args.at(3).toInt());
    }
    if (mode == QLatin1String("census"))
        return printCensus(createAppObjects());
    std::fprintf(stderr, "usage: diz-bench startup | read PORT SIMLOG | write PORT SIMLOG | idle PORT SECONDS | census\n");
    return 2;
}
