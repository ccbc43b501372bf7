// dizctl's diff, export and import, and the backup 'write' keeps of what the
// modem held, run as the user runs them, against the modem simulator.

#include "model/configmodel.h"
#include "model/configrules.h"
#include "model/namededits.h"
#include "support/dizctlrun.h"
#include "support/editedconfig.h"
#include "support/simprocess.h"
#include "support/workdir.h"
#include "tools/dizctl/exitstatus.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Each dizctl run in this file is given up to 30000 ms (30 s) through DizctlOptions::timeoutMs
// before the run is ended.
constexpr int CommandMs = 30000;

using Run = DizctlRun;

// Runs dizctl with the given arguments and the shared time limit; only writeWithoutABackup passes
// a dataHome, so that its default backups land inside a folder the test owns.
Run dizctl(const QStringList &arguments, const QString &dataHome = QString())
{
    DizctlOptions options;
    options.dataHome = dataHome;
    options.timeoutMs = CommandMs;
    return runDizctl(arguments, options);
}

// Parses one line of --json output; text that is not a JSON object gives an empty object, so the
// lookups after it return undefined values and the comparisons fail instead of crashing.
QJsonObject jsonLine(const QString &line)
{
    return QJsonDocument::fromJson(line.toUtf8()).object();
}

// Lists only plain files directly inside dir; a folder that does not exist gives an empty list,
// which the --no-backup check in writeWithoutABackup relies on.
QStringList filesIn(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files);
}

} // namespace

// Each slot runs dizctl as its own process, and where a modem is needed a SimProcess stands on the
// other end, whose state and request log are read back after the command.
class TstDizctlDiff : public QObject
{
    Q_OBJECT
private slots:
    void diffSaysWhatDiffersAndWhetherTheLinkHolds_data();
    void diffSaysWhatDiffersAndWhetherTheLinkHolds();
    void diffReadsFilesReadableFilesAndModems();
    void exportThenImportGivesTheSameBytes();
    void importRefusesAnEditTheRulesRefuse();
    void writeKeepsWhatTheModemHeld();
    void writeWithoutABackup();
    void writeGoesOnWhenTheBackupCannotBeKept();

private:
    QTemporaryDir files;
};

// Each row starts the right-hand file from the defaults and applies its edits; links holds, key by
// key and in the same order, whether that difference is marked as breaking the link.
void TstDizctlDiff::diffSaysWhatDiffersAndWhetherTheLinkHolds_data()
{
    QTest::addColumn<QStringList>("edits"); // of the right-hand file, from the same DEFAULT
    QTest::addColumn<int>("exit");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QList<bool>>("links");

    QTest::newRow("equal") << QStringList{} << int(ExitStatus::Ok) << QStringList{} << QList<bool>{};
    QTest::newRow("one field") << QStringList{"power=10"} << int(ExitStatus::Different) << QStringList{"power_dbm"}
                               << QList<bool>{false};
    QTest::newRow("a link field") << QStringList{"channel=868.850"} << int(ExitStatus::LinkBreaks)
                                  << QStringList{"channel_mhz"} << QList<bool>{true};
    // One edit to radio-rate makes three keys differ, radio_rate, deviation_hz and rx_filter, so
    // the right-hand file's deviation and filter follow from the rate, and all three are marked.
    QTest::newRow("the other end's filter too narrow")
        << QStringList{"radio-rate=19200"} << int(ExitStatus::LinkBreaks)
        << QStringList{"radio_rate", "deviation_hz", "rx_filter"} << QList<bool>{true, true, true};
}

void TstDizctlDiff::diffSaysWhatDiffersAndWhetherTheLinkHolds()
{
    QFETCH(QStringList, edits);
    QFETCH(int, exit);
    QFETCH(QStringList, keys);
    QFETCH(QList<bool>, links);

    TempWorkDir work;
    const QString left = work.filePath("left.diz");
    const QString right = work.filePath("right.diz");
    QVERIFY(writeFile(left, setBy({})));
    QVERIFY(writeFile(right, setBy(edits)));

    // The process exit code and the JSON "exit" field must agree, and link_breaks must be true
    // exactly when that code is LinkBreaks.
    const Run json = dizctl({"diff", "--json", left, right});
    QCOMPARE(json.exit, exit);
    const QJsonObject object = jsonLine(json.out);
    QCOMPARE(object.value("exit").toInt(), exit);
    QCOMPARE(object.value("link_breaks").toBool(), exit == int(ExitStatus::LinkBreaks));
    QStringList gotKeys;
    QList<bool> gotLinks;
    for (const QJsonValue &row : object.value("differences").toArray()) {
        gotKeys << row.toObject().value("key").toString();
        gotLinks << row.toObject().value("link").toBool();
        // A row whose left and right text were equal would be a listed key that does not really
        // differ.
        QVERIFY(row.toObject().value("left").toString() != row.toObject().value("right").toString());
    }
    QCOMPARE(gotKeys, keys);
    QCOMPARE(gotLinks, links);

    // The same in words: one line a field, link fields marked.
    const Run text = dizctl({"diff", left, right});
    QCOMPARE(text.exit, exit);
    QVERIFY(text.err.isEmpty());
    // For equal files the whole of stdout is one fixed sentence naming both paths; otherwise only
    // the link markings are counted, e.g. three for the radio-rate row and none for the power row.
    if (keys.isEmpty())
        QCOMPARE(text.out, QStringLiteral("%1 and %2 hold the same configuration\n").arg(left, right));
    else
        QCOMPARE(text.out.count("link: these two will not hear each other"), links.count(true));
}

// A file, its readable form and the modem it was given to hold the same.
void TstDizctlDiff::diffReadsFilesReadableFilesAndModems()
{
    TempWorkDir work;
    const QByteArray held = setBy({"serial-speed=38400", "power=10"});
    const QString file = work.filePath("held.diz");
    const QString readable = work.filePath("held.json");
    QVERIFY(writeFile(file, held));
    QCOMPARE(dizctl({"export", file, "-o", readable}).exit, int(ExitStatus::Ok));
    // The simulator starts out holding the very bytes of file, so the file, its JSON export and
    // the modem must all diff as equal.
    SimProcess sim({"--no-pace", "--config", file});
    QVERIFY2(sim.isRunning(), qPrintable(sim.errorText()));

    const Run fileAndPort = dizctl({"diff", file, sim.devicePath()});
    QVERIFY2(fileAndPort.exit == int(ExitStatus::Ok), qPrintable(fileAndPort.out + fileAndPort.err));
    QCOMPARE(dizctl({"diff", readable, sim.devicePath()}).exit, int(ExitStatus::Ok));
    const QString other = work.filePath("other.diz");
    QVERIFY(writeFile(other, setBy({"serial-speed=38400"})));
    // The modem can be the left side too; against a file setting only the serial speed, the one
    // row left is power, shown with its unit as "10 dBm".
    const Run differing = dizctl({"diff", "--json", sim.devicePath(), other});
    QCOMPARE(differing.exit, int(ExitStatus::Different));
    const QJsonArray rows = jsonLine(differing.out).value("differences").toArray();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.at(0).toObject().value("left").toString(), QStringLiteral("10 dBm"));

    // A file that is not there is said, and no port is opened for it.
    const int requests = sim.log().size();
    const Run missing = dizctl({"diff", work.filePath("gone.diz"), sim.devicePath()});
    QCOMPARE(missing.exit, int(ExitStatus::BadFile));
    QVERIFY2(missing.err.contains("does not exist"), qPrintable(missing.err));
    QCOMPARE(sim.log().size(), requests);
}

// Export and then import must rebuild the image byte for byte, even with field values the window
// does not offer and a byte that no field covers.
void TstDizctlDiff::exportThenImportGivesTheSameBytes()
{
    TempWorkDir work;
    ConfigModel unusual;
    unusual.setImage(setBy({}));
    unusual.setParity(5);
    unusual.setRateWord(16161);
    unusual.setTxPower(0x1234);
    unusual.setRxBw(0x7F);
    QByteArray image = unusual.image();
    image[ConfigModel::PropRxOffset + 25] = char(0xA5); // a byte no field names
    const QString file = work.filePath("unusual.diz");
    QVERIFY(writeFile(file, image));

    const Run exported = dizctl({"export", file, "-o", work.filePath("unusual.json")});
    QCOMPARE(exported.exit, int(ExitStatus::Ok));
    const QJsonObject readable = QJsonDocument::fromJson(readFile(work.filePath("unusual.json")).value_or("")).object();
    // With txPower at 0x1234 the export has no power_dbm field, yet the byte comparison below must
    // still pass, so the import cannot be relying on that field alone to restore the power.
    QCOMPARE(readable.value("fields").toObject().value("power_dbm"), QJsonValue());
    const Run imported = dizctl({"import", work.filePath("unusual.json"), "-o", work.filePath("back.diz")});
    QVERIFY2(imported.exit == int(ExitStatus::Ok), qPrintable(imported.err));
    // Comparing spaced hex makes a failure print both images byte by byte.
    QCOMPARE(readFile(work.filePath("back.diz")).value_or(QByteArray()).toHex(' '), image.toHex(' '));
}

// A value the rules refuse is said with the field and what it takes; nothing is saved.
void TstDizctlDiff::importRefusesAnEditTheRulesRefuse()
{
    TempWorkDir work;
    const QString file = work.filePath("a.diz");
    const QString readable = work.filePath("a.json");
    QVERIFY(writeFile(file, setBy({})));
    QCOMPARE(dizctl({"export", file, "-o", readable}).exit, int(ExitStatus::Ok));
    QByteArray text = readFile(readable).value_or("");
    // Checking that the export holds this exact text first means the replace below cannot miss
    // silently and leave the test passing on an unedited file.
    QVERIFY(text.contains("\"serial_speed\": 19200"));
    text.replace("\"serial_speed\": 19200", "\"serial_speed\": 12345");
    QVERIFY(writeFile(readable, text));

    const Run run = dizctl({"import", readable, "-o", work.filePath("out.diz")});
    // A refused import exits with BadFile, prints nothing on stdout and leaves no out.diz behind.
    QCOMPARE(run.exit, int(ExitStatus::BadFile));
    QVERIFY(run.out.isEmpty());
    QVERIFY2(run.err.contains("field \"serial_speed\": serial-speed cannot be '12345'; it takes 1200"),
             qPrintable(run.err));
    QVERIFY(!QFileInfo::exists(work.filePath("out.diz")));

    // Edited to a value the field takes, the edit wins and derives as 'set' does.
    text.replace("\"serial_speed\": 12345", "\"serial_speed\": 38400");
    QVERIFY(writeFile(readable, text));
    QCOMPARE(dizctl({"import", readable, "-o", work.filePath("out.diz")}).exit, int(ExitStatus::Ok));
    // The expected bytes are what set makes from the same edit, so import and set must derive the
    // other fields the same way.
    QCOMPARE(readFile(work.filePath("out.diz")).value_or(QByteArray()).toHex(' '),
             setBy({"serial-speed=38400"}).toHex(' '));
}

// The backup is what the modem held before the first write request, and
// restores it: written back, the modem holds it again.
void TstDizctlDiff::writeKeepsWhatTheModemHeld()
{
    TempWorkDir work;
    // The held configuration differs from the defaults in three fields, so a backup equal to held
    // cannot be mistaken for the new image.
    const QByteArray held = setBy({"serial-speed=9600", "channel=868.825", "power=10"});
    const QString heldFile = work.filePath("held.diz");
    QVERIFY(writeFile(heldFile, held));
    const QString newFile = work.filePath("new.diz");
    QVERIFY(writeFile(newFile, setBy({})));
    SimProcess sim({"--no-pace", "--config", heldFile});
    QVERIFY2(sim.isRunning(), qPrintable(sim.errorText()));
    const QString backups = work.filePath("backups");

    const Run run = dizctl({"write", "--json", sim.devicePath(), newFile, "--backup-dir", backups});
    QCOMPARE(run.exit, int(ExitStatus::Ok));
    QCOMPARE(sim.state().toHex(' '), setBy({}).toHex(' '));
    const QStringList kept = filesIn(backups);
    // One write with a backup folder leaves exactly one file in it.
    QCOMPARE(kept.size(), 1);
    const QString backup = QDir(backups).filePath(kept.first());
    QCOMPARE(readFile(backup).value_or(QByteArray()).toHex(' '), held.toHex(' '));
    QVERIFY2(run.err.contains(QStringLiteral("what the modem held before the WRITE is kept in %1").arg(backup)),
             qPrintable(run.err));
    // The backup path is given twice: in words on stderr and as the "backup" field of the JSON
    // line.
    QCOMPARE(jsonLine(run.out).value("backup").toString(), backup);

    // Writing the backup back must leave the modem equal to held, showing the backup is a whole
    // image that restores; --no-backup keeps that restore from adding a second file.
    QCOMPARE(dizctl({"write", "--no-backup", sim.devicePath(), backup}).exit, int(ExitStatus::Ok));
    QCOMPARE(sim.state().toHex(' '), held.toHex(' '));
}

// Without --backup-dir the backup goes to the data folder; --no-backup keeps none.
void TstDizctlDiff::writeWithoutABackup()
{
    TempWorkDir work;
    const QString file = work.filePath("new.diz");
    QVERIFY(writeFile(file, setBy({"power=10"})));
    SimProcess sim({"--no-pace"});
    QVERIFY2(sim.isRunning(), qPrintable(sim.errorText()));
    const QString dataHome = work.filePath("data");
    // The window's folder: File > Restore a Backup finds dizctl's backups there.
    const QString folder = dataHome + "/Derorar/Diz/backups";

    const Run none = dizctl({"write", "--no-backup", sim.devicePath(), file}, dataHome);
    QCOMPARE(none.exit, int(ExitStatus::Ok));
    // With --no-backup there is no backup to report, so stderr stays empty.
    QVERIFY(none.err.isEmpty());
    QVERIFY(filesIn(folder).isEmpty());

    // Without --backup-dir, the same write puts exactly one file under dataHome in the window's
    // folder.
    const Run kept = dizctl({"write", sim.devicePath(), file}, dataHome);
    QCOMPARE(kept.exit, int(ExitStatus::Ok));
    QCOMPARE(filesIn(folder).size(), 1);
    // stderr names the full path of the file kept, not just the folder.
    QVERIFY2(kept.err.contains(QDir(folder).filePath(filesIn(folder).first())), qPrintable(kept.err));
}

// The backup folder is asked for beneath a plain file, so it cannot be created; the write must
// still finish with exit Ok and the modem holding the new image.
void TstDizctlDiff::writeGoesOnWhenTheBackupCannotBeKept()
{
    TempWorkDir work;
    const QString file = work.filePath("new.diz");
    QVERIFY(writeFile(file, setBy({"power=10"})));
    const QString notAFolder = work.filePath("plain");
    QVERIFY(writeFile(notAFolder, "x"));
    SimProcess sim({"--no-pace"});
    QVERIFY2(sim.isRunning(), qPrintable(sim.errorText()));

    const Run run = dizctl({"write", sim.devicePath(), file, "--backup-dir", notAFolder + "/backups"});
    QCOMPARE(run.exit, int(ExitStatus::Ok));
    QCOMPARE(sim.state().toHex(' '), setBy({"power=10"}).toHex(' '));
    // The message names the port and the folder that could not be made, and the next check
    // requires it to say the WRITE went on.
    QVERIFY2(run.err.contains(QStringLiteral("%1: no backup kept of what the modem held (cannot create the folder %2")
                                  .arg(sim.devicePath(), notAFolder + "/backups")),
             qPrintable(run.err));
    QVERIFY(run.err.contains("the WRITE went on"));
}

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TstDizctlDiff)
#include "tst_dizctldiff.moc"
