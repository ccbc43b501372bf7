// What the modem held is kept before every WRITE and can be restored; this
// window's configuration can be compared with a file's or the modem's
// without changing either; readable settings files open like image files.

#include "control/mainwindow.h"
#include "model/backupstore.h"
#include "model/configfields.h"
#include "model/configmodel.h"
#include "model/rangesettings.h"
#include "model/readablesettings.h"
#include "model/settingsfile.h"
#include "support/appundertest.h"
#include "support/simprocess.h"
#include "support/testsettings.h"
#include "support/workdir.h"

#include <QAction>
#include <QDockWidget>
#include <QHeaderView>
#include <QLabel>
#include <QLoggingCategory>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Upper bound in milliseconds that connecting, reading and each WRITE or compare sequence against
// the simulator may take before the awaiting helper gives up.
constexpr int QuickSequenceMs = 15000;
const QString Verified = QStringLiteral("WRITE complete \u2014 verified");
// The note the comparison attaches to a differing field of the filter link; it fills the table's
// last column and is appended to the status after an em dash.
const QString LinkText = QStringLiteral("link: these two will not hear each other");

// Returns the first child action, in findChildren order, whose text matches exactly, '&' mnemonic
// and trailing ellipsis included; with none it logs the text sought and returns null.
QAction *menuEntry(const QWidget *window, const QString &text)
{
    for (QAction *action : window->findChildren<QAction *>())
        if (action->text() == text)
            return action;
    qWarning() << "no menu entry" << text;
    return nullptr;
}

// Matches by prefix because the undo entry's text names the step, as in "&Undo Open Settings
// <path>"; the first such action decides, and false also means no undo entry exists.
bool undoEnabled(const QWidget *window)
{
    for (QAction *action : window->findChildren<QAction *>())
        if (action->text().startsWith(QLatin1String("&Undo")))
            return action->isEnabled();
    return false;
}

// Finds the label by object name; a missing label yields an empty string, so the caller's QCOMPARE
// prints a difference instead of dereferencing null.
QString labelText(const QWidget *window, const QString &name)
{
    auto *label = window->findChild<QLabel *>(name);
    return label ? label->text() : QString();
}

// The status label's tooltip carries the message history, where reasons such as a failed backup
// stay after the status text itself has moved on; the label must exist.
QString historyText(const QWidget *window)
{
    return window->findChild<QLabel *>(QStringLiteral("status"))->toolTip();
}

// Calls the window's slValueChange slot by name with a field name and value, the same path a
// panel's control change takes; the QVERIFY fails if no slot takes (QString, int).
void report(MainWindow *window, const QString &name, int value)
{
    QVERIFY(QMetaObject::invokeMethod(window, "slValueChange", Q_ARG(QString, name), Q_ARG(int, value)));
}

// True only when the file opened for writing and every byte went out; opening WriteOnly truncates
// an existing file, so the content is exactly `bytes`.
bool putFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The compare dock's table as the user reads it, one line per row, cells by " | ".
QStringList tableLines(const QWidget *window)
{
    QStringList lines;
    auto *table = window->findChild<QTableWidget *>(QStringLiteral("compareTable"));
    // A one-line sentinel keeps the later QCOMPARE printable when the dock has not built its
    // table.
    if (!table)
        return {QStringLiteral("no table")};
    QStringList header;
    // The header comes first; its fourth header is empty, which is why expected headers end in " |
    // ", as in "Field | This window | File | ".
    for (int c = 0; c < table->columnCount(); ++c)
        header << table->horizontalHeaderItem(c)->text();
    lines << header.join(QStringLiteral(" | "));
    for (int r = 0; r < table->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < table->columnCount(); ++c)
            cells << table->item(r, c)->text();
        lines << cells.join(QStringLiteral(" | "));
    }
    return lines;
}

// Renders a model's value the way the field registry shows it, so expectations follow any
// formatting change; the key must name a registered field, e.g. "preamble_bytes" rather than the
// row label "preamble".
QString fieldText(const char *key, const ConfigModel &model)
{
    return ConfigFields::find(QLatin1String(key))->text(model);
}

} // namespace

// Each slot builds its own window, directly or through AppUnderTest, and where a modem is needed
// its own simulator process, so only the settings folder is shared between slots.
class TstCompareWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void backupKeepsWhatTheModemHeld();
    void unwritableBackupFolderIsSaidAndWriteGoesOn();
    void restoringABackupLoadsIt();
    void compareWithFile_data();
    void compareWithFile();
    void compareWithModemTakesNothingOver();
    void compareWithASilentModem();
    void readableSettingsOpen_data();
    void readableSettingsOpen();

private:
    QTemporaryDir settingsDir;
};

void TstCompareWindow::initTestCase()
{
    // Points QSettings at the temporary folder before any window is built, because windows read
    // and write settings as they start.
    useTestSettings(QStringLiteral("TstCompareWindow"), settingsDir.path());
    QLoggingCategory::setFilterRules(QStringLiteral("diz.*.debug=false"));
    // Fails once, up front and naming the path, if the simulator program cannot be executed,
    // instead of in each modem slot.
    QVERIFY2(QFileInfo(SimProcess::program()).isExecutable(), qPrintable(SimProcess::program()));
}

// Every WRITE first keeps the configuration the modem held: the first what
// READ found, the next what the first WRITE verified.
void TstCompareWindow::backupKeepsWhatTheModemHeld()
{
    TempWorkDir workDir;
    // No arguments: a simulator that answers, unlike the "--silent" one further down.
    SimProcess sim({});
    QVERIFY2(sim.isRunning(), qPrintable(sim.errorText()));
    AppUnderTest app(sim.devicePath());
    MainWindow *window = app.window();
    const QString folder = workDir.filePath(QStringLiteral("backups"));
    // Set before connecting so the first WRITE already saves there; the folder does not exist yet.
    window->setBackupFolder(folder);
    QVERIFY(app.connectAndRead(sim.devicePath(), QuickSequenceMs));
    // Snapshot right after READ and before any edit: what the first backup must hold.
    const QByteArray held = sim.state();

    // Changes one field so the WRITE has something to send.
    report(window, QStringLiteral("Parity"), 2);
    QVERIFY(app.runSequence(QStringLiteral("WRITE"), QuickSequenceMs));
    QCOMPARE(app.statusText(), Verified);
    const QByteArray written = sim.state();
    // The simulator's stored bytes equal the window's model, so the written configuration is the
    // edited one.
    QCOMPARE(written, app.model());
    QStringList kept = BackupStore(folder).backups();
    QCOMPARE(kept.size(), 1);
    // readFile yields an optional, so the expected bytes are wrapped to compare like with like.
    QCOMPARE(readFile(QDir(folder).filePath(kept.first())), std::optional<QByteArray>(held));
    // Named by the port and the identification code, and named in the status bar.
    const QString port = QFileInfo(sim.devicePath()).fileName();
    QVERIFY2(kept.first().contains(port), qPrintable(kept.first()));
    const MainWindow::IdentCode &code = window->identificationCode();
    // The code's first two parts sit between '_' and '-' in the name: with parts 7 and 3 the name
    // contains "_7-3-".
    QVERIFY2(kept.first().contains(QStringLiteral("_%1-%2-").arg(code[0]).arg(code[1])), qPrintable(kept.first()));
    QCOMPARE(labelText(window, QStringLiteral("backup")), QStringLiteral("Backup: ") + kept.first());

    // A second edit and WRITE, whose backup must hold `written`, the state the first WRITE
    // verified, not `held`.
    report(window, QStringLiteral("Stop bit"), 1);
    QVERIFY(app.runSequence(QStringLiteral("WRITE"), QuickSequenceMs));
    kept = BackupStore(folder).backups();
    QCOMPARE(kept.size(), 2);
    // Names sort by time; two in one second get a number.
    QStringList contents;
    for (const QString &name : kept)
        contents << QString::fromLatin1(readFile(QDir(folder).filePath(name))->toHex());
    QVERIFY(contents.contains(QString::fromLatin1(written.toHex())));
    QVERIFY(contents.contains(QString::fromLatin1(held.toHex())));
}

// A WRITE whose backup cannot be saved still goes on and verifies; the reason is kept in the
// history and the backup label says there is none.
void TstCompareWindow::unwritableBackupFolderIsSaidAndWriteGoesOn()
{
    TempWorkDir workDir;
    SimProcess sim({});
    QVERIFY2(sim.isRunning(), qPrintable(sim.errorText()));
    AppUnderTest app(sim.devicePath());
    MainWindow *window = app.window();
    // A file where the folder should be: it cannot be made.
    const QString blocked = workDir.filePath(QStringLiteral("blocked"));
    // Any content will do; a plain file at that path makes the folder "blocked/backups" impossible
    // to create.
    QVERIFY(putFile(blocked, "x"));
    window->setBackupFolder(blocked + QStringLiteral("/backups"));
    QVERIFY(app.connectAndRead(sim.devicePath(), QuickSequenceMs));
    report(window, QStringLiteral("Parity"), 2);
    QVERIFY(app.runSequence(QStringLiteral("WRITE"), QuickSequenceMs));
    QCOMPARE(app.statusText(), Verified);
    QCOMPARE(sim.state(), app.model());
    // The history, not the status, is checked, since the status ends as the verified message.
    QVERIFY2(historyText(window).contains(QStringLiteral("No backup of the modem's configuration (cannot create the folder")),
             qPrintable(historyText(window)));
    QCOMPARE(labelText(window, QStringLiteral("backup")), QStringLiteral("No backup"));
}

// File > Restore a Backup opens the backup like Open Settings, as one step.
void TstCompareWindow::restoringABackupLoadsIt()
{
    TempWorkDir workDir;
    ConfigModel model;
    MainWindow window(&model);
    const QString folder = workDir.filePath(QStringLiteral("backups"));
    window.setBackupFolder(folder);
    // No modem is involved: the window starts with its default configuration.
    window.startWithDefaults();
    ConfigModel old;
    old.setParity(1);
    old.setPreambleBytes(9);
    // The backup is written with default range settings and a port name; Result carries ok, the
    // reason on failure and the saved path.
    const BackupStore::Result kept = BackupStore(folder).save(RangeSettings(), old, QStringLiteral("/dev/ttyUSB0"));
    QVERIFY2(kept.ok, qPrintable(kept.reason));
    const QByteArray before = model.image();
    // The open prompt is answered with the backup's path; a save prompt is answered with an empty
    // name.
    window.setFileNamePrompt([&](QWidget *, bool forSaving) { return forSaving ? QString() : kept.path; });

    menuEntry(&window, QStringLiteral("&Restore a Backup…"))->trigger();
    QCOMPARE(model.image(), old.image());
    QCOMPARE(labelText(&window, QStringLiteral("status")),
             QStringLiteral("Opened settings %1").arg(QDir::toNativeSeparators(kept.path)));
    // The undo entry names the step by the native path; triggering it must bring back the
    // configuration held before the restore.
    menuEntry(&window, QStringLiteral("&Undo Open Settings %1").arg(QDir::toNativeSeparators(kept.path)))->trigger();
    QCOMPARE(model.image(), before);
}

void TstCompareWindow::compareWithFile_data()
{
    QTest::addColumn<QString>("change");
    // An empty change: the file equals the window and the table keeps only its header.
    QTest::newRow("equal") << "";
    QTest::newRow("one field") << "parity";
    // preamble_bytes is a link field, so its row carries the link note as well.
    QTest::newRow("a link field") << "preamble";
    // The readable form with the same parity change, so the comparison is shown to read JSON files
    // too.
    QTest::newRow("readable form") << "json";
}

// The file's configuration against this window's, field by field, this
// window on the left; neither the model nor the panels change.
void TstCompareWindow::compareWithFile()
{
    QFETCH(QString, change);
    TempWorkDir workDir;
    ConfigModel model;
    MainWindow window(&model);
    window.startWithDefaults();
    // Gives the window one unwritten change, so finding unwrittenChanges the same after the
    // comparison proves something.
    report(&window, QStringLiteral("Serial Data Rate"), 3);
    const QByteArray shown = model.image();
    ConfigModel other;
    // The other side starts as an exact copy, so only the field changed below can differ.
    other.setImage(shown);
    if (change == QLatin1String("parity") || change == QLatin1String("json"))
        other.setParity(quint8(model.parity() == 2 ? 1 : 2));
    else if (change == QLatin1String("preamble"))
        other.setPreambleBytes(model.preambleBytes() + 2);
    const bool json = change == QLatin1String("json");
    // The extension follows the form written: JSON through ReadableSettings, an image through
    // SettingsFile.
    const QString file = workDir.filePath(json ? QStringLiteral("other.json") : QStringLiteral("other.diz"));
    QVERIFY(json ? putFile(file, ReadableSettings::toJson(other))
                 : SettingsFile::save(file, other.image()).ok);
    window.setFileNamePrompt([file](QWidget *, bool) { return file; });
    const QStringList unwritten = window.unwrittenChanges();

    menuEntry(&window, QStringLiteral("Compare with Settings &File…"))->trigger();
    QCOMPARE(model.image(), shown);
    // isVisibleTo asks whether the dock would show with the window, which works though the window
    // is never shown.
    QVERIFY(window.findChild<QDockWidget *>(QStringLiteral("compare"))->isVisibleTo(&window));
    // Only differing fields get a row, so the equal case expects the header alone.
    QStringList expected{QStringLiteral("Field | This window | File | ")};
    if (change == QLatin1String("parity") || json)
        expected << QStringLiteral("parity | %1 | %2 | ").arg(fieldText("parity", model), fieldText("parity", other));
    else if (change == QLatin1String("preamble"))
        expected << QStringLiteral("preamble | %1 | %2 | %3")
                        .arg(fieldText("preamble_bytes", model), fieldText("preamble_bytes", other), LinkText);
    QCOMPARE(tableLines(&window), expected);
    const QString summary = labelText(&window, QStringLiteral("compareSummary"));
    QCOMPARE(summary, change.isEmpty() ? QStringLiteral("No differences") : QStringLiteral("1 difference"));
    // An equal comparison reports "No differences" without the "Compared:" prefix; a link
    // difference appends the link note after an em dash.
    QCOMPARE(labelText(&window, QStringLiteral("status")),
             change.isEmpty()                         ? QStringLiteral("No differences")
             : change == QLatin1String("preamble") ? QStringLiteral("Compared: 1 difference \u2014 ") + LinkText
                                                      : QStringLiteral("Compared: 1 difference"));
    QCOMPARE(window.unwrittenChanges(), unwritten);
}

// The modem's configuration is read into the comparison only: the panels,
// the model, what counts as written and the history stay as they were.
void TstCompareWindow::compareWithModemTakesNothingOver()
{
    TempWorkDir workDir;
    SimProcess sim({});
    QVERIFY2(sim.isRunning(), qPrintable(sim.errorText()));
    AppUnderTest app(sim.devicePath());
    MainWindow *window = app.window();
    QVERIFY(app.connectAndRead(sim.devicePath(), QuickSequenceMs));
    report(window, QStringLiteral("Parity"), 2);
    const QByteArray edited = app.model();
    const QStringList unwritten = window->unwrittenChanges();
    // Exactly the parity edit is unwritten before comparing.
    QCOMPARE(unwritten.size(), 1);

    menuEntry(window, QStringLiteral("Compare with &Modem"))->trigger();
    // The compare sequence reads the modem; the model must stay as edited afterwards.
    QVERIFY(app.waitForSequence(QuickSequenceMs));
    QCOMPARE(app.model(), edited);
    QCOMPARE(window->unwrittenChanges(), unwritten);
    ConfigModel modem;
    // The modem's side is rebuilt from the simulator's stored bytes so its parity renders the way
    // the table renders it.
    modem.setImage(sim.state());
    // Parity differs; any other row is the filter's link row, the same on both sides.
    const QStringList lines = tableLines(window);
    QCOMPARE(lines.value(0), QStringLiteral("Field | This window | Modem | "));
    // The parity row comes first, the window's value left, the modem's right, with an empty note.
    QCOMPARE(lines.value(1), QStringLiteral("parity | %1 | %2 | ")
                                 .arg(fieldText("parity", *app.objects().model), fieldText("parity", modem)));
    for (const QString &line : lines.mid(2)) {
        const QStringList cells = line.split(QStringLiteral(" | "));
        QCOMPARE(cells.value(1), cells.value(2));
        QCOMPARE(cells.value(3), LinkText);
    }
    // Every line after the header is a difference: header, parity and one link row make three
    // lines, so the status starts "Compared: 2 difference", which the plural "differences" also
    // matches.
    QVERIFY2(app.statusText().startsWith(QStringLiteral("Compared: %1 difference").arg(lines.size() - 1)),
             qPrintable(app.statusText()));
    QVERIFY(undoEnabled(window)); // the history goes on
}

void TstCompareWindow::compareWithASilentModem()
{
    TempWorkDir workDir;
    // "--silent" makes the simulator not answer.
    SimProcess sim({"--silent"});
    QVERIFY2(sim.isRunning(), qPrintable(sim.errorText()));
    AppUnderTest app(sim.devicePath());
    MainWindow *window = app.window();
    // connectTo rather than connectAndRead: the read cannot succeed, so only the end of the
    // sequence is awaited.
    QVERIFY(app.connectTo(sim.devicePath()));
    QVERIFY(app.waitForSequenceEnd(QuickSequenceMs));
    report(window, QStringLiteral("Parity"), 2);
    const QByteArray edited = app.model();

    menuEntry(window, QStringLiteral("Compare with &Modem"))->trigger();
    QVERIFY(app.waitForSequenceEnd(QuickSequenceMs));
    // The failure names the device path and ends by saying nothing was compared.
    QVERIFY2(app.statusText().startsWith(QStringLiteral("The modem on %1 does not answer").arg(sim.devicePath())),
             qPrintable(app.statusText()));
    QVERIFY(app.statusText().endsWith(QStringLiteral("; nothing compared")));
    QCOMPARE(app.model(), edited);
    // No compare dock was created at all, not merely hidden.
    QVERIFY(!window->findChild<QDockWidget *>(QStringLiteral("compare")));
}

void TstCompareWindow::readableSettingsOpen_data()
{
    QTest::addColumn<QByteArray>("json"); // empty: the readable form of the edited configuration
    QTest::addColumn<QString>("refusal"); // empty: opened
    QTest::newRow("readable form") << QByteArray() << QString();
    // Truncated JSON, refused by the parser.
    QTest::newRow("not JSON") << QByteArray("{ \"format\": ") << QStringLiteral("not JSON");
    // Valid JSON whose top level is an array rather than an object.
    QTest::newRow("JSON of something else") << QByteArray("[1, 2]")
                                            << QStringLiteral("not a readable settings file: no JSON object");
}

// Open Settings takes the readable form as it takes an image file; a file
// it refuses is said and changes nothing.
void TstCompareWindow::readableSettingsOpen()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, refusal);
    TempWorkDir workDir;
    ConfigModel model;
    MainWindow window(&model);
    window.startWithDefaults();
    ConfigModel other;
    // Two fields set so the readable file carries a configuration of its own to recognise after
    // opening.
    other.setParity(2);
    other.setFrameSize(40);
    const QString file = workDir.filePath(QStringLiteral("diz.json"));
    QVERIFY(putFile(file, json.isEmpty() ? ReadableSettings::toJson(other) : json));
    window.setFileNamePrompt([file](QWidget *, bool) { return file; });
    const QByteArray before = model.image();

    // Opening goes through the same slot a panel's "Open Settings" button reports to, with value
    // 0.
    report(&window, QStringLiteral("Open Settings"), 0);
    const QString said = labelText(&window, QStringLiteral("status"));
    const QString shown = QDir::toNativeSeparators(file);
    if (refusal.isEmpty()) {
        QCOMPARE(model.image(), other.image());
        QCOMPARE(said, QStringLiteral("Opened settings %1").arg(shown));
        QCOMPARE(window.unwrittenChanges(), QStringList()); // the file is what is held
        return;
    }
    QCOMPARE(model.image(), before);
    // The refusal names the native path and the reason in parentheses; after the reason only the
    // closing "; nothing changed" is checked.
    QVERIFY2(said.startsWith(QStringLiteral("Not a settings file: %1 (%2").arg(shown, refusal)), qPrintable(said));
    QVERIFY(said.endsWith(QStringLiteral("; nothing changed")));
}

// QTEST_MAIN creates the application and runs the private slots in declaration order, each _data
// slot feeding the test of the same name.
QTEST_MAIN(TstCompareWindow)
#include "tst_comparewindow.moc"
