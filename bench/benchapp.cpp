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
//   diz-bench snapshot DIR              what the user sees once the window is shown: every widget's
//                                       class, name, place, state, texts and tooltip (DIR/widgets.txt)
//                                       and pictures of the window and of every panel (DIR/*.png), so
//                                       that a change meant to be invisible can be shown to be
#include "shownprobe.h"
#include "simlog.h"

#include "app/startup.h"
#include "control/mainwindow.h"
#include "link/exchange.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QTextStream>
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
constexpr int SnapshotSettleMs = 300;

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

// One line per widget: where it is in the tree, what it is, where it shows,
// its state and everything it says.
QString describe(const QWidget *widget, const QWidget *window)
{
    QStringList path;
    for (const QWidget *w = widget; w && w != window; w = w->parentWidget()) {
        const QWidget *parent = w->parentWidget();
        int index = 0;
        if (parent)
            for (const QObject *sibling : parent->children()) {
                if (sibling == w)
                    break;
                if (sibling->isWidgetType())
                    ++index;
            }
        path.prepend(QStringLiteral("%1#%2'%3'").arg(QLatin1String(w->metaObject()->className())).arg(index).arg(w->objectName()));
    }
    QStringList facts;
    const QRect r(widget->mapTo(window, QPoint(0, 0)), widget->size());
    facts << QStringLiteral("geom=%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    facts << QStringLiteral("visible=%1 enabled=%2").arg(widget->isVisibleTo(window)).arg(widget->isEnabled());
    facts << QStringLiteral("font=%1").arg(widget->font().toString());
    const QPalette pal = widget->palette();
    facts << QStringLiteral("palette=%1/%2/%3/%4/%5")
                 .arg(pal.color(QPalette::Window).name(), pal.color(QPalette::WindowText).name(),
                      pal.color(QPalette::Button).name(), pal.color(QPalette::Disabled, QPalette::WindowText).name())
                 .arg(widget->autoFillBackground());
    facts << QStringLiteral("sizeHint=%1x%2 min=%3x%4 max=%5x%6")
                 .arg(widget->sizeHint().width()).arg(widget->sizeHint().height())
                 .arg(widget->minimumWidth()).arg(widget->minimumHeight())
                 .arg(widget->maximumWidth()).arg(widget->maximumHeight());
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        facts << QStringLiteral("text=\"%1\" buddy=%2").arg(label->text(), label->buddy() ? label->buddy()->objectName() : QString());
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        facts << QStringLiteral("text=\"%1\" checkable=%2 checked=%3").arg(button->text()).arg(button->isCheckable()).arg(button->isChecked());
    if (const auto *group = qobject_cast<const QGroupBox *>(widget))
        facts << QStringLiteral("title=\"%1\"").arg(group->title());
    if (const auto *edit = qobject_cast<const QLineEdit *>(widget))
        facts << QStringLiteral("text=\"%1\"").arg(edit->text());
    if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(widget))
        facts << QStringLiteral("text=\"%1\"").arg(spin->text());
    if (const auto *slider = qobject_cast<const QAbstractSlider *>(widget))
        facts << QStringLiteral("value=%1 range=%2..%3").arg(slider->value()).arg(slider->minimum()).arg(slider->maximum());
    if (const auto *bar = qobject_cast<const QProgressBar *>(widget))
        facts << QStringLiteral("value=%1 text=\"%2\"").arg(bar->value()).arg(bar->text());
    if (const auto *combo = qobject_cast<const QComboBox *>(widget)) {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        facts << QStringLiteral("current=%1 items=\"%2\"").arg(combo->currentIndex()).arg(items.join(QLatin1Char('|')));
    }
    facts << QStringLiteral("tip=\"%1\"").arg(widget->toolTip());
    return path.join(QLatin1Char('/')) + QLatin1Char(' ') + facts.join(QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1String("\\n"));
}

int printSnapshot(const AppObjects &app, const QString &dirName)
{
    QDir dir;
    if (!dir.mkpath(dirName))
        return fail("cannot make the snapshot directory");
    // Shown, painted, and the ports listed.
    idleFor(SnapshotSettleMs);
    QFile list(dirName + QStringLiteral("/widgets.txt"));
    if (!list.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail("cannot write the snapshot");
    // Built as text and written as UTF-8, whatever the locale.
    QString text;
    QTextStream out(&text);
    out << "window " << app.window->size().width() << "x" << app.window->size().height() << " title=\""
        << app.window->windowTitle() << "\"\n";
    for (const QWidget *widget : app.window->findChildren<QWidget *>())
        out << describe(widget, app.window) << "\n";
    // Squeezed to the smallest window the program allows, once more.
    const QSize shown = app.window->size();
    app.window->resize(app.window->minimumSize());
    idleFor(SnapshotSettleMs);
    out << "window " << app.window->size().width() << "x" << app.window->size().height() << "\n";
    for (const QWidget *widget : app.window->findChildren<QWidget *>())
        out << describe(widget, app.window) << "\n";
    out.flush();
    if (list.write(text.toUtf8()) < 0)
        return fail("cannot write the snapshot");
    app.window->grab().save(dirName + QStringLiteral("/window-smallest.png"));
    app.window->resize(shown);
    idleFor(SnapshotSettleMs);
    app.window->grab().save(dirName + QStringLiteral("/window.png"));
    // Every panel whole, the hidden freeze protection panel and what the window scrolls away included.
    for (QWidget *panel : app.window->findChildren<QWidget *>()) {
        const QString name = QLatin1String(panel->metaObject()->className());
        static const QStringList panels = {"W_ComPort", "W_Key", "W_Radio", "W_Rs485", "W_Ident", "W_FreezProtection", "W_Test"};
        if (panels.contains(name))
            panel->grab().save(dirName + QStringLiteral("/%1.png").arg(name));
    }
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
    if (mode == QLatin1String("snapshot") && args.size() == 3)
        return printSnapshot(createAppObjects(), args.at(2));
    std::fprintf(stderr, "usage: diz-bench startup | read PORT SIMLOG | write PORT SIMLOG | idle PORT SECONDS | census"
                         " | snapshot DIR\n");
    return 2;
}
