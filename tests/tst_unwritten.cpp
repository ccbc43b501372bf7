// What the window holds that the modem does not is seen, can be taken back
// and is not lost unasked: the marked controls, the status bar's count, the
// title's marker, undo and redo, and the question on closing.

#include "control/mainwindow.h"
#include "model/configfields.h"
#include "model/configmodel.h"
#include "model/settingsfile.h"
#include "support/appundertest.h"
#include "support/simprocess.h"
#include "support/testsettings.h"
#include "support/windowtitle.h"
#include "support/workdir.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenuBar>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int QuickSequenceMs = 15000;
constexpr int SlowSequenceMs = 30000;
const QString Verified = QStringLiteral("WRITE complete \u2014 verified");
const QString Wait = QStringLiteral("Not changed: wait until the running READ or WRITE has ended");

QAction *entry(const QWidget *window, const QString &prefix)
{
    for (QAction *action : window->findChildren<QAction *>())
        if (action->text().startsWith(prefix))
            return action;
    return nullptr;
}

QAction *undoEntry(const QWidget *window)
{
    return entry(window, QStringLiteral("&Undo"));
}

QAction *redoEntry(const QWidget *window)
{
    return entry(window, QStringLiteral("&Redo"));
}

// The names of the controls framed as not written, once each.
QSet<QString> markedNames(const QWidget *window)
{
    QSet<QString> names;
    for (const QWidget *widget : window->findChildren<QWidget *>()) {
        if (!widget->property("unwritten").toBool())
            continue;
        const auto *group = qobject_cast<const QGroupBox *>(widget);
        names << (widget->objectName().isEmpty() && group ? group->title() : widget->objectName());
    }
    return names;
}

QLabel *unwrittenLabel(const QWidget *window)
{
    return window->findChild<QLabel *>(QStringLiteral("unwritten"));
}

// What the status bar says of changes not written: empty when it says nothing.
QString unwrittenText(const QWidget *window)
{
    QLabel *label = unwrittenLabel(window);
    return label && label->isVisibleTo(window) ? label->text() : QString();
}

QString outcomeText(const QWidget *window)
{
    return window->findChild<QLabel *>(QStringLiteral("status"))->text();
}

void report(MainWindow *window, const QString &name, int value)
{
    QVERIFY(QMetaObject::invokeMethod(window, "slValueChange", Q_ARG(QString, name), Q_ARG(int, value)));
}

// One step of a row: "<control>=<value>" reports an edit, "DEFAULT" presses
// DEFAULT, "save" and "open" save and open the row's settings file.
void act(MainWindow *window, const QString &step)
{
    if (step == QLatin1String("DEFAULT"))
        report(window, step, 0);
    else if (step == QLatin1String("save"))
        report(window, QStringLiteral("Save Settings"), 0);
    else if (step == QLatin1String("open"))
        report(window, QStringLiteral("Open Settings"), 0);
    else
        report(window, step.section(QLatin1Char('='), 0, 0), step.section(QLatin1Char('='), 1).toInt());
}

// The question closing asks, answered by the test; it counts how often it was asked.
struct CloseAnswer {
    QMessageBox::StandardButton answer = QMessageBox::Cancel;
    int asked = 0;
    QMessageBox::StandardButtons offered;
    QString details;

    MainWindow::CloseQuestion question()
    {
        return [this](QWidget *, const QString &, const QString &changes, QMessageBox::StandardButtons buttons) {
            ++asked;
            offered = buttons;
            details = changes;
            return answer;
        };
    }
};

} // namespace

class TstUnwritten : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void changesMarkedUntilAVerifiedWrite();
    void undoAfterWriteShowsTheChangeUnwritten();
    void readStartsANewHistory();
    void undoRefusedWhileWriteRuns();
    void undoAndRedoGiveBackExactImages_data();
    void undoAndRedoGiveBackExactImages();
    void closingAsksOnlyWhenChangesWouldBeLost_data();
    void closingAsksOnlyWhenChangesWouldBeLost();
    void closingAfterAFailedWriteAsks();
    void modemReportOutsideAReadIsNoChange();
    void editMenuAndShortcuts();

private:
    QTemporaryDir settingsDir;
};

void TstUnwritten::initTestCase()
{
    useTestSettings(QStringLiteral("TstUnwritten"), settingsDir.path());
    QLoggingCategory::setFilterRules(QStringLiteral("diz.*.debug=false"));
    QVERIFY2(QFileInfo(SimProcess::program()).isExecutable(), qPrintable(SimProcess::program()));
}

// An edit marks what it changed and counts it in the user's words; a
// verified WRITE makes it what the modem holds, and the marks go.
void TstUnwritten::changesMarkedUntilAVerifiedWrite()
{
    TempWorkDir workDir;
    SimProcess sim({});
    QVERIFY2(sim.isRunning(), qPrintable(sim.errorText()));
    AppUnderTest app(sim.devicePath());
    MainWindow *window = app.window();
    QVERIFY(app.connectAndRead(sim.devicePath(), QuickSequenceMs));
    QCOMPARE(app.model(), sim.state());
    QCOMPARE(markedNames(window), QSet<QString>());
    QCOMPARE(unwrittenText(window), QString());
    QVERIFY(!window->isWindowModified());
    const QString connected = outcomeText(window);

    // Chosen in the list as a user does.
    auto *parity = app.control<QComboBox>(QStringLiteral("Parity"));
    QVERIFY(chooseItem(parity, parity->itemText(2)));
    QVERIFY(app.model() != sim.state());
    QCOMPARE(markedNames(window), QSet<QString>{QStringLiteral("Parity")});
    QCOMPARE(unwrittenText(window), QStringLiteral("1 change not written"));
    QCOMPARE(unwrittenLabel(window)->toolTip(), fieldDifferences(window->baseline(), *app.objects().model).join('\n'));
    QVERIFY(window->isWindowModified());
    QVERIFY(shownTitle(window).endsWith(QLatin1Char('*')));
    QCOMPARE(outcomeText(window), connected); // said beside the outcome, not over it

    // A speed derives the timeout, the frame size and the radio figures: each is marked.
    report(window, QStringLiteral("Serial Data Rate"), 2);
    const QSet<QString> marked = markedNames(window);
    for (const char *name : {"Parity", "Serial Data Rate", "Serial Timeout"})
        QVERIFY2(marked.contains(QLatin1String(name)), name);
    QVERIFY(!marked.contains(QStringLiteral("Stop bit")));
    const QStringList changes = window->unwrittenChanges();
    QVERIFY(changes.size() >= 3);
    QCOMPARE(unwrittenText(window), QStringLiteral("%1 changes not written").arg(changes.size()));

    QVERIFY(app.runSequence(QStringLiteral("WRITE"), QuickSequenceMs));
    QCOMPARE(app.statusText(), Verified);
    QCOMPARE(sim.state(), app.model());
    QCOMPARE(markedNames(window), QSet<QString>());
    QCOMPARE(unwrittenText(window), QString());
    QVERIFY(!window->isWindowModified());
    QCOMPARE(shownTitle(window).endsWith(QLatin1Char('*')), false);
}

// Taking an edit back after WRITE changes the panels, not the modem, and
// shows the change as not written; making it again matches the modem.
void TstUnwritten::undoAfterWriteShowsTheChangeUnwritten()
{
    TempWorkDir workDir;
    SimProcess sim({});
    QVERIFY2(sim.isRunning(), qPrintable(sim.errorText()));
    AppUnderTest app(sim.devicePath());
    MainWindow *window = app.window();
    QVERIFY(app.connectAndRead(sim.devicePath(), QuickSequenceMs));
    const QByteArray read = app.model();
    report(window, QStringLiteral("Stop bit"), 1);
    const QByteArray edited = app.model();
    QVERIFY(edited != read);
    QVERIFY(app.runSequence(QStringLiteral("WRITE"), QuickSequenceMs));
    QCOMPARE(sim.state(), edited);
    const int requests = sim.requestCount(QByteArray());

    undoEntry(window)->trigger();
    QCOMPARE(app.model(), read);
    QCOMPARE(sim.state(), edited);
    QCOMPARE(sim.requestCount(QByteArray()), requests); // nothing went to the modem
    QCOMPARE(markedNames(window), QSet<QString>{QStringLiteral("Stop bit")});
    QCOMPARE(unwrittenText(window), QStringLiteral("1 change not written"));
    QVERIFY(window->isWindowModified());

    redoEntry(window)->trigger();
    QCOMPARE(app.model(), edited);
    QCOMPARE(markedNames(window), QSet<QString>());
    QCOMPARE(unwrittenText(window), QString());
}

// A READ taken over is what the modem holds: what came before it cannot be
// taken back into the panels over it.
void TstUnwritten::readStartsANewHistory()
{
    TempWorkDir workDir;
    SimProcess sim({});
    QVERIFY2(sim.isRunning(), qPrintable(sim.errorText()));
    AppUnderTest app(sim.devicePath());
    MainWindow *window = app.window();
    report(window, QStringLiteral("Parity"), 1);
    QVERIFY(undoEntry(window)->isEnabled());
    QVERIFY(app.connectAndRead(sim.devicePath(), QuickSequenceMs));
    QCOMPARE(app.model(), sim.state());
    QVERIFY(!undoEntry(window)->isEnabled());
    undoEntry(window)->trigger();
    QCOMPARE(app.model(), sim.state());
    QCOMPARE(markedNames(window), QSet<QString>());
}

// While WRITE runs, what it sends was taken when it began: a step back now
// would show what the modem does not get, and is refused like an edit.
void TstUnwritten::undoRefusedWhileWriteRuns()
{
    TempWorkDir workDir;
    SimProcess sim({QStringLiteral("--latency"), QStringLiteral("150")});
    QVERIFY2(sim.isRunning(), qPrintable(sim.errorText()));
    AppUnderTest app(sim.devicePath());
    MainWindow *window = app.window();
    QVERIFY(app.connectAndRead(sim.devicePath(), SlowSequenceMs));
    const QByteArray read = app.model();
    report(window, QStringLiteral("Parity"), 2);
    const QByteArray edited = app.model();

    app.press(QStringLiteral("WRITE"));
    QVERIFY(app.objects().exchange->isSequenceRunning());
    undoEntry(window)->trigger();
    QCOMPARE(app.model(), edited);
    QCOMPARE(app.statusText(), Wait);
    QVERIFY(app.waitForSequence(SlowSequenceMs));
    QCOMPARE(app.statusText(), Verified);
    QCOMPARE(sim.state(), edited);

    undoEntry(window)->trigger();
    QCOMPARE(app.model(), read);
}

void TstUnwritten::undoAndRedoGiveBackExactImages_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("edits") << QStringList{"Parity=2", "Stop bit=1", "Frame size=40"};
    QTest::newRow("an edit with what it derives") << QStringList{"Serial Data Rate=2", "Radio Data Rate=1", "Parity=1"};
    QTest::newRow("DEFAULT is one step") << QStringList{"Serial Data Rate=6", "Power=3", "DEFAULT", "Frame size=30"};
    QTest::newRow("an opened file is one step")
        << QStringList{"Serial Data Rate=3", "save", "Radio Data Rate=2", "Parity=2", "open", "Stop bit=1"};
}

// Every step taken back gives the configuration before it byte for byte,
// every step made again the one after it; a new edit drops what was undone.
void TstUnwritten::undoAndRedoGiveBackExactImages()
{
    QFETCH(QStringList, steps);
    TempWorkDir workDir;
    ConfigModel model;
    MainWindow window(&model);
    const QString file = workDir.filePath(QStringLiteral("step.diz"));
    window.setFileNamePrompt([file](QWidget *, bool) { return file; });
    window.startWithDefaults();

    QByteArrayList images{model.image()};
    for (const QString &step : steps) {
        act(&window, step);
        if (step != QLatin1String("save")) {
            QVERIFY2(model.image() != images.last(), qPrintable(step));
            images << model.image();
        }
    }
    for (int i = images.size() - 2; i >= 0; --i) {
        undoEntry(&window)->trigger();
        QCOMPARE(model.image().toHex(' '), images.at(i).toHex(' '));
    }
    QVERIFY(!undoEntry(&window)->isEnabled());
    for (int i = 1; i < images.size(); ++i) {
        redoEntry(&window)->trigger();
        QCOMPARE(model.image().toHex(' '), images.at(i).toHex(' '));
    }
    QVERIFY(!redoEntry(&window)->isEnabled());

    undoEntry(&window)->trigger();
    act(&window, QStringLiteral("Test address=77"));
    QVERIFY(!redoEntry(&window)->isEnabled());
    undoEntry(&window)->trigger();
    QCOMPARE(model.image().toHex(' '), images.at(images.size() - 2).toHex(' '));
}

void TstUnwritten::closingAsksOnlyWhenChangesWouldBeLost_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("saveOffered");
    const int cancel = QMessageBox::Cancel, discard = QMessageBox::Discard, save = QMessageBox::Save;
    QTest::newRow("nothing changed") << QStringList{} << cancel << false << true << false;
    QTest::newRow("edit, Cancel") << QStringList{"Parity=2"} << cancel << true << false << false;
    QTest::newRow("edit, Discard") << QStringList{"Parity=2"} << discard << true << true << false;
    QTest::newRow("edit taken back") << QStringList{"Parity=2", "undo"} << cancel << false << true << false;
    QTest::newRow("edit saved") << QStringList{"Parity=2", "save"} << cancel << false << true << false;
    QTest::newRow("edit after saving, Save") << QStringList{"Parity=2", "save", "Stop bit=1"} << save << true << true
                                              << true;
    QTest::newRow("file opened, edit, Cancel") << QStringList{"save", "open", "Frame size=30"} << cancel << true
                                                << false << true;
}

void TstUnwritten::closingAsksOnlyWhenChangesWouldBeLost()
{
    QFETCH(QStringList, steps);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, closed);
    QFETCH(bool, saveOffered);
    TempWorkDir workDir;
    ConfigModel model;
    MainWindow window(&model);
    const QString file = workDir.filePath(QStringLiteral("kept.diz"));
    window.setFileNamePrompt([file](QWidget *, bool) { return file; });
    CloseAnswer question;
    question.answer = QMessageBox::StandardButton(answer);
    window.setCloseQuestion(question.question());
    window.startWithDefaults();
    window.show();
    for (const QString &step : steps) {
        if (step == QLatin1String("undo"))
            undoEntry(&window)->trigger();
        else
            act(&window, step);
    }
    QCOMPARE(window.isWindowModified(), asked);

    QCOMPARE(window.close(), closed);
    QCOMPARE(window.isVisible(), !closed);
    QCOMPARE(question.asked, asked ? 1 : 0);
    if (!asked)
        return;
    QCOMPARE(question.offered.testFlag(QMessageBox::Save), saveOffered);
    QCOMPARE(question.details, window.unwrittenChanges().join('\n'));
    QVERIFY(!question.details.isEmpty());
    if (answer == QMessageBox::Save)
        QCOMPARE(readFile(file), std::optional<QByteArray>(model.image()));
}

// Asked to close while WRITE runs, the window waits; when the WRITE ends
// unverified the changes are still not written, and closing asks first.
void TstUnwritten::closingAfterAFailedWriteAsks()
{
    TempWorkDir workDir;
    SimProcess sim({QStringLiteral("--latency"), QStringLiteral("150"), QStringLiteral("--hangup-after"),
                    QString::number(readSequence().size() + 6)});
    QVERIFY2(sim.isRunning(), qPrintable(sim.errorText()));
    AppUnderTest app(sim.devicePath());
    MainWindow *window = app.window();
    CloseAnswer question;
    window->setCloseQuestion(question.question());
    QVERIFY(app.connectAndRead(sim.devicePath(), SlowSequenceMs));
    report(window, QStringLiteral("Parity"), 2);
    app.press(QStringLiteral("WRITE"));
    QVERIFY(!window->close());
    QCOMPARE(question.asked, 0);
    QVERIFY(app.waitForSequenceEnd(SlowSequenceMs));
    QTRY_COMPARE_WITH_TIMEOUT(question.asked, 1, SlowSequenceMs);
    QVERIFY(window->isVisible()); // Cancel
    QCOMPARE(markedNames(window), QSet<QString>{QStringLiteral("Parity")});
}

// The Edit menu stands between File and Modem, and the shortcuts window lists its keys.
void TstUnwritten::editMenuAndShortcuts()
{
    TempWorkDir workDir;
    ConfigModel model;
    MainWindow window(&model);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QStringList menus;
    for (QAction *action : window.menuBar()->actions())
        menus << action->text();
    QCOMPARE(menus, (QStringList{"&File", "&Edit", "&Modem", "&Help"}));
    QVERIFY(!undoEntry(&window)->isEnabled());
    report(&window, QStringLiteral("Parity"), 2);
    QVERIFY(undoEntry(&window)->isEnabled());
    QVERIFY(undoEntry(&window)->text().startsWith(QStringLiteral("&Undo parity")));
    const QStringList lines = window.shortcutsText().split('\n');
    QVERIFY(lines.contains(QStringLiteral("Ctrl+Z\t") + undoEntry(&window)->text().remove('&')));
    QVERIFY(lines.contains(QStringLiteral("Ctrl+Shift+Z\tRedo")));

    QTest::keySequence(&window, QKeySequence(Qt::CTRL | Qt::Key_Z));
    QCOMPARE(model.parity(), ConfigModel().parity());
    QTest::keySequence(&window, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    QCOMPARE(int(model.parity()), 2);
}

// A block the modem reports outside a READ is what the modem holds: shown,
// it is no change of the user's, while the user's own edit stays one.
void TstUnwritten::modemReportOutsideAReadIsNoChange()
{
    TempWorkDir workDir;
    ConfigModel model;
    MainWindow window(&model);
    window.startWithDefaults();
    report(&window, QStringLiteral("Stop bit"), 1);
    ConfigModel modem;
    modem.setImage(model.image());
    modem.setParity(2);
    modem.setStopBit(0);
    window.slSetSettings(TypeParser::ReadSettings, {modem.settingsBlock()});
    QCOMPARE(int(model.parity()), 2);
    QCOMPARE(int(model.stopBit()), 0);
    QCOMPARE(markedNames(&window), QSet<QString>());
    QCOMPARE(window.unwrittenChanges(), QStringList());
    QVERIFY(!window.isWindowModified());

    report(&window, QStringLiteral("Stop bit"), 1);
    QCOMPARE(markedNames(&window), QSet<QString>{QStringLiteral("Stop bit")});
}

QTEST_MAIN(TstUnwritten)
#include "tst_unwritten.moc"
