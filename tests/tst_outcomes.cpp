// Every outcome is said in the status bar, in words, and a failure never
// reads as success: run against the simulator program and a scripted modem.

#include "control/mainwindow.h"
#include "link/exchange.h"
#include "link/requestcatalogue.h"
#include "link/writereadback.h"
#include "model/configmodel.h"
#include "support/appundertest.h"
#include "support/bytes.h"
#include "support/configmode.h"
#include "support/fakemodem.h"
#include "support/simprocess.h"
#include "support/storingmodem.h"
#include "support/testsettings.h"
#include "support/workdir.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLoggingCategory>
#include <QProgressBar>
#include <QRegularExpression>
#include <QPushButton>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Limit in milliseconds for a whole connect, READ or WRITE against a simulator or scripted modem
// that answers at once; the wait helpers fail the check once it has passed.
constexpr int QuickSequenceMs = 15000;
// A modem that takes its time over every reply: a WRITE lasts seconds.
const QStringList SlowModem = {"--latency", "150"};
// Twice the quick limit, used wherever the modem runs with SlowModem's latency, because each reply
// arrives late and a full WRITE then takes seconds.
constexpr int SlowSequenceMs = 30000;
// The exact status line of a WRITE whose read-back matched, with an em dash;
// closingWaitsForTheWrite and disconnectWaitsForTheWrite compare the status bar against it.
const QString Verified = QStringLiteral("WRITE complete \u2014 verified");

// A status message counts as a warning when the label named "status" carries a style sheet that
// mentions a colour. It returns false when the label is absent, so a missing label never reads as
// a warning.
bool isWarning(const AppUnderTest &app)
{
    // The label is looked up by object name on each call, so the check reflects the style at the
    // moment it runs.
    auto *label = app.window()->findChild<QLabel *>(QStringLiteral("status"));
    return label && label->styleSheet().contains(QLatin1String("color"));
}

// Returns the whole file, or an empty array when it cannot be opened. A missing file and an empty
// file therefore look the same to the comparisons that use this.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only when the file opened for writing and every byte was written. A short write counts as a
// failure, so a QVERIFY around this catches a partly written test file.
bool putFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The status line's history: its tooltip, after the details of the outcome in view.
QString statusHistory(const AppUnderTest &app)
{
    // Assumes the status label exists and dereferences it without a check.
    const QString tip = app.window()->findChild<QLabel *>(QStringLiteral("status"))->toolTip();
    // When the tooltip opens with a bullet, it holds a list of details, then a blank line, then
    // the history. section(…, 1) keeps everything from the second block to the end. Without a
    // bullet the whole tooltip is history.
    return tip.startsWith(QStringLiteral("\u2022 ")) ? tip.section(QStringLiteral("\n\n"), 1) : tip;
}

// Returns the first action in the window whose text matches exactly, including any '&' mnemonic,
// so callers pass "&Quit" rather than "Quit". Returns nullptr when none matches, and callers
// QVERIFY the result.
QAction *menuAction(const AppUnderTest &app, const QString &text)
{
    // findChildren searches recursively, so actions owned by menus under the window are found as
    // well.
    for (QAction *action : app.window()->findChildren<QAction *>())
        if (action->text() == text)
            return action;
    return nullptr;
}

// Connected to the simulator, its configuration read, and parity changed so
// that WRITE has something to change; returns the configuration WRITE sends.
QByteArray connectAndEdit(AppUnderTest &app, const SimProcess &sim, int timeoutMs)
{
    // Returns an empty array on a failed connect or a connect sequence that did not finish in
    // time. Callers test isEmpty to tell failure from success.
    if (!app.connectTo(sim.devicePath()) || !app.waitForSequence(timeoutMs))
        return QByteArray();
    // Calls the window's slot by name, as a user edit would. Its result is not checked here, so a
    // renamed slot would show up later, as a WRITE with nothing changed.
    QMetaObject::invokeMethod(app.window(), "slValueChange", Q_ARG(QString, QStringLiteral("Parity")), Q_ARG(int, 2));
    // The model is taken after the edit, so the bytes returned are the ones the WRITE is expected
    // to store.
    return app.model();
}

} // namespace

// Each private slot is one test. Qt Test runs the slots in declaration order and runs a slot once
// per row of its _data function. Every test builds its own simulator, modem and application, so no
// connection carries over from one test to the next.
class TstOutcomes : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before every test: it points settings at a temporary directory and fails the whole
    // run early when the simulator program cannot be executed.
    void initTestCase();

    void connectReadWriteSaySo();
    void silentModemFoundInSeconds();
    void cancelledReadLeavesConfigurationMode_data();
    void cancelledReadLeavesConfigurationMode();
    void busyPortSaysSo();
    void missingPortSaysSo();
    void modemStoringSomethingElse();
    void longMismatchShownWhole();
    void commandsExplainThemselves_data();
    void commandsExplainThemselves();
    void modemGoneDuringWrite();
    void firmwareAddressesAreNotDifferences();
    void lostReadBackIsNotVerified();
    void hangUpAfterEveryWriteIsNotVerified_data();
    void hangUpAfterEveryWriteIsNotVerified();
    void closingWaitsForTheWrite_data();
    void closingWaitsForTheWrite();
    void disconnectWaitsForTheWrite();
    void warningOutlivesLaterMessages();
    void refusedFilesChangeNothing_data();
    void refusedFilesChangeNothing();
    void shortFileSaysWhatItLoaded();
    void longFileSaysWhatItIgnored();
    void savesSayWhereOrWhyNot();
    void traceNamesEveryExchange();

private:
    // Holds the settings written during the run, so the user's own settings are never read or
    // changed.
    QTemporaryDir settingsDir;
    // Shared by all tests for the files they create; it lives as long as the test object, so a
    // name such as "refused.diz" is simply overwritten by the next row that uses it.
    QTemporaryDir files;
};

void TstOutcomes::initTestCase()
{
    // Must come before any AppUnderTest is built, so that every window reads and writes settings
    // under this directory.
    useTestSettings(QStringLiteral("TstOutcomes"), settingsDir.path());
    // Turns off debug output for every logging category under "diz.", which keeps the test log
    // down to the checks and the qInfo timings.
    QLoggingCategory::setFilterRules(QStringLiteral("diz.*.debug=false"));
    // The failure message is the program path, which shows where the simulator was looked for.
    QVERIFY2(QFileInfo(SimProcess::program()).isExecutable(), qPrintable(SimProcess::program()));
}

void TstOutcomes::connectReadWriteSaySo()
{
    TempWorkDir workDir;
    // "--no-pace" and the given firmware and hardware strings make the connect message
    // predictable. The expected text below shows the hardware string as the application formats
    // it, not as it was passed.
    SimProcess sim({"--no-pace", "--firmware", "3.1.7", "--hardware", "DIZ-50868-485"});
    // Shows the simulator's own error text when it failed to start, rather than a bare failed
    // check.
    QVERIFY2(sim.isRunning(), qPrintable(sim.errorText()));
    // The application is built with the device path, then asked to connect to it explicitly.
    AppUnderTest app(sim.devicePath());
    QVERIFY(app.connectTo(sim.devicePath()));
    QVERIFY(app.waitForSequence(QuickSequenceMs));
    // The connect sequence ends with a message naming the port and the firmware and hardware the
    // modem reported.
    QCOMPARE(app.statusText(), QStringLiteral("Connected to %1 \u2014 firmware 3.1.7, hardware Diz-50868-485 [ZAVU_v5]")
                                   .arg(sim.devicePath()));
    // A plain success must not carry the warning colour.
    QVERIFY(!isWarning(app));

    // runSequence presses the named button and waits; READ must get all 14 of its replies.
    QVERIFY(app.runSequence(QStringLiteral("READ"), QuickSequenceMs));
    QCOMPARE(app.statusText(), QStringLiteral("READ complete (14 of 14 replies)"));
    QVERIFY(app.runSequence(QStringLiteral("WRITE"), QuickSequenceMs));
    QCOMPARE(app.statusText(), QStringLiteral("WRITE complete \u2014 verified"));
    // Compares as spaced hex, so a failure prints the simulator's stored bytes and the model side
    // by side in readable form.
    QCOMPARE(sim.state().toHex(' '), app.model().toHex(' '));

    // The same button toggles between Connect and Disconnect; here it disconnects.
    app.press(QStringLiteral("pbOpen"));
    QVERIFY(app.statusText().startsWith(QStringLiteral("Disconnected from")));
    // The tooltip keeps the last few outcomes, newest first.
    const QString history = app.window()->findChild<QLabel *>(QStringLiteral("status"))->toolTip();
    // Newest first means the disconnection comes before the WRITE outcome in the tooltip text.
    QVERIFY(history.indexOf(QStringLiteral("Disconnected")) < history.indexOf(QStringLiteral("WRITE complete")));
    QVERIFY(history.contains(QStringLiteral("READ complete")));
}

void TstOutcomes::silentModemFoundInSeconds()
{
    TempWorkDir workDir;
    // "--silent" gives a simulator that keeps the line open but never replies.
    SimProcess sim({"--silent"});
    QVERIFY2(sim.isRunning(), qPrintable(sim.errorText()));
    AppUnderTest app(sim.devicePath());
    // Kept so the end of the test can show that a failed connect took nothing into the model.
    const QByteArray before = app.model();
    // Times the whole connect, from the first try to the final message.
    QElapsedTimer clock;
    clock.start();
    QVERIFY(app.connectTo(sim.devicePath()));
    // What it waits for is said from the start, and each try again.
    const QString connecting = QStringLiteral("Connecting to %1 \u2014 waiting for the modem (try %2 of 2)\u2026");
    // Right after connecting the first try is shown, and it is not a warning, because nothing has
    // failed yet.
    QCOMPARE(app.statusText(), connecting.arg(sim.devicePath()).arg(1));
    QVERIFY(!isWarning(app));
    // The second try must be announced within 10 s. The two tries together must then end in under
    // 7 s, measured from the clock start.
    QTRY_COMPARE_WITH_TIMEOUT(app.statusText(), connecting.arg(sim.devicePath()).arg(2), 10000);
    // Waits for the sequence to end at all, whatever its outcome.
    QVERIFY(app.waitForSequenceEnd(10000));
    const qint64 ms = clock.elapsed();
    qInfo("silent modem reported after %lld ms", ms);
    // The bound on how long a user waits before being told the modem is silent.
    QVERIFY(ms < 7000);
    // The final message names the port and the request that went unanswered, and tells the user
    // what to check.
    QCOMPARE(app.statusText(),
             QStringLiteral("The modem on %1 does not answer (no reply to the request to enter configuration mode). "
                            "Check power, the cable and the port, then press READ.")
                 .arg(sim.devicePath()));
    QVERIFY(isWarning(app));
    // Nothing of the READ after its first request was sent, only one request
    // to leave configuration mode; the port stays open for another READ.
    QTRY_COMPARE_WITH_TIMEOUT(sim.requestCount(QByteArray()), 3, 2000);
    // Two requests to enter configuration mode, one per try.
    QCOMPARE(sim.requestCount(hex("00 01")), 2);
    QByteArray lastRequest;
    for (const SimProcess::LogEntry &entry : sim.log())
        lastRequest = entry.direction == ">>" ? entry.bytes : lastRequest;
    // The last thing sent is the request to leave configuration mode, even though the modem never
    // entered it.
    QCOMPARE(lastRequest.toHex(' '), hex("00 00").toHex(' '));
    // The port is still open, so the button offers to disconnect. READ stays available for another
    // try, and WRITE stays off, since nothing has been read.
    QCOMPARE(app.button(QStringLiteral("pbOpen"))->text(), QStringLiteral("Disconnect"));
    QVERIFY(app.button(QStringLiteral("READ"))->isEnabled());
    QVERIFY(!app.button(QStringLiteral("WRITE"))->isEnabled());
    // Progress never reaches 100 on a failed connect.
    QVERIFY(app.progress()->value() < 100);
    // The model is byte-for-byte what it was before connecting.
    QCOMPARE(app.model(), before);
}

void TstOutcomes::cancelledReadLeavesConfigurationMode_data()
{
    // One column: true cancels with the Disconnect button, false with the Esc key.
    QTest::addColumn<bool>("disconnect"); // else Esc
    QTest::newRow("Esc") << false;
    QTest::newRow("Disconnect") << true;
}

void TstOutcomes::cancelledReadLeavesConfigurationMode()
{
    QFETCH(bool, disconnect);
    TempWorkDir workDir;
    // A 300 ms latency per reply keeps the READ running long enough for the status text to be
    // caught mid-sequence and the READ to be cancelled there.
    SimProcess sim({"--no-pace", "--latency", "300"});
    QVERIFY2(sim.isRunning(), qPrintable(sim.errorText()));
    AppUnderTest app(sim.devicePath());
    // The window must be active before the Esc key click, or the key would not reach it.
    app.window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(app.window()));
    const QByteArray before = app.model();
    QVERIFY(app.connectTo(sim.devicePath()));
    // Once the modem has entered configuration mode, the READ is said request by request.
    QTRY_COMPARE_WITH_TIMEOUT(app.statusText(),
                              QStringLiteral("Connecting to %1 \u2014 sending the request for its radio module's "
                                             "version\u2026")
                                  .arg(sim.devicePath()),
                              10000);
    if (disconnect)
        app.press(QStringLiteral("pbOpen"));
    else
        QTest::keyClick(app.window(), Qt::Key_Escape);

    // Whichever way it was cancelled, no sequence is left running and the model is untouched.
    QVERIFY(!app.objects().exchange->isSequenceRunning());
    QCOMPARE(app.model(), before);
    // A cancel asked for by the user is not shown as a warning.
    QVERIFY(!isWarning(app));
    // The modem is told to leave configuration mode, even with the port closing.
    QTRY_COMPARE_WITH_TIMEOUT(lastRequest(sim).toHex(' '), hex("00 00").toHex(' '), 10000);
    QVERIFY(outOfConfigurationMode(sim));
    // No request with hex 10 went out, so the READ was stopped before reaching it.
    QCOMPARE(sim.requestCount(hex("10")), 0);
    if (disconnect) {
        // The disconnect message says which port was closed and that the interrupted READ left the
        // model as it was.
        QCOMPARE(app.statusText(), QStringLiteral("Disconnected from %1; the READ under way was stopped and nothing "
                                                  "was taken over")
                                       .arg(sim.devicePath()));
        QCOMPARE(app.button(QStringLiteral("pbOpen"))->text(), QStringLiteral("Connect"));
        QVERIFY(app.button(QStringLiteral("pbOpen"))->isEnabled());
        // The Esc checks below need an open port, so the Disconnect row ends here.
        return;
    }
    // Esc only stops the READ; the port stays open, and READ can be pressed again.
    QCOMPARE(app.statusText(),
             QStringLiteral("READ stopped: nothing was taken over, the window shows what it showed before"));
    QCOMPARE(app.button(QStringLiteral("pbOpen"))->text(), QStringLiteral("Disconnect"));
    QVERIFY(app.button(QStringLiteral("READ"))->isEnabled());
    // The replies still on their way are read and dropped; then a READ runs whole.
    const auto count = [&sim](const char *direction) {
        const QList<SimProcess::LogEntry> log = sim.log();
        return std::count_if(log.cbegin(), log.cend(),
                             [direction](const SimProcess::LogEntry &e) { return e.direction == direction; });
    };
    // Waits until every request that was sent has its reply logged. Only then are there no late
    // replies left that could be taken for answers to the new READ.
    QTRY_COMPARE_WITH_TIMEOUT(count("<<"), count(">>"), 10000);
    // A short pause, so those last replies are read and dropped before the new READ starts.
    QTest::qWait(100);
    app.press(QStringLiteral("READ"));
    // The new READ must complete in full and enable WRITE, which shows the cancelled one left no
    // stale state behind.
    QVERIFY(app.waitForSequence(30000));
    QVERIFY(outOfConfigurationMode(sim));
    QVERIFY(app.button(QStringLiteral("WRITE"))->isEnabled());
}

void TstOutcomes::busyPortSaysSo()
{
    TempWorkDir workDir;
    SimProcess sim({"--no-pace"});
    QVERIFY2(sim.isRunning(), qPrintable(sim.errorText()));
    // This test process opens the port itself, so the application finds it busy.
    QSerialPort holder(sim.devicePath());
    QVERIFY(holder.open(QIODevice::ReadWrite));
    AppUnderTest app(sim.devicePath());
    // connectTo must fail, and the button must keep offering Connect.
    QVERIFY(!app.connectTo(sim.devicePath()));
    // The lock file's owner, this very process; not the simulator, which only keeps the line open.
    QCOMPARE(app.statusText(), QStringLiteral("Port %1 is in use by %2 (pid %3): close that program and try again")
                                   .arg(sim.devicePath(), QFileInfo(QCoreApplication::applicationFilePath()).fileName())
                                   .arg(QCoreApplication::applicationPid()));
    QVERIFY(isWarning(app));
    QCOMPARE(app.button(QStringLiteral("pbOpen"))->text(), QStringLiteral("Connect"));
}

void TstOutcomes::missingPortSaysSo()
{
    TempWorkDir workDir;
    // A path inside the temporary files directory that is never created, so opening it must fail.
    const QString gone = files.filePath(QStringLiteral("no-such-port"));
    AppUnderTest app(gone);
    // Records the exchange's port-error signal, to show that a single failed open reports exactly
    // one error.
    QSignalSpy errors(app.objects().exchange, &Exchange::sgPortError);
    // Opens through the exchange directly, without going through the window's Connect button.
    QVERIFY(!app.objects().exchange->portOpen(gone));
    QCOMPARE(errors.count(), 1);
    // The failure message goes through to the status bar.
    QVERIFY2(app.statusText().contains(QStringLiteral("was not found")), qPrintable(app.statusText()));
}

namespace {

// A modem that acknowledges every write but keeps its old settings.
void keepItsOwn(FakeModem &modem)
{
    // The device settings this modem holds, built from fixed values; the test's edits change
    // parity away from what is stored here.
    const QByteArray settings = settingsBlock(9600, 20, 1, 1, 12, 0, 3, 9, 214);
    // A default-built model supplies the remaining blocks, so only the device settings block
    // differs from what the application starts with.
    const ConfigModel start;
    // Every request is answered by exact match on its bytes, and each write below gets only
    // "OK\r". Reads therefore always return these blocks, whatever was written.
    modem.answer(hex("00 01"), "OK\r");
    modem.answer(hex("00 00"), "OK\r");
    modem.answer(hex("35 01 01"), "rf_version=CC1310/3.4\r\n");
    modem.answer(hex("11 01 01"), "firmware=2.1,pp=DIZ-50868-485\r");
    modem.answer(hex("10 01 01"), hex("10 1F") + settings + "OK\r\n");
    modem.answer(hex("30 01 01"), hex("30 2F") + start.radioSetupBlock() + "OK\r\n");
    modem.answer(hex("31 01 01"), hex("31 1F") + start.fsBlock() + "OK\r\n");
    modem.answer(hex("32 01 01"), hex("32 1F") + start.propTxBlock() + "OK\r\n");
    modem.answer(hex("33 01 01"), hex("33 2B") + start.propRxBlock() + "OK\r\n");
    // Each of these requests is acknowledged without storing anything, so the WRITE's read-back
    // finds the old values.
    for (const char *write : {"01 18", "25 18", "20 28", "21 18", "22 18", "23 24", "24 01 01", "04"})
        modem.answer(hex(write), "OK\r");
}

} // namespace

void TstOutcomes::modemStoringSomethingElse()
{
    TempWorkDir workDir;
    FakeModem modem;
    // The modem acknowledges the WRITE but still reports its own settings on the read-back.
    keepItsOwn(modem);
    AppUnderTest app(modem.pty.slavePath());
    QVERIFY(app.connectTo(modem.pty.slavePath()));
    QVERIFY(app.waitForSequence(QuickSequenceMs));

    // Parity set to 2 through the window's slot, as a user edit would do; here the call's success
    // is checked.
    QVERIFY(QMetaObject::invokeMethod(app.window(), "slValueChange", Q_ARG(QString, QStringLiteral("Parity")),
                                      Q_ARG(int, 2)));
    const QByteArray edited = app.model();
    QVERIFY(app.runSequence(QStringLiteral("WRITE"), QuickSequenceMs));
    // The status names each field that differs, with the old and the new value joined by an arrow.
    QVERIFY2(app.statusText().startsWith(QStringLiteral("WRITE complete, but the modem reports different: ")),
             qPrintable(app.statusText()));
    QVERIFY(app.statusText().contains(QStringLiteral("parity odd (8-bit data, odd parity) \u2192 even (8-bit data, even parity)")));
    // A read-back that differs is shown as a warning.
    QVERIFY(isWarning(app));
    // The read-back is not taken over: the window still shows what the user meant.
    QCOMPARE(app.model(), edited);
}

// A read-back that differs in many places: the status bar says how many in a
// line that fits, and its tooltip lists every difference whole, one a line.
void TstOutcomes::longMismatchShownWhole()
{
    // Uses the same modem as modemStoringSomethingElse, which acknowledges writes but keeps its
    // old settings.
    TempWorkDir workDir;
    FakeModem modem;
    keepItsOwn(modem);
    AppUnderTest app(modem.pty.slavePath());
    QVERIFY(app.connectTo(modem.pty.slavePath()));
    QVERIFY(app.waitForSequence(QuickSequenceMs));
    // DEFAULT differs from what this modem holds in many fields.
    app.press(QStringLiteral("DEFAULT"));
    // Created before the WRITE so it records exactly that sequence's end.
    QSignalSpy finished(app.objects().exchange, &Exchange::sgSequenceFinished);
    QVERIFY(app.runSequence(QStringLiteral("WRITE"), QuickSequenceMs));
    QCOMPARE(finished.count(), 1);
    // The first argument of the first emission is the sequence Outcome; its readBack report holds
    // the verdict and one detail per difference.
    const WriteReadBack::Report report = finished.first().first().value<Exchange::Outcome>().readBack;
    QCOMPARE(report.verdict, WriteReadBack::Verdict::Different);
    const QStringList differences = report.details;
    // At least three differences are needed, so that the status bar shows a count instead of
    // listing them.
    QVERIFY2(differences.size() >= 3, qPrintable(report.text));
    // What dizctl prints is the same list.
    QVERIFY(report.text.endsWith(differences.join(QStringLiteral(", "))));

    const QString line = app.statusText();
    // The status line gives only the count; its width must fit inside the window, checked below.
    QCOMPARE(line, QStringLiteral("WRITE complete, but the modem reports %1 differences \u2014 see details")
                       .arg(differences.size()));
    QVERIFY(isWarning(app));
    auto *status = app.window()->findChild<QLabel *>(QStringLiteral("status"));
    QVERIFY2(status->sizeHint().width() <= app.window()->width(), qPrintable(line));

    // The tooltip, split into lines: one bullet per difference, in report order, then a blank
    // line, then the history.
    const QStringList tip = status->toolTip().split(QLatin1Char('\n'));
    for (int i = 0; i < differences.size(); ++i)
        QCOMPARE(tip.value(i), QStringLiteral("\u2022 ") + differences.at(i));
    // The history follows, newest first.
    QCOMPARE(tip.value(differences.size()), QString());
    // The first history line ends with the status line now on show.
    QVERIFY2(tip.value(differences.size() + 1).endsWith(line), qPrintable(status->toolTip()));

    // The user's own next doing (a disconnection) leaves the warning and its list in view.
    app.press(QStringLiteral("pbOpen"));
    // The status bar keeps the warning after a disconnect the user chose, and the tooltip keeps
    // its bullets.
    QCOMPARE(app.statusText(), line);
    QCOMPARE(status->toolTip().split(QLatin1Char('\n')).mid(0, differences.size()), tip.mid(0, differences.size()));
    // A new outcome takes the list away.
    app.window()->setFileNamePrompt([&](QWidget *, bool) { return files.filePath(QStringLiteral("after.diz")); });
    app.press(QStringLiteral("Save Settings"));
    QVERIFY(app.statusText().startsWith(QStringLiteral("Saved settings to ")));
    // Once a new outcome appears, no bullet is left anywhere in the tooltip.
    QVERIFY2(!status->toolTip().contains(QStringLiteral("\u2022 ")), qPrintable(status->toolTip()));
}

void TstOutcomes::commandsExplainThemselves_data()
{
    // Each row gives the button name and a phrase its tooltip must contain.
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("says");
    QTest::newRow("READ") << "READ" << "the modem itself is not changed";
    QTest::newRow("WRITE") << "WRITE" << "into the modem";
    QTest::newRow("DEFAULT") << "DEFAULT" << "the modem keeps its own until WRITE";
}

// Enabled or not, READ, WRITE and DEFAULT say what they do to the modem, and
// their menu entries say the same.
void TstOutcomes::commandsExplainThemselves()
{
    QFETCH(QString, command);
    QFETCH(QString, says);
    TempWorkDir workDir;
    SimProcess sim({"--no-pace"});
    QVERIFY2(sim.isRunning(), qPrintable(sim.errorText()));
    AppUnderTest app(sim.devicePath());
    // Checked before connecting, while the button is still disabled; the tooltip already describes
    // what the command does.
    QAbstractButton *button = app.button(command);
    QVERIFY(!button->isEnabled());
    QVERIFY2(button->toolTip().contains(says), qPrintable(button->toolTip()));

    QVERIFY(app.connectTo(sim.devicePath()));
    QVERIFY(app.waitForSequence(QuickSequenceMs));
    QVERIFY(button->isEnabled());
    QVERIFY2(button->toolTip().contains(says), qPrintable(button->toolTip()));
    // No reason for being off is left in front of it.
    QVERIFY2(!button->toolTip().contains(QStringLiteral("first")) && !button->toolTip().contains(QStringLiteral("Waits")),
             qPrintable(button->toolTip()));
    // The menu entry's text has the '&' mnemonic in front of the command name.
    QAction *entry = menuAction(app, QLatin1Char('&') + command);
    QVERIFY(entry);
    QCOMPARE(entry->toolTip(), button->toolTip());
}

void TstOutcomes::modemGoneDuringWrite()
{
    TempWorkDir workDir;
    // 10 requests of READ, then the line goes 4 requests into WRITE.
    SimProcess sim({"--no-pace", "--hangup-after", "14"});
    QVERIFY2(sim.isRunning(), qPrintable(sim.errorText()));
    AppUnderTest app(sim.devicePath());
    QVERIFY(app.connectTo(sim.devicePath()));
    QVERIFY(app.waitForSequence(QuickSequenceMs));
    // Pressed without waiting: the hang-up ends the sequence, so the test waits for the closed
    // port instead.
    app.press(QStringLiteral("WRITE"));
    // The button falling back to "Connect" shows the application has closed the port after the
    // line went.
    QVERIFY(QTest::qWaitFor([&] { return app.button(QStringLiteral("pbOpen"))->text() == QLatin1String("Connect"); },
                            QuickSequenceMs));
    QVERIFY2(app.statusText().startsWith(QStringLiteral("The modem went away during WRITE: it may hold a partial")),
             qPrintable(app.statusText()));
    // The progress bar stops short of 100 because the WRITE did not finish.
    QVERIFY(app.progress()->value() < 100);
}

void TstOutcomes::firmwareAddressesAreNotDifferences()
{
    TempWorkDir workDir;
    StoringModem modem;
    // The modem fills some pointer fields of its read-back on its own, which the comparison must
    // ignore.
    modem.keepOwnAddresses();
    AppUnderTest app(modem.pty.slavePath());
    const QString tracePath = files.filePath(QStringLiteral("own-addresses.trace"));
    // The trace file is set the same way a start option would set it, before connecting.
    StartOptions options;
    options.traceFile = tracePath;
    applyStartOptions(app.objects(), options);
    QVERIFY(app.connectTo(modem.pty.slavePath()));
    QVERIFY(app.waitForSequence(QuickSequenceMs));

    QVERIFY(app.runSequence(QStringLiteral("WRITE"), QuickSequenceMs));
    // Despite those fields, the WRITE counts as verified and is not shown as a warning.
    QCOMPARE(app.statusText(), QStringLiteral("WRITE complete \u2014 verified"));
    QVERIFY(!isWarning(app));
    // What the firmware keeps there is in the trace, for a bug report.
    const QString trace = QString::fromUtf8(fileBytes(tracePath));
    // The ignored fields are written to the trace, with their byte range and the written and
    // read-back values.
    QVERIFY2(trace.contains(QStringLiteral("read-back, not compared: transmit block packet pointer (bytes 20-23): "
                                           "00 00 00 00 -> 00 21 00 20")),
             qPrintable(trace));
    QVERIFY(trace.contains(QStringLiteral("read-back, not compared: receive block output pointer (bytes 32-35)")));
}

void TstOutcomes::lostReadBackIsNotVerified()
{
    // Every write acknowledged and stored; no read-back answered.
    TempWorkDir workDir;
    StoringModem modem;
    // Requests starting with these bytes go unanswered, while the writes are still acknowledged
    // and stored.
    modem.loseReadBacks(hex("10 30 31 32 33"));
    AppUnderTest app(modem.pty.slavePath());
    // Scales the exchange's intervals down, so the unanswered read-backs give up within
    // QuickSequenceMs.
    app.objects().exchange->setIntervalScale(0.05);
    QVERIFY(app.connectTo(modem.pty.slavePath()));
    QVERIFY(app.waitForSequence(QuickSequenceMs));
    QVERIFY(QMetaObject::invokeMethod(app.window(), "slValueChange", Q_ARG(QString, QStringLiteral("Parity")),
                                      Q_ARG(int, 2)));
    const QByteArray edited = app.model();

    app.press(QStringLiteral("WRITE"));
    QVERIFY(app.waitForSequenceEnd(QuickSequenceMs));
    // Every write was acknowledged but nothing could be compared, so the result is "sent" and "not
    // verified", shown as a warning.
    QCOMPARE(app.statusText(), QStringLiteral("WRITE sent; not verified (no answer to the read-back)"));
    QVERIFY(isWarning(app));
    // The modem did store the edit, and the model still holds it.
    QCOMPARE(modem.sim.image().toHex(' '), edited.toHex(' '));
    QCOMPARE(app.model(), edited);
}

void TstOutcomes::hangUpAfterEveryWriteIsNotVerified_data()
{
    // Counts WRITE requests only; the test adds the READ's requests to get the simulator's hang-up
    // point.
    QTest::addColumn<int>("writeRequests"); // of the WRITE that reach the modem before the line goes
    QTest::addColumn<QString>("said");
    const QString partial = QStringLiteral("The modem went away during WRITE: it may hold a partial configuration "
                                           "\u2014 WRITE again when it is back");
    const QString notVerified =
        QStringLiteral("WRITE sent; not verified (the modem went away after acknowledging every write)");
    // Enter configuration mode, seven writes (WriteDone the last), five read-backs, leave, WriteFinish.
    QTest::newRow("before WriteDone") << 7 << partial;
    // 8 ends right after WriteDone; 10 adds two read-backs; 14 is 1 + 7 + 5 + 1, every request
    // except WriteFinish.
    QTest::newRow("after WriteDone") << 8 << notVerified;
    QTest::newRow("during the read-back") << 10 << notVerified;
    QTest::newRow("before WriteFinish") << 14 << notVerified;
}

void TstOutcomes::hangUpAfterEveryWriteIsNotVerified()
{
    QFETCH(int, writeRequests);
    QFETCH(QString, said);
    TempWorkDir workDir;
    // The simulator counts every request since it started, so the READ done by connectAndEdit is
    // added in front.
    const int hangUpAfter = readSequence().size() + writeRequests;
    SimProcess sim({"--no-pace", "--hangup-after", QString::number(hangUpAfter)});
    QVERIFY2(sim.isRunning(), qPrintable(sim.errorText()));
    AppUnderTest app(sim.devicePath());
    // Connects, reads and changes parity, and yields the bytes the WRITE should store.
    const QByteArray edited = connectAndEdit(app, sim, QuickSequenceMs);
    QVERIFY(!edited.isEmpty());
    app.press(QStringLiteral("WRITE"));
    QVERIFY(QTest::qWaitFor([&] { return app.button(QStringLiteral("pbOpen"))->text() == QLatin1String("Connect"); },
                            QuickSequenceMs));
    QCOMPARE(app.statusText(), said);
    QVERIFY(isWarning(app));
    // The simulator received exactly as many requests as it allowed before hanging up.
    QCOMPARE(sim.requestCount(QByteArray()), hangUpAfter);
    // Every block written was stored once WriteDone was acknowledged.
    if (writeRequests >= 8)
        QCOMPARE(sim.state().toHex(' '), edited.toHex(' '));
}

void TstOutcomes::closingWaitsForTheWrite_data()
{
    QTest::addColumn<QString>("how");
    // 0 leaves the line up; otherwise the number of WRITE requests after which the simulator hangs
    // up.
    QTest::addColumn<int>("pulledAfter"); // WRITE requests that reach the modem before the cable goes; 0: never
    QTest::addColumn<QString>("said");
    QTest::newRow("close button") << "close" << 0 << Verified;
    QTest::newRow("Ctrl+Q") << "shortcut" << 0 << Verified;
    QTest::newRow("File > Quit") << "menu" << 0 << Verified;
    // Six requests end the line before WriteDone, so this row expects the partial-configuration
    // message.
    QTest::newRow("close button, cable pulled")
        << "close" << 6
        << "The modem went away during WRITE: it may hold a partial configuration \u2014 WRITE again when it is back";
}

void TstOutcomes::closingWaitsForTheWrite()
{
    QFETCH(QString, how);
    QFETCH(int, pulledAfter);
    QFETCH(QString, said);
    TempWorkDir workDir;
    QStringList options = SlowModem;
    if (pulledAfter > 0)
        options << "--hangup-after" << QString::number(readSequence().size() + pulledAfter);
    SimProcess sim(options);
    QVERIFY2(sim.isRunning(), qPrintable(sim.errorText()));
    AppUnderTest app(sim.devicePath());
    MainWindow *window = app.window();
    // A WRITE that ends unverified leaves the edit unwritten: closing asks then.
    int asked = 0;
    // Replaces the close question with a counter that always answers Discard, so closing never
    // blocks on a dialog.
    window->setCloseQuestion([&asked](QWidget *, const QString &, const QString &, QMessageBox::StandardButtons) {
        ++asked;
        return QMessageBox::Discard;
    });
    const QByteArray edited = connectAndEdit(app, sim, SlowSequenceMs);
    QVERIFY(!edited.isEmpty());
    QAction *quit = menuAction(app, QStringLiteral("&Quit"));
    QVERIFY(quit);
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));

    app.press(QStringLiteral("WRITE"));
    // The WRITE has entered configuration mode (the READ did so first).
    QTRY_VERIFY_WITH_TIMEOUT(sim.requestCount(hex("00 01")) == 2, SlowSequenceMs);
    if (how == QLatin1String("close"))
        QVERIFY(!window->close());
    else if (how == QLatin1String("shortcut"))
        QTest::keySequence(window, quit->shortcut());
    else
        quit->trigger();
    // After any of the three ways, the window is still shown, says it is closing and the sequence
    // keeps running.
    QVERIFY(window->isVisible());
    QCOMPARE(app.statusText(), QStringLiteral("Closing after WRITE\u2026"));
    QVERIFY(app.objects().exchange->isSequenceRunning());

    // The window goes once the WRITE has ended, however it ended, and not before.
    QSignalSpy ended(app.objects().exchange, &Exchange::sgSequenceFinished);
    QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), SlowSequenceMs);
    QCOMPARE(ended.count(), 1);
    // The close question is asked only when the WRITE ended unverified, which happens in the row
    // where the cable is pulled.
    QCOMPARE(asked, pulledAfter > 0 ? 1 : 0);
    QCOMPARE(app.statusText(), said);
    const QString history = statusHistory(app);
    // Newest first: the WRITE outcome sits above the "Closing after WRITE" line in the history.
    QVERIFY2(history.indexOf(said) < history.indexOf(QStringLiteral("Closing after WRITE")), qPrintable(history));
    if (pulledAfter > 0) {
        QCOMPARE(sim.requestCount(QByteArray()), readSequence().size() + pulledAfter);
        return;
    }
    QCOMPARE(sim.state().toHex(' '), edited.toHex(' '));
    QVERIFY(outOfConfigurationMode(sim));
    // A WRITE that ran to the end sends WriteFinish last, after leaving configuration mode.
    QCOMPARE(lastRequest(sim).toHex(' '), hex("04").toHex(' ')); // WriteFinish
}

void TstOutcomes::disconnectWaitsForTheWrite()
{
    TempWorkDir workDir;
    SimProcess sim(SlowModem);
    QVERIFY2(sim.isRunning(), qPrintable(sim.errorText()));
    AppUnderTest app(sim.devicePath());
    // The edit made here is dropped by the READ that follows; a second edit comes after it.
    QVERIFY(!connectAndEdit(app, sim, SlowSequenceMs).isEmpty());
    QAbstractButton *disconnect = app.button(QStringLiteral("pbOpen"));
    // The menu action is the one the F2 key triggers in this test.
    QAction *f2 = menuAction(app, QStringLiteral("Disconnect"));
    QVERIFY(f2);
    app.window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(app.window()));
    // Kept so the end of the test can show that the tooltip goes back to what it was.
    const QString ownTip = disconnect->toolTip();
    // During a READ the port may be closed: nothing is taken over then.
    app.press(QStringLiteral("READ"));
    // While a READ runs, both ways to disconnect stay enabled.
    QVERIFY(disconnect->isEnabled() && f2->isEnabled());
    QVERIFY(app.waitForSequence(SlowSequenceMs));
    QVERIFY(QMetaObject::invokeMethod(app.window(), "slValueChange", Q_ARG(QString, QStringLiteral("Parity")),
                                      Q_ARG(int, 2)));
    const QByteArray edited = app.model();

    app.press(QStringLiteral("WRITE"));
    // The WRITE has sent its first write, so it is well under way.
    QTRY_VERIFY_WITH_TIMEOUT(sim.requestCount(hex("01 18")) == 1, SlowSequenceMs);
    // Both the button and the menu entry are disabled, and they share a tooltip that says what
    // they wait for.
    QVERIFY(!disconnect->isEnabled());
    QVERIFY(!f2->isEnabled());
    QVERIFY2(disconnect->toolTip().startsWith(QStringLiteral("Waits until the running WRITE has ended")),
             qPrintable(disconnect->toolTip()));
    QCOMPARE(f2->toolTip(), disconnect->toolTip());
    // Neither a click nor F2 closes the port while the WRITE runs.
    app.press(QStringLiteral("pbOpen"));
    QTest::keyClick(app.window(), Qt::Key_F2);
    QVERIFY(app.objects().exchange->isOpen());
    // What reaches the command anyway is refused, and said.
    QVERIFY(QMetaObject::invokeMethod(app.window(), "slValueChange", Q_ARG(QString, QStringLiteral("pbOpen")),
                                      Q_ARG(int, 0)));
    QCOMPARE(app.statusText(), QStringLiteral("Not disconnected: wait until the running WRITE has ended"));
    QVERIFY(app.objects().exchange->isOpen());
    QVERIFY(app.objects().exchange->isSequenceRunning());

    // The WRITE still completes and verifies after the refused disconnects.
    QVERIFY(app.waitForSequence(SlowSequenceMs));
    QCOMPARE(app.statusText(), Verified);
    QCOMPARE(sim.state().toHex(' '), edited.toHex(' '));
    QVERIFY(outOfConfigurationMode(sim));
    QVERIFY(disconnect->isEnabled() && f2->isEnabled());
    // Once the WRITE has ended, the tooltip is the button's own again and disconnecting works.
    QCOMPARE(disconnect->toolTip(), ownTip);
    app.press(QStringLiteral("pbOpen"));
    QVERIFY(!app.objects().exchange->isOpen());
}

void TstOutcomes::warningOutlivesLaterMessages()
{
    // The modem acknowledges the device settings' two writes and keeps its own.
    TempWorkDir workDir;
    // The simulator acknowledges writes to blocks 1 and 2 but does not store them, so the
    // read-back differs.
    SimProcess sim({"--no-pace", "--ignore-block", "1,2"});
    QVERIFY2(sim.isRunning(), qPrintable(sim.errorText()));
    AppUnderTest app(sim.devicePath());
    QVERIFY(!connectAndEdit(app, sim, QuickSequenceMs).isEmpty());
    app.press(QStringLiteral("WRITE"));
    QVERIFY(app.waitForSequenceEnd(QuickSequenceMs));
    const QString warning = app.statusText();
    QVERIFY2(warning.startsWith(QStringLiteral("WRITE complete, but the modem reports different: ")),
             qPrintable(warning));

    // Disconnecting is the user's own doing, and the button says it: the
    // warning stays in view, the disconnection goes into the history.
    app.press(QStringLiteral("pbOpen"));
    QCOMPARE(app.button(QStringLiteral("pbOpen"))->text(), QStringLiteral("Connect"));
    // After the disconnect the bar still shows the warning, and the first history line records the
    // disconnection.
    QCOMPARE(app.statusText(), warning);
    QVERIFY(isWarning(app));
    QVERIFY2(statusHistory(app).section(QLatin1Char('\n'), 0, 0).contains(QStringLiteral("Disconnected from")),
             qPrintable(statusHistory(app)));

    // Later outcomes replace it in the bar; the history keeps it.
    const QString path = files.filePath(QStringLiteral("after-warning.diz"));
    // Every save goes to the same path, so each of the ten presses records an outcome.
    app.window()->setFileNamePrompt([&](QWidget *, bool) { return path; });
    for (int i = 0; i < 10; ++i)
        app.press(QStringLiteral("Save Settings"));
    QVERIFY(app.statusText().startsWith(QStringLiteral("Saved settings to ")));
    // After the disconnect and ten saves recorded on top, the warning is still somewhere in the
    // history.
    QVERIFY2(statusHistory(app).contains(warning), qPrintable(statusHistory(app)));
}

void TstOutcomes::refusedFilesChangeNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    // 8 header bytes plus 140 filler bytes; the status must blame the file's content ("command
    // number"), not its size.
    QTest::newRow("picture") << hex("89 50 4E 47 0D 0A 1A 0A") + QByteArray(140, 'x') << "command number";
    QTest::newRow("three bytes") << QByteArray("abc") << "too short";
    QTest::newRow("empty") << QByteArray() << "empty";
    // The full startup image plus 64 KiB of filler goes beyond the 65536-byte limit by more than
    // the image's own length.
    QTest::newRow("over 64 KiB") << ConfigModel::startupImage() + QByteArray(64 * 1024, 'x') << "larger than 65536";
}

void TstOutcomes::refusedFilesChangeNothing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    TempWorkDir workDir;
    const QString path = files.filePath(QStringLiteral("refused.diz"));
    QVERIFY(putFile(path, bytes));
    // No port is given; file handling needs no connection.
    AppUnderTest app{QString()};
    app.window()->setFileNamePrompt([&](QWidget *, bool) { return path; });
    const QByteArray before = app.model();
    app.press(QStringLiteral("Open Settings"));
    QVERIFY2(app.statusText().startsWith(QStringLiteral("Not a settings file: ")), qPrintable(app.statusText()));
    QVERIFY2(app.statusText().contains(reason), qPrintable(app.statusText()));
    // Each refusal names a reason, ends by saying nothing changed, is shown as a warning and
    // leaves the model untouched.
    QVERIFY(app.statusText().endsWith(QStringLiteral("nothing changed")));
    QVERIFY(isWarning(app));
    QCOMPARE(app.model(), before);
}

void TstOutcomes::shortFileSaysWhatItLoaded()
{
    TempWorkDir workDir;
    const QString path = files.filePath(QStringLiteral("short.diz"));
    const QByteArray settings = settingsBlock(9600, 20, 1, 1, 12, 0, 3, 9, 214);
    // The device settings block followed by six stray bytes.
    QVERIFY(putFile(path, settings + "123456"));
    AppUnderTest app{QString()};
    app.window()->setFileNamePrompt([&](QWidget *, bool) { return path; });
    const QByteArray before = app.model();
    app.press(QStringLiteral("Open Settings"));
    QVERIFY2(app.statusText().contains(QStringLiteral("holds only device settings")), qPrintable(app.statusText()));
    // The model takes the device settings from the file, keeps every byte after SettingsSize from
    // before, and does not apply the six stray bytes.
    QCOMPARE(app.model(), settings + before.mid(ConfigModel::SettingsSize));
}

void TstOutcomes::longFileSaysWhatItIgnored()
{
    TempWorkDir workDir;
    const QString path = files.filePath(QStringLiteral("long.diz"));
    const QByteArray image =
        settingsBlock(9600, 20, 1, 1, 12, 0, 3, 9, 214) + ConfigModel::startupImage().mid(ConfigModel::SettingsSize);
    // The file is padded with 'x' to 1000 bytes; the 852 ignored bytes in the status imply the
    // settings image itself is 148 bytes.
    QVERIFY(putFile(path, image + QByteArray(1000 - image.size(), 'x')));
    AppUnderTest app{QString()};
    app.window()->setFileNamePrompt([&](QWidget *, bool) { return path; });
    app.press(QStringLiteral("Open Settings"));
    QCOMPARE(app.statusText(), QStringLiteral("Opened settings %1 (bytes past the settings ignored: 852)")
                                   .arg(QDir::toNativeSeparators(path)));
    // The model holds exactly the image, without the padding.
    QCOMPARE(app.model(), image);
}

void TstOutcomes::savesSayWhereOrWhyNot()
{
    TempWorkDir workDir;
    AppUnderTest app{QString()};
    QString answer;
    // The lambda captures answer by reference, so each press uses whatever the variable holds at
    // that moment.
    app.window()->setFileNamePrompt([&](QWidget *, bool) { return answer; });

    // A bare name gets the suffix the Open dialog lists.
    answer = files.filePath(QStringLiteral("mymodem"));
    app.press(QStringLiteral("Save Settings"));
    // The saved file holds exactly the model's bytes under the name with ".diz" added.
    QCOMPARE(fileBytes(answer + QStringLiteral(".diz")), app.model());
    QVERIFY(app.statusText().startsWith(QStringLiteral("Saved settings to ")));
    QVERIFY(app.statusText().endsWith(QStringLiteral("mymodem.diz")));

    // A place that cannot be written says why, and an existing file there is left alone.
    const QString notADirectory = files.filePath(QStringLiteral("plain"));
    // "plain" is a file, so a path beneath it cannot be created.
    QVERIFY(putFile(notADirectory, "keep"));
    answer = notADirectory + QStringLiteral("/inside.diz");
    app.press(QStringLiteral("Save Settings"));
    QVERIFY2(app.statusText().startsWith(QStringLiteral("Not saved: ")), qPrintable(app.statusText()));
    QVERIFY(isWarning(app));
    // The failed save leaves that file with its four bytes intact.
    QCOMPARE(fileBytes(notADirectory), QByteArray("keep"));
}

void TstOutcomes::traceNamesEveryExchange()
{
    TempWorkDir workDir;
    FakeModem modem;
    // Only entering configuration mode is answered; every later request times out.
    modem.answer(hex("00 01"), "OK\r"); // enters configuration mode, then says nothing more
    AppUnderTest app(modem.pty.slavePath());
    const QString tracePath = files.filePath(QStringLiteral("trace.txt"));
    StartOptions options;
    options.traceFile = tracePath;
    applyStartOptions(app.objects(), options);
    // Setting a trace file is announced in the status bar.
    QVERIFY(app.statusText().contains(QStringLiteral("Tracing")));
    // Shortened intervals let the retries and timeouts finish within QuickSequenceMs.
    app.objects().exchange->setIntervalScale(0.05);
    QVERIFY(app.connectTo(modem.pty.slavePath()));
    QVERIFY(app.waitForSequenceEnd(QuickSequenceMs));

    const QStringList lines = QString::fromUtf8(fileBytes(tracePath)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    auto has = [&](const QString &pattern) {
        // Each trace line is a right-aligned millisecond count, " ms", two spaces, then the event;
        // the event patterns below end at the end of the line.
        return !lines.filter(QRegularExpression(QStringLiteral("^ *\\d+ ms  ") + pattern)).isEmpty();
    };
    QVERIFY(has(QStringLiteral("send   ConfigMode 00 01$")));
    QVERIFY(has(QStringLiteral("recv   ConfigMode 4f 4b 0d$")));
    QVERIFY(has(QStringLiteral("send   ReadRfVersion 35 01 01$")));
    // A request that got no reply is sent again and then logged as timed out; at least two
    // different requests do so.
    QVERIFY(has(QStringLiteral("resend ReadRfVersion 35 01 01$")));
    QVERIFY(has(QStringLiteral("timeout ReadRfVersion$")));
    QVERIFY(has(QStringLiteral("timeout ReadFs$")));
    // Only the configuration-mode reply came, so one of the 14 replies arrived.
    QVERIFY(app.statusText().startsWith(QStringLiteral("READ incomplete (1 of 14 replies")));

    // A trace that cannot be written is said, and the program goes on.
    options.traceFile = files.filePath(QStringLiteral("no-dir/trace.txt"));
    // The same options, applied again with a path in a directory that does not exist.
    applyStartOptions(app.objects(), options);
    // The status bar starts with "No trace: ", and the test goes on without stopping.
    QVERIFY(app.statusText().startsWith(QStringLiteral("No trace: ")));
}

// Creates the application object the widgets need and runs every private slot of TstOutcomes, each
// _data slot feeding its rows to the test of the same name.
QTEST_MAIN(TstOutcomes)
#include "tst_outcomes.moc"
