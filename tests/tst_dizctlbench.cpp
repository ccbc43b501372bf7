// dizctl bench as a production line runs it: modem simulator programs plugged
// in and pulled out under a watched folder (each one's --link is the port),
// the bench program writing each as it comes.
#include "model/configmodel.h"
#include "support/simprocess.h"
#include "support/workdir.h"
#include "tools/modemsim/modemsim.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <signal.h>

namespace {

constexpr int UnitMs = 30000;
// A modem that answers nothing is given up after its first request's two tries.
constexpr int SilentUnitMs = 15000;

enum Status { Ok = 0, Usage = 2, VerifyMismatch = 4, BadFile = 6 };

const QByteArray WriteSettings = QByteArray::fromHex("0118");
const QByteArray WriteDone = QByteArray::fromHex("240101");
const QByteArray ConfigModeOn = QByteArray::fromHex("0001");

QString program()
{
    return QFileInfo(QCoreApplication::applicationDirPath() + "/../tools/dizctl").absoluteFilePath();
}

// The configuration the line writes: the simulator's own but for the serial
// speed and the frame size, so that a unit left unwritten is told apart.
QByteArray lineImage()
{
    ConfigModel model;
    model.setImage(ModemSim::defaultImage());
    model.setSpeed(9600);
    model.setFrameSize(20);
    return model.image();
}

// One CSV line into its fields, quotes undone.
QStringList csvFields(const QString &line)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted && c == '"' && i + 1 < line.size() && line.at(i + 1) == '"') {
            field += c;
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    return fields << field;
}

// The report's lines as objects, whichever its form: CSV by its header's names.
QList<QJsonObject> reportUnits(const QString &path)
{
    const QStringList lines =
        QString::fromUtf8(readFile(path).value_or(QByteArray())).split('\n', Qt::SkipEmptyParts);
    QList<QJsonObject> units;
    if (path.endsWith(QLatin1String(".jsonl"))) {
        for (const QString &line : lines)
            units << QJsonDocument::fromJson(line.toUtf8()).object();
        return units;
    }
    const QStringList header = csvFields(lines.value(0));
    for (const QString &line : lines.mid(1)) {
        const QStringList fields = csvFields(line);
        QJsonObject unit;
        for (int i = 0; i < header.size(); ++i)
            unit.insert(header.at(i), fields.value(i));
        units << unit;
    }
    return units;
}

// The bench program, running while the test plugs units in and out.
class Bench
{
public:
    explicit Bench(const QStringList &arguments)
    {
        process.start(program(), QStringList{"bench"} + arguments);
        process.waitForStarted();
    }
    ~Bench()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }

    // The lines on stdout so far, each unit's JSON object and then the summary's.
    QList<QJsonObject> lines()
    {
        out += QString::fromUtf8(process.readAllStandardOutput());
        QList<QJsonObject> objects;
        for (const QString &line : out.split('\n', Qt::SkipEmptyParts))
            objects << QJsonDocument::fromJson(line.toUtf8()).object();
        return objects;
    }
    QString errors()
    {
        err += QString::fromUtf8(process.readAllStandardError());
        return err;
    }
    // Waits for the program to end by itself; its exit status, -1 if it did not.
    int finish(int timeoutMs = UnitMs)
    {
        if (!QTest::qWaitFor([this] { return process.state() == QProcess::NotRunning; }, timeoutMs))
            return -1;
        lines();
        errors();
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
    void signal(int number) { ::kill(pid_t(process.processId()), number); }

private:
    QProcess process;
    QString out;
    QString err;
};

} // namespace

class TstDizctlBench : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void eachUnitWrittenOnceAndReported_data();
    void eachUnitWrittenOnceAndReported();
    void replugWritesAgain();
    void twoUnitsAtOnceAreWrittenSideBySide();
    void failingUnitIsSaidAndNotRetried_data();
    void failingUnitIsSaidAndNotRetried();
    void unwritableReportStopsBeforeTheFirstUnit_data();
    void unwritableReportStopsBeforeTheFirstUnit();
    void argumentsRefused_data();
    void argumentsRefused();
    void signalEndsOnceTheUnitsOnTheLineAreDone_data();
    void signalEndsOnceTheUnitsOnTheLineAreDone();

private:
    // A unit plugged in: a simulator whose port appears as <line>/<name>.
    std::unique_ptr<SimProcess> plug(const QString &name, const QStringList &options = {})
    {
        auto sim = std::make_unique<SimProcess>(QStringList{"--no-pace", "--link", line->filePath(name)} + options);
        if (!sim->isRunning())
            qWarning("simulator: %s", qPrintable(sim->errorText()));
        return sim;
    }
    QString pattern() const { return line->filePath(QStringLiteral("*")); }

    std::unique_ptr<QTemporaryDir> files;
    std::unique_ptr<QTemporaryDir> line;
    QString file;
};

void TstDizctlBench::init()
{
    files = std::make_unique<QTemporaryDir>();
    line = std::make_unique<QTemporaryDir>();
    file = files->filePath(QStringLiteral("line.diz"));
    QVERIFY(writeFile(file, lineImage()));
}

void TstDizctlBench::eachUnitWrittenOnceAndReported_data()
{
    QTest::addColumn<QString>("report");
    QTest::newRow("CSV") << QStringLiteral("report.csv");
    QTest::newRow("JSON lines") << QStringLiteral("report.jsonl");
}

// Units plugged in one after another are each written once, however long they
// stay; the line and the report say what each modem said of itself.
void TstDizctlBench::eachUnitWrittenOnceAndReported()
{
    QFETCH(QString, report);
    const QString reportPath = files->filePath(report);
    const QString backups = files->filePath(QStringLiteral("backups"));
    Bench bench({file, "--json", "--ports", pattern(), "--report", reportPath, "--units", "2", "--backup-dir",
                 backups});
    QTRY_VERIFY_WITH_TIMEOUT(bench.errors().contains(QLatin1String("waiting for ports")), UnitMs);
    auto first = plug(QStringLiteral("unit1"), {"--firmware", "4.0.1"});
    QTRY_COMPARE_WITH_TIMEOUT(bench.lines().size(), 1, UnitMs);
    auto second = plug(QStringLiteral("unit2"), {"--hardware", "Diz-50868-232"});
    QCOMPARE(bench.finish(), int(Ok));

    // The first stayed plugged in while the bench watched for the second.
    QCOMPARE(first->requestCount(WriteSettings), 1);
    QCOMPARE(second->requestCount(WriteSettings), 1);
    QCOMPARE(first->state().toHex(' '), lineImage().toHex(' '));
    QCOMPARE(second->state().toHex(' '), lineImage().toHex(' '));

    const QList<QJsonObject> lines = bench.lines();
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(2), QJsonObject({{"units", 2}, {"verified", 2}, {"failed", 0}}));
    const QList<QJsonObject> units = reportUnits(reportPath);
    QCOMPARE(units.size(), 2);
    const QStringList ports = {line->filePath("unit1"), line->filePath("unit2")};
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(units.at(i).value("port").toString(), ports.at(i));
        QCOMPARE(units.at(i).value("result").toString(), QStringLiteral("verified"));
        QCOMPARE(units.at(i).value("port"), lines.at(i).value("port"));
        QCOMPARE(units.at(i).value("time"), lines.at(i).value("time"));
        // What the unit held is kept, and the line says where.
        const QString backup = units.at(i).value("backup").toString();
        QVERIFY2(backup.startsWith(backups + '/'), qPrintable(backup));
        QCOMPARE(readFile(backup).value_or(QByteArray()).toHex(' '), ModemSim::defaultImage().toHex(' '));
    }
    QCOMPARE(units.at(0).value("firmware").toString(), QStringLiteral("4.0.1"));
    QCOMPARE(units.at(1).value("hardware").toString(), QStringLiteral("Diz-50868-232"));
    QVERIFY(!units.at(0).value("identification_code").toString().isEmpty());
    QCOMPARE(bench.errors().count(QStringLiteral("waiting for ports matching %1").arg(pattern())), 1);
}

// A unit pulled out and plugged in again is a new unit.
void TstDizctlBench::replugWritesAgain()
{
    Bench bench({file, "--no-backup", "--ports", pattern(), "--units", "2"});
    // Plugged only once the bench has looked and found nothing, as the count below expects.
    QTRY_VERIFY_WITH_TIMEOUT(bench.errors().contains(QLatin1String("waiting for ports")), UnitMs);
    auto unit = plug(QStringLiteral("unit1"));
    QTRY_COMPARE_WITH_TIMEOUT(bench.lines().size(), 1, UnitMs);
    unit.reset();
    QTRY_VERIFY_WITH_TIMEOUT(bench.errors().contains(QStringLiteral("%1: unplugged").arg(line->filePath("unit1"))),
                             UnitMs);
    unit = plug(QStringLiteral("unit1"));
    QCOMPARE(bench.finish(), int(Ok));
    QCOMPARE(unit->requestCount(WriteSettings), 1);
    QCOMPARE(unit->state().toHex(' '), lineImage().toHex(' '));
    QCOMPARE(bench.lines().size(), 3);
    // Nothing matched while it was out; that was said only at the start.
    QCOMPARE(bench.errors().count(QStringLiteral("waiting for ports matching")), 1);
}

// Units plugged in together do not wait for each other: the second's READ
// begins while the first's WRITE has not ended.
void TstDizctlBench::twoUnitsAtOnceAreWrittenSideBySide()
{
    auto first = plug(QStringLiteral("unit1"), {"--latency", "100"});
    auto second = plug(QStringLiteral("unit2"), {"--latency", "100"});
    Bench bench({file, "--no-backup", "--json", "--ports", pattern(), "--units", "2"});
    QTRY_VERIFY_WITH_TIMEOUT(first->requestCount(ConfigModeOn) > 0 && second->requestCount(ConfigModeOn) > 0,
                             UnitMs);
    QCOMPARE(first->requestCount(WriteDone) + second->requestCount(WriteDone), 0);
    QCOMPARE(bench.finish(), int(Ok));
    QCOMPARE(first->state().toHex(' '), lineImage().toHex(' '));
    QCOMPARE(second->state().toHex(' '), lineImage().toHex(' '));
    QCOMPARE(bench.lines().size(), 3);
    QVERIFY(bench.errors().isEmpty());
}

void TstDizctlBench::failingUnitIsSaidAndNotRetried_data()
{
    QTest::addColumn<QStringList>("options"); // of the failing unit
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("said"); // in the line's message
    // The first two block writes carry the settings: acknowledged, then lost.
    QTest::newRow("mismatch") << QStringList{"--ignore-block", "1,2"} << "mismatch"
                              << "the modem reports different: serial speed 9600 \u2192 19200 bps";
    QTest::newRow("no answer") << QStringList{"--silent"} << "no answer" << "does not answer";
}

// A unit that fails is said once and left alone: only a replug retries it.
void TstDizctlBench::failingUnitIsSaidAndNotRetried()
{
    QFETCH(QStringList, options);
    QFETCH(QString, result);
    QFETCH(QString, said);
    const QString reportPath = files->filePath(QStringLiteral("report.csv"));
    Bench bench({file, "--no-backup", "--json", "--ports", pattern(), "--report", reportPath, "--units", "2"});
    auto failing = plug(QStringLiteral("unit1"), options);
    QTRY_COMPARE_WITH_TIMEOUT(bench.lines().size(), 1, SilentUnitMs);
    const QJsonObject failed = bench.lines().at(0);
    QCOMPARE(failed.value("result").toString(), result);
    QVERIFY2(failed.value("message").toString().contains(said), qPrintable(failed.value("message").toString()));
    // Every READ and WRITE begins with it; the request leaving configuration mode may still be on its way.
    const int sequencesBeforeItsLine = failing->requestCount(ConfigModeOn);
    // The failing unit stays plugged in while a good one is written.
    auto good = plug(QStringLiteral("unit2"));
    QCOMPARE(bench.finish(), int(VerifyMismatch));
    QCOMPARE(failing->requestCount(ConfigModeOn), sequencesBeforeItsLine);
    QCOMPARE(good->state().toHex(' '), lineImage().toHex(' '));
    const QList<QJsonObject> lines = bench.lines();
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(2), QJsonObject({{"units", 2}, {"verified", 1}, {"failed", 1}}));
    const QList<QJsonObject> units = reportUnits(reportPath);
    QCOMPARE(units.size(), 2);
    QCOMPARE(units.at(0).value("result").toString(), result);
    // The fields that differ reach the report whole, commas and all.
    QCOMPARE(units.at(0).value("message").toString(), failed.value("message").toString());
    QCOMPARE(units.at(1).value("result").toString(), QStringLiteral("verified"));
}

void TstDizctlBench::unwritableReportStopsBeforeTheFirstUnit_data()
{
    QTest::addColumn<QString>("report"); // under the files folder
    QTest::newRow("folder missing") << QStringLiteral("missing/report.csv");
    QTest::newRow("a folder") << QStringLiteral("taken.jsonl");
}

void TstDizctlBench::unwritableReportStopsBeforeTheFirstUnit()
{
    QFETCH(QString, report);
    QVERIFY(QDir(files->path()).mkdir(QStringLiteral("taken.jsonl")));
    auto unit = plug(QStringLiteral("unit1"));
    Bench bench({file, "--no-backup", "--ports", pattern(), "--report", files->filePath(report)});
    QCOMPARE(bench.finish(), int(BadFile));
    QVERIFY2(bench.errors().contains(QStringLiteral("the report %1 cannot be written").arg(files->filePath(report))),
             qPrintable(bench.errors()));
    QVERIFY(bench.lines().isEmpty());
    QCOMPARE(unit->requestCount(QByteArray()), 0);
}

void TstDizctlBench::argumentsRefused_data()
{
    QTest::addColumn<QStringList>("arguments"); // after the settings file
    QTest::addColumn<QString>("said");
    QTest::newRow("no ports") << QStringList{} << "bench needs --ports PATTERN";
    QTest::newRow("report of no known form") << QStringList{"--ports", "/dev/ttyUSB*", "--report", "r.txt"}
                                             << "--report takes a file ending in .csv or .jsonl";
    QTest::newRow("no units") << QStringList{"--ports", "/dev/ttyUSB*", "--units", "0"}
                              << "--units takes a number of units of 1 or more";
    QTest::newRow("backup both ways") << QStringList{"--ports", "/dev/ttyUSB*", "--no-backup", "--backup-dir", "b"}
                                      << "--no-backup and --backup-dir contradict each other";
}

void TstDizctlBench::argumentsRefused()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, said);
    Bench bench(QStringList{file} + arguments);
    QCOMPARE(bench.finish(), int(Usage));
    QVERIFY2(bench.errors().contains(said), qPrintable(bench.errors()));
}

void TstDizctlBench::signalEndsOnceTheUnitsOnTheLineAreDone_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<bool>("unitOnTheLine");
    QTest::newRow("SIGINT during a WRITE") << int(SIGINT) << true;
    QTest::newRow("SIGTERM while waiting") << int(SIGTERM) << false;
}

// Ctrl-C on the line: the unit being written is finished, not cut, and the
// summary is said.
void TstDizctlBench::signalEndsOnceTheUnitsOnTheLineAreDone()
{
    QFETCH(int, signalNumber);
    QFETCH(bool, unitOnTheLine);
    Bench bench({file, "--no-backup", "--json", "--ports", pattern()});
    QTRY_VERIFY_WITH_TIMEOUT(bench.errors().contains(QLatin1String("waiting for ports")), UnitMs);
    std::unique_ptr<SimProcess> unit;
    if (unitOnTheLine) {
        unit = plug(QStringLiteral("unit1"), {"--latency", "100"});
        QTRY_VERIFY_WITH_TIMEOUT(unit->requestCount(WriteSettings) > 0, UnitMs);
    }
    bench.signal(signalNumber);
    QCOMPARE(bench.finish(), int(Ok));
    const QList<QJsonObject> lines = bench.lines();
    QCOMPARE(lines.size(), unitOnTheLine ? 2 : 1);
    QCOMPARE(lines.last(), QJsonObject({{"units", unitOnTheLine ? 1 : 0}, {"verified", unitOnTheLine ? 1 : 0},
                                        {"failed", 0}}));
    if (unitOnTheLine) {
        QCOMPARE(lines.first().value("result").toString(), QStringLiteral("verified"));
        QCOMPARE(unit->state().toHex(' '), lineImage().toHex(' '));
    }
}

QTEST_GUILESS_MAIN(TstDizctlBench)
#include "tst_dizctlbench.moc"
