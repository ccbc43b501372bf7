/*
 * Exercises the serial port panel against ports the test plays. PlayedPorts is handed to the panel
 * as its enumeration callable, which the panel calls on another thread, while the test changes the
 * ports, delays answers and reads counters of calls in flight. Each test builds a panel, waits for
 * its sgPortsListed answer, then checks the combo box's items, the current port, the sgValueChange
 * and sgTextChange reports and what QSettings keeps under "PortName" and "PortSerialNumber".
 * nextScan shortens the panel's refresh timer and waits for an answer from an enumeration begun
 * after the change. init clears settings, resets the played ports and unsets DIZ_EXTRA_PORTS, so
 * no test sees another's state.
 */
#include "support/appundertest.h"
#include "support/clicks.h"
#include "support/lookup.h"
#include "support/testsettings.h"
#include "widgets/w_comport.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QMutex>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <memory>

// The machine's ports as a test plays them. The panel asks for them on its
// own thread while the test changes them, so every access is guarded. An
// enumeration can be made slow, and the calls in progress are counted.
class PlayedPorts
{
public:
    // Ports given by name only, carrying no adapter details.
    void set(const QStringList &names) { setAdapters(PortList::named(names)); }
    // Replaces the whole answer under the mutex, since enumerate copies it on the panel's thread.
    void setAdapters(const PortList::Ports &adapters)
    {
        QMutexLocker lock(&mutex);
        ports = adapters;
    }
    // Every enumeration from now on takes `ms`; with `firstOnly` only the next one.
    void setDelay(int ms, bool firstOnly = false)
    {
        // Both atomics are read without the lock: -1 makes every call slow, 1 only the next one.
        delayMs = ms;
        slowCallsLeft = firstOnly ? 1 : -1;
    }
    // Back to no ports, no delay and zeroed counters; guiThread is left for init to set.
    void reset()
    {
        set({});
        setDelay(0);
        calls = 0;
        mostAtOnce = 0;
        onGuiThread = false;
    }

    // The panel's enumeration: reads the ports as they are when it begins.
    PortList::Ports enumerate()
    {
        // guiThread is set by init; a call on it is flagged, and slowListingKeepsWindowLive
        // requires the flag to stay false.
        if (QThread::currentThread() == guiThread)
            onGuiThread = true;
        ++calls;
        // `running` counts calls in progress; the loop raises mostAtOnce to `now` when larger.
        // compare_exchange_weak reloads `most` on failure, so the loop ends once the stored value
        // is at least `now`: with one call in flight and a second entering, now is 2 and 2 is
        // stored.
        const int now = ++running;
        int most = mostAtOnce;
        while (now > most && !mostAtOnce.compare_exchange_weak(most, now)) {
        }
        PortList::Ports answer;
        {
            QMutexLocker lock(&mutex);
            answer = ports;
        }
        // slowCallsLeft reaches 0 only from 1, after the single slow call; at -1 it is not
        // decremented, so every call sleeps.
        if (delayMs > 0 && slowCallsLeft != 0) {
            if (slowCallsLeft > 0)
                --slowCallsLeft;
            QThread::msleep(ulong(delayMs.load()));
        }
        // Decremented after the sleep, so running == 1 means an enumeration is still inside its
        // delay.
        --running;
        return answer;
    }

    // Set by init to the thread running the slots, which also owns the panels.
    QThread *guiThread = nullptr;
    // calls counts every enumeration begun, running those not yet returned, mostAtOnce the highest
    // running seen, onGuiThread whether any ran on guiThread.
    std::atomic<int> calls{0};
    std::atomic<int> running{0};
    std::atomic<int> mostAtOnce{0};
    std::atomic<bool> onGuiThread{false};

private:
    QMutex mutex;
    // The answer to give, guarded by the mutex.
    PortList::Ports ports;
    std::atomic<int> delayMs{0};
    std::atomic<int> slowCallsLeft{-1};
};

// Notes whether the widget was painted while the port list was still empty.
class PaintWatch : public QObject
{
public:
    // Installs itself as an event filter on the widget; the combo box is watched, not owned.
    PaintWatch(QWidget *widget, QComboBox *list)
        : list(list)
    {
        widget->installEventFilter(this);
    }
    bool paintedEmpty = false;

protected:
    // Returns false so every event, painting included, goes on to the widget; it only notes a
    // Paint that arrives while the list has no item.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && list->count() == 0)
            paintedEmpty = true;
        return false;
    }

private:
    QComboBox *list;
};

// The port panel against a played set of machine ports: the fixture's
// `platform` stands in for the platform's enumeration (asked on the panel's
// own thread), DIZ_EXTRA_PORTS is set for real, and settings go to a
// temporary directory.
class TstComPort : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startup_data();
    void startup();
    void controlsAfterConstruction();
    void platformPortsThenExtraPorts();
    void buttonsReportClick_data();
    void buttonsReportClick();
    void vanishedPortLeavesWithinASecond();
    void closedRefresh_data();
    void closedRefresh();
    void openPortKeepsList();
    void rememberedOnlyWhenReportedOpen();
    void rememberedAdapter_data();
    void rememberedAdapter();
    void replugUnderNewNameIsPreselected();
    void adapterDescribed();
    void slowListingKeepsWindowLive();
    void shownPanelListsOncePainted();
    void extraPortsBeforePlatformAnswers_data();
    void extraPortsBeforePlatformAnswers();
    void refreshesDoNotPileUp();
    void destroyedWhileListing();

private:
    // The panel once the platform's first answer is in its list; null if it never came.
    std::unique_ptr<W_ComPort> makePanel();
    // The panel right after construction and connectControls, without waiting for the platform's
    // answer.
    std::unique_ptr<W_ComPort> makeUnlistedPanel();
    // Lets the refresh timer run (at a short interval) until an enumeration
    // begun after this call has been merged into the list.
    bool nextScan(W_ComPort &panel);
    // The panel's first QTimer child, which controlsAfterConstruction checks is the repeating 1000
    // ms refresh.
    static QTimer *refreshTimer(const W_ComPort &panel);
    static QComboBox *portList(const W_ComPort &panel);
    static QStringList items(const W_ComPort &panel);
    static void setExtraPorts(const QStringList &paths);
    static void remember(const QString &port);
    // "ttyUSB1=A10K3ZQ1": a port and its adapter's serial number (none without '=').
    static PortList::Ports adapters(const QStringList &ports);

    QTemporaryDir settingsDir;
    // Shared by every panel the fixture builds; init resets it before each test.
    PlayedPorts platform;
};

void TstComPort::initTestCase()
{
    QVERIFY(settingsDir.isValid());
    // Test mode keeps standard locations apart from the user's; the check below confirms QSettings
    // writes into the temporary folder before any test clears it.
    QStandardPaths::setTestModeEnabled(true);
    useTestSettings(QStringLiteral("tst_comport"), settingsDir.path());
    QVERIFY(QSettings().fileName().startsWith(settingsDir.path()));
}

void TstComPort::init()
{
    // Each test starts with no remembered port or adapter.
    QSettings().clear();
    platform.reset();
    platform.guiThread = QThread::currentThread();
    // Rows set extra ports only when they need them.
    qunsetenv("DIZ_EXTRA_PORTS");
}

void TstComPort::cleanup()
{
    // Also unset after each test, so a test that failed midway leaves no extra ports behind.
    qunsetenv("DIZ_EXTRA_PORTS");
}

std::unique_ptr<W_ComPort> TstComPort::makeUnlistedPanel()
{
    // No parent; the lambda captures the fixture, so the panel and its enumerations must not
    // outlive it. connectControls wires the buttons and list to the panel's signals.
    auto panel = std::make_unique<W_ComPort>(nullptr, [this] { return platform.enumerate(); });
    panel->connectControls();
    return panel;
}

std::unique_ptr<W_ComPort> TstComPort::makePanel()
{
    auto panel = makeUnlistedPanel();
    // The answer comes back queued, so it cannot have been merged yet.
    QSignalSpy listed(panel.get(), &W_ComPort::sgPortsListed);
    // Null after 5 s without an answer; callers QVERIFY the pointer.
    if (!listed.wait(5000))
        return nullptr;
    return panel;
}

QTimer *TstComPort::refreshTimer(const W_ComPort &panel)
{
    return panel.findChild<QTimer *>();
}

bool TstComPort::nextScan(W_ComPort &panel)
{
    // Without a timer no scan can be forced, and false fails the caller's QVERIFY.
    QTimer *timer = refreshTimer(panel);
    if (!timer)
        return false;
    QSignalSpy listed(&panel, &W_ComPort::sgPortsListed);
    // 5 ms makes the next refresh almost immediate; the interval stays short for the rest of the
    // test.
    timer->setInterval(5);
    // The first answer may come from an enumeration that began before the
    // call; the one after it began later.
    return QTest::qWaitFor([&] { return listed.count() >= 2; }, 5000);
}

QComboBox *TstComPort::portList(const W_ComPort &panel)
{
    // Found by object name "PortName", the same name the panel reports changes under and the
    // settings key tests read.
    return panel.findChild<QComboBox *>(QStringLiteral("PortName"));
}

QStringList TstComPort::items(const W_ComPort &panel)
{
    QStringList texts;
    QComboBox *list = portList(panel);
    // An absent list yields no items rather than a crash.
    for (int i = 0; list && i < list->count(); ++i)
        texts << list->itemText(i);
    return texts;
}

void TstComPort::setExtraPorts(const QStringList &paths)
{
    // Joined with the platform's list separator, ':' on Unix and ';' on Windows: {"/dev/pts/1",
    // "/dev/pts/10"} becomes "/dev/pts/1:/dev/pts/10" on Unix. An empty list sets the variable to
    // an empty value.
    qputenv("DIZ_EXTRA_PORTS", paths.join(QDir::listSeparator()).toLocal8Bit());
}

void TstComPort::remember(const QString &port)
{
    // An empty name stores nothing, so a row with "" has no remembered port at all, settings being
    // cleared in init.
    if (!port.isEmpty())
        QSettings().setValue(QStringLiteral("PortName"), port);
}

PortList::Ports TstComPort::adapters(const QStringList &ports)
{
    PortList::Ports played;
    for (const QString &port : ports) {
        PortList::PortInfo info;
        // "ttyUSB1=A10K3ZQ1" gives name "ttyUSB1" and serial "A10K3ZQ1"; "ttyS0" gives an empty
        // serial and no further details.
        info.name = port.section(QLatin1Char('='), 0, 0);
        info.serialNumber = port.section(QLatin1Char('='), 1);
        if (!info.serialNumber.isEmpty()) {
            // A serial number marks a USB adapter, which gets one fixed description and fixed
            // vendor and product IDs.
            info.description = QStringLiteral("FT232R USB UART");
            info.vendorId = 0x0403;
            info.productId = 0x6001;
        }
        played << info;
    }
    return played;
}

void TstComPort::startup_data()
{
    QTest::addColumn<QString>("remembered");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QString>("extra"); // raw variable text, ':' standing for the list separator
    QTest::addColumn<QStringList>("expectedItems");
    QTest::addColumn<QString>("current");

    const QStringList com13{"COM1", "COM3"};
    QTest::newRow("remembered port preselected") << "COM3" << com13 << "" << com13 << "COM3";
    QTest::newRow("nothing remembered: first port") << "" << com13 << "" << com13 << "COM1";
    QTest::newRow("remembered port absent") << "COM7" << com13 << "" << com13 << "COM1";
    // "COM1" begins the remembered "COM10", so with no exact match it is chosen over "COM3", which
    // is listed first.
    QTest::newRow("port beginning the remembered name")
        << "COM10" << QStringList{"COM3", "COM1"} << "" << QStringList{"COM3", "COM1"} << "COM1";
    // Both "COM1" and "COM10" begin "COM100"; the expectation is the later-listed one, "COM10".
    QTest::newRow("last of the ports beginning the remembered name")
        << "COM100" << QStringList{"COM1", "COM10"} << "" << QStringList{"COM1", "COM10"} << "COM10";
    // An exact match wins over a port whose name begins the remembered one, whether listed before
    // or after it.
    QTest::newRow("exact name before a port beginning it")
        << "ttyX10" << QStringList{"ttyX10", "ttyX1"} << "" << QStringList{"ttyX10", "ttyX1"} << "ttyX10";
    QTest::newRow("exact name after a port beginning it")
        << "ttyX10" << QStringList{"ttyX1", "ttyX10", "ttyX2"} << "" << QStringList{"ttyX1", "ttyX10", "ttyX2"}
        << "ttyX10";
    // The same rule holds for ports from the variable.
    QTest::newRow("exact extra port after one beginning it")
        << "/dev/pts/10" << QStringList{} << "/dev/pts/1:/dev/pts/10" << QStringList{"/dev/pts/1", "/dev/pts/10"}
        << "/dev/pts/10";
    // No port at all: the list is empty and the current name is empty.
    QTest::newRow("no port") << "COM3" << QStringList{} << "" << QStringList{} << "";
    QTest::newRow("extra ports after the platform's")
        << "" << QStringList{"ttyS0"} << "/dev/pts/3:/dev/pts/4"
        << QStringList{"ttyS0", "/dev/pts/3", "/dev/pts/4"} << "ttyS0";
    QTest::newRow("remembered extra port")
        << "/dev/pts/4" << QStringList{"ttyS0"} << "/dev/pts/3:/dev/pts/4"
        << QStringList{"ttyS0", "/dev/pts/3", "/dev/pts/4"} << "/dev/pts/4";
    // Empty entries between separators are skipped.
    QTest::newRow("extra ports only, empty entries skipped")
        << "" << QStringList{} << ":/dev/pts/5::" << QStringList{"/dev/pts/5"} << "/dev/pts/5";
    // A name given by both the platform and the variable appears once, in the platform's place.
    QTest::newRow("port listed twice shown once")
        << "" << QStringList{"COM1"} << "COM1:COM2" << QStringList{"COM1", "COM2"} << "COM1";
}

void TstComPort::startup()
{
    QFETCH(QString, remembered);
    QFETCH(QStringList, present);
    QFETCH(QString, extra);
    QFETCH(QStringList, expectedItems);
    QFETCH(QString, current);

    remember(remembered);
    platform.set(present);
    // With an empty field the variable stays unset, as init left it.
    if (!extra.isEmpty())
        setExtraPorts(extra.split(QLatin1Char(':')));

    auto panel = makePanel();
    QVERIFY(panel);
    QCOMPARE(items(*panel), expectedItems);
    // Both the panel's own answer and the visible combo text must name the preselected port.
    QCOMPARE(panel->currentPortName(), current);
    QCOMPARE(portList(*panel)->currentText(), current);
    QVERIFY(!panel->isConnected());
}

void TstComPort::controlsAfterConstruction()
{
    auto panel = makePanel();
    QVERIFY(panel);
    auto *open = panel->findChild<QPushButton *>(QStringLiteral("pbOpen"));
    QVERIFY(open);
    QCOMPARE(open->text(), QStringLiteral("Connect"));
    QVERIFY(portList(*panel)->isEnabled());

    // Exactly these four captions; only "Configure Remote Device" starts disabled.
    const QStringList captions{"Connect", "Open Settings", "Save Settings", "Configure Remote Device"};
    const QList<QPushButton *> buttons = panel->findChildren<QPushButton *>();
    QCOMPARE(buttons.size(), captions.size());
    for (QPushButton *button : buttons) {
        QVERIFY(captions.contains(button->text()));
        QCOMPARE(button->isEnabled(), button->text() != QLatin1String("Configure Remote Device"));
    }

    // The refresh runs every second, repeating, from construction on.
    auto *timer = panel->findChild<QTimer *>();
    QVERIFY(timer);
    QVERIFY(timer->isActive());
    QVERIFY(!timer->isSingleShot());
    QCOMPARE(timer->interval(), 1000);
}

void TstComPort::platformPortsThenExtraPorts()
{
    const QString extra = settingsDir.filePath(QStringLiteral("no-such-tty"));
    setExtraPorts({extra});
    // The default constructor uses the real platform enumeration; the extra path does not exist
    // and is listed anyway, after the platform's names. The comparison assumes the machine's ports
    // do not change during the test.
    W_ComPort panel;
    QSignalSpy listed(&panel, &W_ComPort::sgPortsListed);
    QVERIFY(listed.wait(5000));
    QCOMPARE(items(panel), W_ComPort::systemPortNames() + QStringList{extra});
}

void TstComPort::buttonsReportClick_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<QString>("reported"); // empty: reports nothing

    // Connect and Disconnect are one button reporting its object name, "pbOpen"; every report
    // carries the value 0.
    QTest::newRow("Connect") << "Connect" << false << "pbOpen";
    QTest::newRow("Disconnect") << "Disconnect" << true << "pbOpen";
    QTest::newRow("Open Settings") << "Open Settings" << false << "Open Settings";
    QTest::newRow("Save Settings") << "Save Settings" << false << "Save Settings";
    // The disabled button reports nothing.
    QTest::newRow("Configure Remote Device") << "Configure Remote Device" << false << "";
}

void TstComPort::buttonsReportClick()
{
    QFETCH(QString, caption);
    QFETCH(bool, connected);
    QFETCH(QString, reported);

    platform.set({"COM1"});
    auto panel = makePanel();
    QVERIFY(panel);
    // Connected, the open button's caption reads "Disconnect", which is how that row finds it.
    panel->setConnected(connected);
    QPushButton *button = withText<QPushButton>(panel.get(), caption);
    QVERIFY(button);

    // qOverload picks the (QString, int) form of the overloaded sgValueChange.
    QSignalSpy values(panel.get(), qOverload<QString, int>(&W_QWidget::sgValueChange));
    panel->show();
    // Real mouse events need the window shown and exposed.
    QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
    // A press taken back (released beside the button) reports nothing.
    if (button->isEnabled()) {
        takenBackPress(button);
        QCOMPARE(values.count(), 0);
    }
    // Reported once the click completes, not on the press.
    QTest::mousePress(button, Qt::LeftButton);
    QCOMPARE(values.count(), 0);
    QTest::mouseRelease(button, Qt::LeftButton);
    if (reported.isEmpty()) {
        QCOMPARE(values.count(), 0);
    } else {
        QCOMPARE(values.count(), 1);
        // Signal arguments arrive as a QVariantList: the reported name, then 0.
        QCOMPARE(values.at(0), (QVariantList{reported, 0}));
    }
}

void TstComPort::vanishedPortLeavesWithinASecond()
{
    // COM3 remembered, so it is current before it vanishes.
    remember("COM3");
    platform.set({"COM1", "COM3"});
    auto panel = makePanel();
    QVERIFY(panel);
    QCOMPARE(panel->currentPortName(), QStringLiteral("COM3"));
    QSignalSpy texts(panel.get(), &W_QWidget::sgTextChange);

    platform.set({"COM1"});
    // The 1500 ms bound allows one 1000 ms refresh plus slack.
    QTRY_COMPARE_WITH_TIMEOUT(items(*panel), QStringList{"COM1"}, 1500);
    QCOMPARE(panel->currentPortName(), QStringLiteral("COM1"));
    QVERIFY(!texts.isEmpty());
    QCOMPARE(texts.last(), (QVariantList{"PortName", "COM1"}));
}

void TstComPort::closedRefresh_data()
{
    QTest::addColumn<QString>("remembered");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("extraBefore");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QStringList>("extraAfter");
    QTest::addColumn<QStringList>("expectedItems");
    QTest::addColumn<QString>("current");

    const QStringList none;
    // COM1 is current as the first port; once gone, the remaining COM3 becomes current.
    QTest::newRow("vanished port removed")
        << "" << QStringList{"COM1", "COM3"} << none << QStringList{"COM3"} << none
        << QStringList{"COM3"} << "COM3";
    // COM1 leaves the platform's answer yet is expected to stay listed and current while COM10,
    // whose name begins with it, is present.
    QTest::newRow("kept while a longer name is present")
        << "" << QStringList{"COM1", "COM10"} << none << QStringList{"COM10"} << none
        << QStringList{"COM1", "COM10"} << "COM1";
    // New ports go to the end; the current one stays.
    QTest::newRow("new port appended, current kept")
        << "" << QStringList{"COM1"} << none << QStringList{"COM1", "COM2"} << none
        << QStringList{"COM1", "COM2"} << "COM1";
    // With COM10 remembered, a newly present COM1, which begins that name, is preferred over the
    // current COM3.
    QTest::newRow("new port beginning the remembered name selected")
        << "COM10" << QStringList{"COM3"} << none << QStringList{"COM3", "COM1"} << none
        << QStringList{"COM3", "COM1"} << "COM1";
    // The exact remembered COM10 stays current when COM1 appears.
    QTest::newRow("port beginning the remembered name does not displace it")
        << "COM10" << QStringList{"COM10", "COM3"} << none << QStringList{"COM10", "COM3", "COM1"} << none
        << QStringList{"COM10", "COM3", "COM1"} << "COM10";
    // COM1 was current through the prefix rule; the exact COM10 appearing takes over.
    QTest::newRow("remembered port replaces one beginning its name")
        << "COM10" << QStringList{"COM1"} << none << QStringList{"COM1", "COM10"} << none
        << QStringList{"COM1", "COM10"} << "COM10";
    // Both arrive in one scan and the exact name wins.
    QTest::newRow("remembered port and one beginning its name in one pass")
        << "ttyX10" << QStringList{"ttyS0"} << none << QStringList{"ttyS0", "ttyX10", "ttyX1"} << none
        << QStringList{"ttyS0", "ttyX10", "ttyX1"} << "ttyX10";
    QTest::newRow("first port into an empty list")
        << "" << none << none << QStringList{"COM4"} << none << QStringList{"COM4"} << "COM4";
    // Removing a path from the variable removes it from the list at the next scan.
    QTest::newRow("extra port dropped from the variable")
        << "" << QStringList{"COM1"} << QStringList{"/dev/pts/7"} << QStringList{"COM1"} << none
        << QStringList{"COM1"} << "COM1";
    // A remembered path added to the variable becomes current once listed.
    QTest::newRow("remembered extra port appears")
        << "/dev/pts/7" << QStringList{"COM1"} << none << QStringList{"COM1"} << QStringList{"/dev/pts/7"}
        << QStringList{"COM1", "/dev/pts/7"} << "/dev/pts/7";
}

void TstComPort::closedRefresh()
{
    QFETCH(QString, remembered);
    QFETCH(QStringList, before);
    QFETCH(QStringList, extraBefore);
    QFETCH(QStringList, after);
    QFETCH(QStringList, extraAfter);
    QFETCH(QStringList, expectedItems);
    QFETCH(QString, current);

    remember(remembered);
    platform.set(before);
    // The variable is set even for empty lists, so each row controls both scans.
    setExtraPorts(extraBefore);
    auto panel = makePanel();
    QVERIFY(panel);
    QSignalSpy texts(panel.get(), &W_QWidget::sgTextChange);
    const QString currentBefore = panel->currentPortName();

    platform.set(after);
    setExtraPorts(extraAfter);
    // Both changes are in place before the scan that must reflect them.
    QVERIFY(nextScan(*panel));
    QCOMPARE(items(*panel), expectedItems);
    QCOMPARE(panel->currentPortName(), current);
    // Every change of the current port is reported; none when it stays.
    if (current == currentBefore)
        QCOMPARE(texts.count(), 0);
    else
        QCOMPARE(texts.last(), (QVariantList{"PortName", current}));
}

void TstComPort::openPortKeepsList()
{
    // COM12 is remembered and current before the port is opened.
    remember("COM12");
    platform.set({"COM3", "COM12"});
    auto panel = makePanel();
    QVERIFY(panel);
    QCOMPARE(panel->currentPortName(), QStringLiteral("COM12"));
    auto *open = panel->findChild<QPushButton *>(QStringLiteral("pbOpen"));

    panel->setConnected(true);
    QVERIFY(panel->isConnected());
    QCOMPARE(open->text(), QStringLiteral("Disconnect"));
    // While connected the list is disabled.
    QVERIFY(!portList(*panel)->isEnabled());

    // COM12 unplugged, COM1 (which begins the remembered name) plugged in.
    QSignalSpy texts(panel.get(), &W_QWidget::sgTextChange);
    platform.set({"COM3", "COM1"});
    // Two scans, each begun after the change, and the open port still stays listed and current
    // with no text change, while COM1 is appended.
    QVERIFY(nextScan(*panel));
    QVERIFY(nextScan(*panel));
    QCOMPARE(items(*panel), (QStringList{"COM3", "COM12", "COM1"}));
    QCOMPARE(panel->currentPortName(), QStringLiteral("COM12"));
    QCOMPARE(texts.count(), 0);

    // Disconnecting re-enables the list; the next scan drops COM12 and the new current port is
    // reported.
    panel->setConnected(false);
    QCOMPARE(open->text(), QStringLiteral("Connect"));
    QVERIFY(portList(*panel)->isEnabled());
    QVERIFY(nextScan(*panel));
    QCOMPARE(items(*panel), (QStringList{"COM3", "COM1"}));
    QVERIFY(!texts.isEmpty());
    QCOMPARE(texts.last(), (QVariantList{"PortName", panel->currentPortName()}));
}

void TstComPort::rememberedOnlyWhenReportedOpen()
{
    platform.set({"COM1", "COM3"});
    auto panel = makePanel();
    QVERIFY(panel);
    QCOMPARE(panel->currentPortName(), QStringLiteral("COM1"));
    QSignalSpy values(panel.get(), qOverload<QString, int>(&W_QWidget::sgValueChange));
    QSignalSpy texts(panel.get(), &W_QWidget::sgTextChange);

    // Key Down moves the selection to COM3 and reports both the index under "PortName" and the
    // text.
    QTest::keyClick(portList(*panel), Qt::Key_Down);
    QCOMPARE(values.count(), 1);
    QCOMPARE(values.at(0), (QVariantList{"PortName", 1}));
    QCOMPARE(texts.count(), 1);
    QCOMPARE(texts.at(0), (QVariantList{"PortName", "COM3"}));

    // Choosing a port stores nothing, and neither does a disconnect report.
    QVERIFY(!QSettings().contains(QStringLiteral("PortName")));
    panel->setConnected(false);
    QVERIFY(!QSettings().contains(QStringLiteral("PortName")));
    // Only a connected report stores the current port.
    panel->setConnected(true);
    QCOMPARE(QSettings().value(QStringLiteral("PortName")).toString(), QStringLiteral("COM3"));

    panel->setConnected(false);
    // Choosing COM1 and reporting a disconnect leaves COM3 stored.
    QTest::keyClick(portList(*panel), Qt::Key_Up);
    QCOMPARE(panel->currentPortName(), QStringLiteral("COM1"));
    panel->setConnected(false);
    QCOMPARE(QSettings().value(QStringLiteral("PortName")).toString(), QStringLiteral("COM3"));

    // The next start comes back to the port that was open.
    panel.reset();
    auto next = makePanel();
    QVERIFY(next);
    QCOMPARE(next->currentPortName(), QStringLiteral("COM3"));
    next.reset();

    // An open reported with no port listed must not forget the remembered one.
    platform.set({});
    auto empty = makePanel();
    QVERIFY(empty);
    empty->setConnected(true);
    // Still COM3, though no port was current.
    QCOMPARE(QSettings().value(QStringLiteral("PortName")).toString(), QStringLiteral("COM3"));
}

void TstComPort::rememberedAdapter_data()
{
    QTest::addColumn<QString>("rememberedName");
    QTest::addColumn<QString>("rememberedSerial");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QString>("current");

    // The remembered serial number finds the adapter under its new name.
    QTest::newRow("the adapter under a new name")
        << "ttyUSB0" << "A10K3ZQ1" << QStringList{"ttyS0", "ttyUSB1=A10K3ZQ1"} << "ttyUSB1";
    // The serial outranks the exact remembered name, now held by another adapter.
    QTest::newRow("the adapter before another one under its old name")
        << "ttyUSB0" << "A10K3ZQ1" << QStringList{"ttyUSB0=B77", "ttyUSB1=A10K3ZQ1"} << "ttyUSB1";
    // The serial also outranks a port whose name begins the remembered one.
    QTest::newRow("the adapter before a port beginning the name")
        << "COM10" << "A10K3ZQ1" << QStringList{"COM1", "COM4=A10K3ZQ1", "COM7"} << "COM4";
    // Without the adapter, the exact name is chosen.
    QTest::newRow("adapter absent: the name")
        << "ttyUSB0" << "A10K3ZQ1" << QStringList{"ttyUSB1=B77", "ttyUSB0=C55"} << "ttyUSB0";
    // Without the adapter or the exact name, a port beginning the name.
    QTest::newRow("adapter absent: a port beginning the name")
        << "COM10" << "A10K3ZQ1" << QStringList{"COM3", "COM1=B77"} << "COM1";
    // No serial remembered: the name decides, though another port carries an adapter.
    QTest::newRow("no adapter remembered")
        << "ttyUSB0" << "" << QStringList{"ttyUSB1=A10K3ZQ1", "ttyUSB0=B77"} << "ttyUSB0";
}

void TstComPort::rememberedAdapter()
{
    QFETCH(QString, rememberedName);
    QFETCH(QString, rememberedSerial);
    QFETCH(QStringList, present);
    QFETCH(QString, current);

    remember(rememberedName);
    if (!rememberedSerial.isEmpty())
        QSettings().setValue(QStringLiteral("PortSerialNumber"), rememberedSerial);
    platform.setAdapters(adapters(present));
    auto panel = makePanel();
    QVERIFY(panel);
    // The list shows the names, as ever.
    QCOMPARE(items(*panel), PortList::names(adapters(present)));
    QCOMPARE(panel->currentPortName(), current);
}

void TstComPort::replugUnderNewNameIsPreselected()
{
    platform.setAdapters(adapters({"ttyS0", "ttyUSB0=A10K3ZQ1", "ttyUSB1=B77"}));
    auto panel = makePanel();
    QVERIFY(panel);
    // Reporting ttyUSB0 open stores its adapter's serial number; the disconnect that follows keeps
    // it.
    QVERIFY(chooseItem(portList(*panel), QStringLiteral("ttyUSB0")));
    panel->setConnected(true);
    panel->setConnected(false);
    QCOMPARE(QSettings().value(QStringLiteral("PortSerialNumber")).toString(), QStringLiteral("A10K3ZQ1"));

    // Pulled: it leaves the list, and another port is current.
    platform.setAdapters(adapters({"ttyS0", "ttyUSB1=B77"}));
    QVERIFY(nextScan(*panel));
    QCOMPARE(items(*panel), (QStringList{"ttyS0", "ttyUSB1"}));
    QVERIFY(panel->currentPortName() != QLatin1String("ttyUSB0"));

    // Plugged in again after another adapter took its old name.
    platform.setAdapters(adapters({"ttyS0", "ttyUSB1=B77", "ttyUSB0=C55", "ttyUSB2=A10K3ZQ1"}));
    // The serial number picks ttyUSB2 although ttyUSB0, the remembered name, is back under another
    // adapter; the summary label shows description and serial number.
    QVERIFY(nextScan(*panel));
    QCOMPARE(items(*panel), (QStringList{"ttyS0", "ttyUSB1", "ttyUSB0", "ttyUSB2"}));
    QCOMPARE(panel->currentPortName(), QStringLiteral("ttyUSB2"));
    QCOMPARE(panel->findChild<QLabel *>(QStringLiteral("portSummary"))->text(),
             QStringLiteral("FT232R USB UART \u00b7 A10K3ZQ1"));

    // Opened under its new name, it is remembered under that name too.
    panel->setConnected(true);
    // Opening stores the new name as well.
    QCOMPARE(QSettings().value(QStringLiteral("PortName")).toString(), QStringLiteral("ttyUSB2"));
}

void TstComPort::adapterDescribed()
{
    PortList::PortInfo ftdi;
    ftdi.name = QStringLiteral("ttyUSB0");
    ftdi.description = QStringLiteral("FT232R USB UART");
    ftdi.manufacturer = QStringLiteral("FTDI");
    ftdi.serialNumber = QStringLiteral("A10K3ZQ1");
    ftdi.vendorId = 0x0403;
    ftdi.productId = 0x6001;
    // The described adapter comes first, so it is item 0 and ttyS0 item 1.
    platform.setAdapters({ftdi, adapters({"ttyS0"}).first()});
    QSettings().setValue(QStringLiteral("PortSerialNumber"), QStringLiteral("A10K3ZQ1"));
    auto panel = makePanel();
    QVERIFY(panel);
    QComboBox *list = portList(*panel);
    auto *summary = panel->findChild<QLabel *>(QStringLiteral("portSummary"));
    QVERIFY(summary);

    QCOMPARE(list->itemText(0), QStringLiteral("ttyUSB0"));
    // The tooltip lists name, description, maker, the vendor and product IDs as four hex digits
    // each, then the serial number, one per line.
    QCOMPARE(list->itemData(0, Qt::ToolTipRole).toString(),
             QStringLiteral("ttyUSB0\nFT232R USB UART\nMade by FTDI\nUSB vendor:product 0403:6001\n"
                            "Serial number A10K3ZQ1"));
    QCOMPARE(panel->currentPortName(), QStringLiteral("ttyUSB0"));
    QCOMPARE(summary->text(), QStringLiteral("FT232R USB UART \u00b7 A10K3ZQ1"));
    // A described port shows the summary label.
    QVERIFY(!summary->isHidden());

    // A port the system says nothing of: its name alone, and no summary.
    QVERIFY(chooseItem(list, QStringLiteral("ttyS0")));
    QCOMPARE(list->itemData(1, Qt::ToolTipRole).toString(),
             QStringLiteral("ttyS0\nThe system says nothing more of this port."));
    QCOMPARE(summary->text(), QString());
    QVERIFY(summary->isHidden());
    // Opened, it is remembered by its name alone: no adapter's number stays behind.
    panel->setConnected(true);
    QCOMPARE(QSettings().value(QStringLiteral("PortName")).toString(), QStringLiteral("ttyS0"));
    // Storing a port with no serial number removes the stored one.
    QVERIFY(!QSettings().contains(QStringLiteral("PortSerialNumber")));
}

void TstComPort::slowListingKeepsWindowLive()
{
    remember("COM3");
    platform.set({"COM1", "COM3"});
    // Only the first enumeration takes 2 s.
    platform.setDelay(2000, true);

    QElapsedTimer clock;
    clock.start();
    auto panel = makeUnlistedPanel();
    PaintWatch paints(panel.get(), portList(*panel));
    QSignalSpy listed(panel.get(), &W_ComPort::sgPortsListed);
    panel->show();
    // Construction and show must not wait on the enumeration.
    const qint64 shownMs = clock.elapsed();
    QVERIFY2(shownMs < 1000, qPrintable(QStringLiteral("built and shown in %1 ms").arg(shownMs)));
    // Nothing is listed while the platform is being asked.
    QVERIFY(items(*panel).isEmpty());

    // A 10 ms timer stands for everything else the window does meanwhile.
    QElapsedTimer beat;
    qint64 lastBeat = 0;
    qint64 longestGap = 0;
    int beats = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(10);
    // Records the longest gap between ticks; a blocked event loop shows as one long gap.
    connect(&ticker, &QTimer::timeout, this, [&] {
        const qint64 now = beat.elapsed();
        longestGap = std::max(longestGap, now - lastBeat);
        lastBeat = now;
        ++beats;
    });
    beat.start();
    ticker.start();
    QVERIFY(listed.wait(10000));
    ticker.stop();
    const qint64 listedMs = clock.elapsed();
    qInfo("shown after %lld ms, list after %lld ms; %d beats of 10 ms meanwhile, longest gap %lld ms", shownMs,
          listedMs, beats, longestGap);

    QVERIFY(paints.paintedEmpty);
    // A listing on the GUI thread would stall it for the whole 2 s; the bound
    // leaves room for a machine busy with other tests.
    QVERIFY2(longestGap < 500, qPrintable(QStringLiteral("the event loop stalled for %1 ms").arg(longestGap)));
    // 2 s at 10 ms would give about 200 ticks; 20 is a loose floor showing the loop ran
    // throughout.
    QVERIFY(beats >= 20);
    // At least the 2 s delay, so the slow enumeration is what was awaited.
    QVERIFY(listedMs >= 2000);
    QCOMPARE(items(*panel), (QStringList{"COM1", "COM3"}));
    QCOMPARE(panel->currentPortName(), QStringLiteral("COM3"));
    // The enumeration ran on another thread.
    QVERIFY(!platform.onGuiThread);
}

void TstComPort::extraPortsBeforePlatformAnswers_data()
{
    QTest::addColumn<QString>("remembered");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<QString>("currentBefore");
    QTest::addColumn<QString>("userAction"); // "pick NAME", "open" or empty, while the platform is asked
    QTest::addColumn<QStringList>("expectedItems");
    QTest::addColumn<QString>("current");

    const QStringList pts3{"/dev/pts/3"};
    // The extra port is listed and current at once; when the platform answers, with nothing
    // remembered its first port takes over.
    QTest::newRow("nothing remembered: the platform's first port")
        << "" << QStringList{"ttyS0", "ttyS1"} << pts3 << "/dev/pts/3" << ""
        << QStringList{"ttyS0", "ttyS1", "/dev/pts/3"} << "ttyS0";
    QTest::newRow("remembered extra port kept")
        << "/dev/pts/3" << QStringList{"ttyS0"} << pts3 << "/dev/pts/3" << ""
        << QStringList{"ttyS0", "/dev/pts/3"} << "/dev/pts/3";
    // The remembered platform port replaces the extra one once the answer comes.
    QTest::newRow("remembered platform port")
        << "ttyS1" << QStringList{"ttyS0", "ttyS1"} << pts3 << "/dev/pts/3" << ""
        << QStringList{"ttyS0", "ttyS1", "/dev/pts/3"} << "ttyS1";
    // Before the answer the extra "ttyX1", which begins "ttyX10", is current; the exact name takes
    // over after.
    QTest::newRow("exact platform name over an extra port beginning it")
        << "ttyX10" << QStringList{"ttyX10"} << QStringList{"ttyX1"} << "ttyX1" << ""
        << QStringList{"ttyX10", "ttyX1"} << "ttyX10";
    // A port the user chose while waiting stays current.
    QTest::newRow("user's pick kept")
        << "" << QStringList{"ttyS0"} << QStringList{"/dev/pts/3", "/dev/pts/4"} << "/dev/pts/3"
        << "pick /dev/pts/4" << QStringList{"ttyS0", "/dev/pts/3", "/dev/pts/4"} << "/dev/pts/4";
    // Once opened, the extra port stays current though the remembered ttyS0 arrives.
    QTest::newRow("opened port kept")
        << "ttyS0" << QStringList{"ttyS0"} << pts3 << "/dev/pts/3" << "open"
        << QStringList{"ttyS0", "/dev/pts/3"} << "/dev/pts/3";
    QTest::newRow("no platform port") << "" << QStringList{} << pts3 << "/dev/pts/3" << "" << pts3 << "/dev/pts/3";
}

void TstComPort::extraPortsBeforePlatformAnswers()
{
    QFETCH(QString, remembered);
    QFETCH(QStringList, present);
    QFETCH(QStringList, extra);
    QFETCH(QString, currentBefore);
    QFETCH(QString, userAction);
    QFETCH(QStringList, expectedItems);
    QFETCH(QString, current);

    remember(remembered);
    platform.set(present);
    // The first answer takes 300 ms, the window in which the user acts.
    platform.setDelay(300, true);
    setExtraPorts(extra);

    auto panel = makeUnlistedPanel();
    QSignalSpy listed(panel.get(), &W_ComPort::sgPortsListed);
    QSignalSpy texts(panel.get(), &W_QWidget::sgTextChange);
    // Offered at once, before the platform has said anything.
    QCOMPARE(items(*panel), extra);
    QCOMPARE(panel->currentPortName(), currentBefore);

    if (userAction.startsWith(QLatin1String("pick "))) {
        // Skips "pick ", five characters.
        const QString wanted = userAction.mid(5);
        QComboBox *list = portList(*panel);
        // Bounded by the item count, so a missing name cannot loop forever.
        for (int i = 0; i < list->count() && list->currentText() != wanted; ++i)
            QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(panel->currentPortName(), wanted);
    } else if (userAction == QLatin1String("open")) {
        panel->setConnected(true);
    }

    QVERIFY(listed.wait(5000));
    QCOMPARE(items(*panel), expectedItems);
    QCOMPARE(panel->currentPortName(), current);
    // Rows where the current port never changes may report nothing; otherwise the last report
    // names the final port.
    if (!texts.isEmpty())
        QCOMPARE(texts.last(), (QVariantList{"PortName", current}));
}

void TstComPort::refreshesDoNotPileUp()
{
    platform.set({"COM1"});
    // Every enumeration takes 200 ms.
    platform.setDelay(200);
    auto panel = makePanel();
    QVERIFY(panel);
    QSignalSpy listed(panel.get(), &W_ComPort::sgPortsListed);

    // Refreshes asked for far faster than the platform answers.
    QTimer *timer = refreshTimer(*panel);
    // About 200 refreshes are asked in the next second, each far sooner than one enumeration
    // answers.
    timer->setInterval(5);
    QTest::qWait(1000);
    // Waits until an enumeration is inside its delay, having copied the old ports.
    QVERIFY(QTest::qWaitFor([&] { return platform.running == 1; }, 2000));
    // A port plugged in while an enumeration that has not seen it runs: the
    // refreshes asked for meanwhile must still bring it in.
    platform.set({"COM1", "COM2"});
    // Refreshes keep being asked while that enumeration runs.
    QTest::qWait(20);
    timer->stop();
    // COM2 can come only from an enumeration begun after the change.
    QTRY_COMPARE_WITH_TIMEOUT(items(*panel), (QStringList{"COM1", "COM2"}), 3000);

    // Nothing left queued: once the last enumeration asked for has ended, all is quiet.
    QTest::qWait(500);
    const int answers = listed.count();
    // 600 ms is longer than one 200 ms enumeration, so any left queued would answer in time.
    QVERIFY(!listed.wait(600));
    qInfo("%d enumerations for about %d refreshes asked, at most %d at once, %d answers", platform.calls.load(),
          1000 / 5, platform.mostAtOnce.load(), answers);
    // No two enumerations at once, at most 15 calls for about 200 refreshes asked, and at least 4
    // answers over the run.
    QCOMPARE(platform.mostAtOnce.load(), 1);
    QVERIFY(platform.calls <= 15);
    QVERIFY(answers >= 4);
}

void TstComPort::shownPanelListsOncePainted()
{
    platform.set({"COM1"});
    auto panel = makeUnlistedPanel();
    PaintWatch paints(panel.get(), portList(*panel));
    QSignalSpy listed(panel.get(), &W_ComPort::sgPortsListed);
    panel->show();
    // Showing and laying out start no enumeration: until the window is
    // painted the CPU is the start-up's. The GUI thread sleeps, so nothing
    // is painted meanwhile, while a listing thread that had been asked
    // would have begun.
    QCoreApplication::sendPostedEvents();
    QThread::msleep(100);
    // No enumeration was asked during showing and layout.
    QCOMPARE(platform.calls.load(), 0);
    QVERIFY(listed.wait(5000));
    // The window painted with an empty list before the first answer.
    QVERIFY(paints.paintedEmpty);
    QCOMPARE(items(*panel), QStringList{"COM1"});
}

void TstComPort::destroyedWhileListing()
{
    platform.set({"COM1"});
    // Each enumeration takes 500 ms.
    platform.setDelay(500);
    auto panel = makeUnlistedPanel();
    panel->show();
    refreshTimer(*panel)->setInterval(5);
    // Waits until one is inside its delay.
    QVERIFY(QTest::qWaitFor([&] { return platform.running == 1; }, 2000));
    // Refreshes pile onto the enumeration in flight.
    QTest::qWait(50);

    panel.reset();
    // Nothing of the panel's outlives it: the enumeration it began has ended
    // and none follows, so a source's captures may go with the panel's owner.
    QCOMPARE(platform.running.load(), 0);
    const int calls = platform.calls;
    QTest::qWait(700);
    // No enumeration started after destruction.
    QCOMPARE(platform.calls.load(), calls);
}

QTEST_MAIN(TstComPort)
#include "tst_comport.moc"
