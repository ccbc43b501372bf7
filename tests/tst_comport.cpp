#include "support/clicks.h"
#include "support/lookup.h"
#include "support/testsettings.h"
#include "widgets/w_comport.h"

#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

// The port panel against a played set of machine ports: the fixture's
// `platform` list stands in for the platform's enumeration, DIZ_EXTRA_PORTS
// is set for real, and settings go to a temporary directory.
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

private:
    std::unique_ptr<W_ComPort> makePanel();
    // Lets the refresh timer run once more (at a short interval).
    bool nextScan(W_ComPort &panel);
    static QComboBox *portList(const W_ComPort &panel);
    static QStringList items(const W_ComPort &panel);
    static void setExtraPorts(const QStringList &paths);
    static void remember(const QString &port);

    QTemporaryDir settingsDir;
    QStringList platform;
    int scans = 0;
};

void TstComPort::initTestCase()
{
    QVERIFY(settingsDir.isValid());
    QStandardPaths::setTestModeEnabled(true);
    useTestSettings(QStringLiteral("tst_comport"), settingsDir.path());
    QVERIFY(QSettings().fileName().startsWith(settingsDir.path()));
}

void TstComPort::init()
{
    QSettings().clear();
    platform.clear();
    scans = 0;
    qunsetenv("DIZ_EXTRA_PORTS");
}

void TstComPort::cleanup()
{
    qunsetenv("DIZ_EXTRA_PORTS");
}

std::unique_ptr<W_ComPort> TstComPort::makePanel()
{
    auto panel = std::make_unique<W_ComPort>(nullptr, [this] {
        ++scans;
        return platform;
    });
    panel->connectControls();
    return panel;
}

bool TstComPort::nextScan(W_ComPort &panel)
{
    auto *timer = panel.findChild<QTimer *>();
    if (!timer)
        return false;
    timer->setInterval(5);
    const int before = scans;
    return QTest::qWaitFor([&] { return scans > before; }, 2000);
}

QComboBox *TstComPort::portList(const W_ComPort &panel)
{
    return panel.findChild<QComboBox *>(QStringLiteral("PortName"));
}

QStringList TstComPort::items(const W_ComPort &panel)
{
    QStringList texts;
    QComboBox *list = portList(panel);
    for (int i = 0; list && i < list->count(); ++i)
        texts << list->itemText(i);
    return texts;
}

void TstComPort::setExtraPorts(const QStringList &paths)
{
    qputenv("DIZ_EXTRA_PORTS", paths.join(QDir::listSeparator()).toLocal8Bit());
}

void TstComPort::remember(const QString &port)
{
    if (!port.isEmpty())
        QSettings().setValue(QStringLiteral("PortName"), port);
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
    QTest::newRow("port beginning the remembered name")
        << "COM10" << QStringList{"COM3", "COM1"} << "" << QStringList{"COM3", "COM1"} << "COM1";
    QTest::newRow("last of the ports beginning the remembered name")
        << "COM100" << QStringList{"COM1", "COM10"} << "" << QStringList{"COM1", "COM10"} << "COM10";
    QTest::newRow("exact name before a port beginning it")
        << "ttyX10" << QStringList{"ttyX10", "ttyX1"} << "" << QStringList{"ttyX10", "ttyX1"} << "ttyX10";
    QTest::newRow("exact name after a port beginning it")
        << "ttyX10" << QStringList{"ttyX1", "ttyX10", "ttyX2"} << "" << QStringList{"ttyX1", "ttyX10", "ttyX2"}
        << "ttyX10";
    QTest::newRow("exact extra port after one beginning it")
        << "/dev/pts/10" << QStringList{} << "/dev/pts/1:/dev/pts/10" << QStringList{"/dev/pts/1", "/dev/pts/10"}
        << "/dev/pts/10";
    QTest::newRow("no port") << "COM3" << QStringList{} << "" << QStringList{} << "";
    QTest::newRow("extra ports after the platform's")
        << "" << QStringList{"ttyS0"} << "/dev/pts/3:/dev/pts/4"
        << QStringList{"ttyS0", "/dev/pts/3", "/dev/pts/4"} << "ttyS0";
    QTest::newRow("remembered extra port")
        << "/dev/pts/4" << QStringList{"ttyS0"} << "/dev/pts/3:/dev/pts/4"
        << QStringList{"ttyS0", "/dev/pts/3", "/dev/pts/4"} << "/dev/pts/4";
    QTest::newRow("extra ports only, empty entries skipped")
        << "" << QStringList{} << ":/dev/pts/5::" << QStringList{"/dev/pts/5"} << "/dev/pts/5";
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
    platform = present;
    if (!extra.isEmpty())
        setExtraPorts(extra.split(QLatin1Char(':')));

    auto panel = makePanel();
    QCOMPARE(items(*panel), expectedItems);
    QCOMPARE(panel->currentPortName(), current);
    QCOMPARE(portList(*panel)->currentText(), current);
    QVERIFY(!panel->isConnected());
}

void TstComPort::controlsAfterConstruction()
{
    auto panel = makePanel();
    auto *open = panel->findChild<QPushButton *>(QStringLiteral("pbOpen"));
    QVERIFY(open);
    QCOMPARE(open->text(), QStringLiteral("Connect"));
    QVERIFY(portList(*panel)->isEnabled());

    const QStringList captions{"Connect", "Open Settings", "Save Settings", "Configure Remote Device"};
    const QList<QPushButton *> buttons = panel->findChildren<QPushButton *>();
    QCOMPARE(buttons.size(), captions.size());
    for (QPushButton *button : buttons) {
        QVERIFY(captions.contains(button->text()));
        QCOMPARE(button->isEnabled(), button->text() != QLatin1String("Configure Remote Device"));
    }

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
    W_ComPort panel;
    QCOMPARE(items(panel), W_ComPort::systemPortNames() + QStringList{extra});
}

void TstComPort::buttonsReportClick_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<QString>("reported"); // empty: reports nothing

    QTest::newRow("Connect") << "Connect" << false << "pbOpen";
    QTest::newRow("Disconnect") << "Disconnect" << true << "pbOpen";
    QTest::newRow("Open Settings") << "Open Settings" << false << "Open Settings";
    QTest::newRow("Save Settings") << "Save Settings" << false << "Save Settings";
    QTest::newRow("Configure Remote Device") << "Configure Remote Device" << false << "";
}

void TstComPort::buttonsReportClick()
{
    QFETCH(QString, caption);
    QFETCH(bool, connected);
    QFETCH(QString, reported);

    platform = QStringList{"COM1"};
    auto panel = makePanel();
    panel->setConnected(connected);
    QPushButton *button = withText<QPushButton>(panel.get(), caption);
    QVERIFY(button);

    QSignalSpy values(panel.get(), qOverload<QString, int>(&W_QWidget::sgValueChange));
    panel->show();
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
        QCOMPARE(values.at(0), (QVariantList{reported, 0}));
    }
}

void TstComPort::vanishedPortLeavesWithinASecond()
{
    remember("COM3");
    platform = QStringList{"COM1", "COM3"};
    auto panel = makePanel();
    QCOMPARE(panel->currentPortName(), QStringLiteral("COM3"));
    QSignalSpy texts(panel.get(), &W_QWidget::sgTextChange);

    platform = QStringList{"COM1"};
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
    QTest::newRow("vanished port removed")
        << "" << QStringList{"COM1", "COM3"} << none << QStringList{"COM3"} << none
        << QStringList{"COM3"} << "COM3";
    QTest::newRow("kept while a longer name is present")
        << "" << QStringList{"COM1", "COM10"} << none << QStringList{"COM10"} << none
        << QStringList{"COM1", "COM10"} << "COM1";
    QTest::newRow("new port appended, current kept")
        << "" << QStringList{"COM1"} << none << QStringList{"COM1", "COM2"} << none
        << QStringList{"COM1", "COM2"} << "COM1";
    QTest::newRow("new port beginning the remembered name selected")
        << "COM10" << QStringList{"COM3"} << none << QStringList{"COM3", "COM1"} << none
        << QStringList{"COM3", "COM1"} << "COM1";
    QTest::newRow("port beginning the remembered name does not displace it")
        << "COM10" << QStringList{"COM10", "COM3"} << none << QStringList{"COM10", "COM3", "COM1"} << none
        << QStringList{"COM10", "COM3", "COM1"} << "COM10";
    QTest::newRow("remembered port replaces one beginning its name")
        << "COM10" << QStringList{"COM1"} << none << QStringList{"COM1", "COM10"} << none
        << QStringList{"COM1", "COM10"} << "COM10";
    QTest::newRow("remembered port and one beginning its name in one pass")
        << "ttyX10" << QStringList{"ttyS0"} << none << QStringList{"ttyS0", "ttyX10", "ttyX1"} << none
        << QStringList{"ttyS0", "ttyX10", "ttyX1"} << "ttyX10";
    QTest::newRow("first port into an empty list")
        << "" << none << none << QStringList{"COM4"} << none << QStringList{"COM4"} << "COM4";
    QTest::newRow("extra port dropped from the variable")
        << "" << QStringList{"COM1"} << QStringList{"/dev/pts/7"} << QStringList{"COM1"} << none
        << QStringList{"COM1"} << "COM1";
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
    platform = before;
    setExtraPorts(extraBefore);
    auto panel = makePanel();
    QSignalSpy texts(panel.get(), &W_QWidget::sgTextChange);
    const QString currentBefore = panel->currentPortName();

    platform = after;
    setExtraPorts(extraAfter);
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
    remember("COM12");
    platform = QStringList{"COM3", "COM12"};
    auto panel = makePanel();
    QCOMPARE(panel->currentPortName(), QStringLiteral("COM12"));
    auto *open = panel->findChild<QPushButton *>(QStringLiteral("pbOpen"));

    panel->setConnected(true);
    QVERIFY(panel->isConnected());
    QCOMPARE(open->text(), QStringLiteral("Disconnect"));
    QVERIFY(!portList(*panel)->isEnabled());

    // COM12 unplugged, COM1 (which begins the remembered name) plugged in.
    QSignalSpy texts(panel.get(), &W_QWidget::sgTextChange);
    platform = QStringList{"COM3", "COM1"};
    QVERIFY(nextScan(*panel));
    QVERIFY(nextScan(*panel));
    QCOMPARE(items(*panel), (QStringList{"COM3", "COM12", "COM1"}));
    QCOMPARE(panel->currentPortName(), QStringLiteral("COM12"));
    QCOMPARE(texts.count(), 0);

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
    platform = QStringList{"COM1", "COM3"};
    auto panel = makePanel();
    QCOMPARE(panel->currentPortName(), QStringLiteral("COM1"));
    QSignalSpy values(panel.get(), qOverload<QString, int>(&W_QWidget::sgValueChange));
    QSignalSpy texts(panel.get(), &W_QWidget::sgTextChange);

    QTest::keyClick(portList(*panel), Qt::Key_Down);
    QCOMPARE(values.count(), 1);
    QCOMPARE(values.at(0), (QVariantList{"PortName", 1}));
    QCOMPARE(texts.count(), 1);
    QCOMPARE(texts.at(0), (QVariantList{"PortName", "COM3"}));

    QVERIFY(!QSettings().contains(QStringLiteral("PortName")));
    panel->setConnected(false);
    QVERIFY(!QSettings().contains(QStringLiteral("PortName")));
    panel->setConnected(true);
    QCOMPARE(QSettings().value(QStringLiteral("PortName")).toString(), QStringLiteral("COM3"));

    panel->setConnected(false);
    QTest::keyClick(portList(*panel), Qt::Key_Up);
    QCOMPARE(panel->currentPortName(), QStringLiteral("COM1"));
    panel->setConnected(false);
    QCOMPARE(QSettings().value(QStringLiteral("PortName")).toString(), QStringLiteral("COM3"));

    // The next start comes back to the port that was open.
    panel.reset();
    QCOMPARE(makePanel()->currentPortName(), QStringLiteral("COM3"));

    // An open reported with no port listed must not forget the remembered one.
    platform.clear();
    auto empty = makePanel();
    empty->setConnected(true);
    QCOMPARE(QSettings().value(QStringLiteral("PortName")).toString(), QStringLiteral("COM3"));
}

QTEST_MAIN(TstComPort)
#include "tst_comport.moc"
