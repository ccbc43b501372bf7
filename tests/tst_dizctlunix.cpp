// dizctl in a production line's scripts: files through pipes, the link's
// timing, quiet runs, several modems checked at once, JSON a program can
// read, the window's names for fields, and the manual page beside --help.
#include "link/exchange.h"
#include "link/requestcatalogue.h"
#include "link/writereadback.h"
#include "model/configmodel.h"
#include "support/dizctlrun.h"
#include "support/bytes.h"
#include "support/fakemodem.h"
#include "support/simprocess.h"
#include "support/workdir.h"
#include "tools/dizctl/exitstatus.h"
#include "tools/modemsim/modemsim.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int CommandMs = 30000;

// Standard output as bytes: files pass through it.
struct Run {
    int exit = -1;
    QByteArray out;
    QString err;
};

QString program()
{
    return dizctlProgram();
}

// Runs dizctl to its end with `input` on its standard input; the event loop
// runs meanwhile, so that fake modems in this process answer it.
Run dizctl(const QStringList &arguments, const QByteArray &input = QByteArray())
{
    DizctlOptions options;
    options.input = input;
    options.timeoutMs = CommandMs;
    const DizctlRun run = runDizctl(arguments, options);
    return {run.exit, run.stdoutBytes, run.err};
}

QList<QJsonObject> jsonLines(const QByteArray &out)
{
    QList<QJsonObject> objects;
    for (const QByteArray &line : out.split('\n'))
        if (!line.isEmpty())
            objects << QJsonDocument::fromJson(line).object();
    return objects;
}

// A configuration unlike DEFAULT in the fields the tests look at, whose radio
// still agrees with itself: even parity, reset delay 30 s.
QByteArray benchImage()
{
    ConfigModel m;
    m.setImage(ModemSim::defaultImage());
    m.setParity(1);
    m.setResetDelay(3);
    return m.image();
}

QString saved(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    return writeFile(path, bytes) ? path : QString();
}

// The command names the overview's "Commands:" list gives.
QStringList helpCommands()
{
    const QString help = QString::fromUtf8(dizctl({"--help"}).out);
    const QString list = help.section(QStringLiteral("Commands:\n"), 1).section(QStringLiteral("\n\n"), 0, 0);
    QStringList names;
    static const QRegularExpression entry(QStringLiteral("^  ([a-z]+)"), QRegularExpression::MultilineOption);
    QRegularExpressionMatchIterator it = entry.globalMatch(list);
    while (it.hasNext())
        names << it.next().captured(1);
    return names;
}

} // namespace

class TstDizctlUnix : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void standardStreamsAsFiles_data();
    void standardStreamsAsFiles();
    void readAndWriteThroughPipes();
    void diffReadsEitherFileFromStdin();
    void usageErrorsAsJson_data();
    void usageErrorsAsJson();
    void retriesAreTheSendsASilentModemGets_data();
    void retriesAreTheSendsASilentModemGets();
    void quietSaysOnlyTheResult();
    void checkOverSeveralModems();
    void mismatchAsFields();
    void setSpeaksAsTheWindow_data();
    void setSpeaksAsTheWindow();
    void manPageNamesWhatTheHelpNames();

private:
    QTemporaryDir files;
};

void TstDizctlUnix::initTestCase()
{
    qRegisterMetaType<QProcess::ExitStatus>();
    QVERIFY2(QFileInfo(program()).isExecutable(), qPrintable(program()));
    QVERIFY(files.isValid());
}

void TstDizctlUnix::standardStreamsAsFiles_data()
{
    // IN is the file read and OUT the file written: a path, or '-'.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("input"); // "diz" or "json": what IN holds
    QTest::newRow("show") << QStringList{"show", "IN"} << "diz";
    QTest::newRow("set") << QStringList{"set", "IN", "parity=odd", "reset-delay=off", "-o", "OUT"} << "diz";
    QTest::newRow("export") << QStringList{"export", "IN", "-o", "OUT"} << "diz";
    QTest::newRow("import") << QStringList{"import", "IN", "-o", "OUT"} << "json";
    QTest::newRow("defaults") << QStringList{"defaults", "-o", "OUT"} << "diz";
}

// A file through a pipe is the file: what '-' reads and writes are the bytes
// the named files hold.
void TstDizctlUnix::standardStreamsAsFiles()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, input);
    const QString diz = saved(files, QStringLiteral("bench.diz"), benchImage());
    const QString json = files.filePath(QStringLiteral("bench.json"));
    QCOMPARE(dizctl({"export", diz, "-o", json}).exit, int(ExitStatus::Ok));
    const QString in = input == QLatin1String("json") ? json : diz;
    const QString out = files.filePath(QStringLiteral("out-%1").arg(QTest::currentDataTag()));
    const bool writes = arguments.contains(QStringLiteral("OUT"));

    QStringList named = arguments;
    named.replaceInStrings(QRegularExpression("^IN$"), in).replaceInStrings(QRegularExpression("^OUT$"), out);
    const Run byName = dizctl(named);
    QCOMPARE(byName.exit, int(ExitStatus::Ok));

    QStringList piped = arguments;
    piped.replaceInStrings(QRegularExpression("^(IN|OUT)$"), QStringLiteral("-"));
    const Run byPipe = dizctl(piped, *readFile(in));
    QCOMPARE(byPipe.exit, int(ExitStatus::Ok));
    QCOMPARE(byPipe.out, writes ? *readFile(out) : byName.out);
    QVERIFY(!byPipe.out.isEmpty());
    // What was saved is said where it does not mix with the file.
    if (writes)
        QVERIFY2(byPipe.err.contains(QStringLiteral("standard output")), qPrintable(byPipe.err));
    QVERIFY(!QFileInfo::exists(files.filePath(QStringLiteral("-"))) && !QFileInfo::exists(QStringLiteral("-")));
}

// READ to stdout gives the bytes READ to a file gives; WRITE from stdin
// leaves the modem holding the file.
void TstDizctlUnix::readAndWriteThroughPipes()
{
    TempWorkDir work;
    SimProcess sim({"--no-pace"});
    QVERIFY2(sim.isRunning(), qPrintable(sim.errorText()));

    const Run written = dizctl({"write", "--no-backup", sim.devicePath(), "-"}, benchImage());
    QCOMPARE(written.exit, int(ExitStatus::Ok));
    QCOMPARE(sim.state().toHex(' '), benchImage().toHex(' '));

    const QString file = work.filePath(QStringLiteral("read.diz"));
    QCOMPARE(dizctl({"read", sim.devicePath(), "-o", file}).exit, int(ExitStatus::Ok));
    const Run piped = dizctl({"read", "--quiet", sim.devicePath(), "-o", "-"});
    QCOMPARE(piped.exit, int(ExitStatus::Ok));
    QCOMPARE(piped.out.size(), ConfigModel::ImageSize);
    QCOMPARE(piped.out.toHex(' '), readFile(file)->toHex(' '));
    QVERIFY2(piped.err.isEmpty(), qPrintable(piped.err));
}

// diff tells a readable settings file on stdin from a settings file by its content.
void TstDizctlUnix::diffReadsEitherFileFromStdin()
{
    const QString diz = saved(files, QStringLiteral("diff.diz"), benchImage());
    const QString json = files.filePath(QStringLiteral("diff.json"));
    QCOMPARE(dizctl({"export", diz, "-o", json}).exit, int(ExitStatus::Ok));
    ConfigModel other;
    other.setImage(benchImage());
    other.setParity(2);
    const Run same = dizctl({"diff", diz, diz});
    QVERIFY(!same.out.contains("parity"));
    for (const QByteArray &input : {*readFile(diz), *readFile(json)}) {
        const Run piped = dizctl({"diff", "-", diz}, input);
        QCOMPARE(piped.exit, same.exit);
        QVERIFY2(!piped.out.contains("parity"), piped.out.constData());
    }
    const Run differs = dizctl({"diff", "--json", diz, "-"}, other.image());
    QVERIFY(differs.exit == int(ExitStatus::Different) || differs.exit == int(ExitStatus::LinkBreaks));
    QVERIFY2(differs.out.contains("\"parity\""), differs.out.constData());
}

void TstDizctlUnix::usageErrorsAsJson_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("said");
    const QString port = QStringLiteral("/dev/no-such-modem");
    QTest::newRow("stdin twice") << QStringList{"diff", "-", "-"} << "Standard input ('-') can be read only once.";
    QTest::newRow("timeout too short") << QStringList{"info", "--timeout", "99", port}
                                       << "--timeout takes a whole number from 100 to 60000, not '99'.";
    QTest::newRow("timeout too long") << QStringList{"read", "--timeout", "60001", port}
                                      << "--timeout takes a whole number from 100 to 60000, not '60001'.";
    QTest::newRow("timeout no number") << QStringList{"write", "--timeout", "3s", port, "x.diz"}
                                       << "--timeout takes a whole number from 100 to 60000, not '3s'.";
    QTest::newRow("no retries") << QStringList{"info", "--retries", "0", port}
                                << "--retries takes a whole number from 1 to 10, not '0'.";
    QTest::newRow("too many retries") << QStringList{"check", "--retries", "11", port, "--addresses", "3",
                                                     "--duration", "1s"}
                                      << "--retries takes a whole number from 1 to 10, not '11'.";
    QTest::newRow("unknown option") << QStringList{"show", "--baud", "x.diz"} << "Unknown option 'baud'.";
    QTest::newRow("unknown field") << QStringList{"set", "BENCH", "baud=9600", "-o", "x.diz"}
                                   << "Unknown field 'baud'; the names are serial-speed,";
}

// A usage error is refused before any port opens, with one JSON object a
// program can parse, and in words on stderr.
void TstDizctlUnix::usageErrorsAsJson()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, said);
    const QString bench = saved(files, QStringLiteral("usage.diz"), benchImage());
    arguments.replaceInStrings(QRegularExpression("^BENCH$"), bench);
    const Run run = dizctl(arguments + QStringList{"--json"});
    QCOMPARE(run.exit, int(ExitStatus::Usage));
    const QList<QJsonObject> objects = jsonLines(run.out);
    QCOMPARE(objects.size(), 1);
    QCOMPARE(objects.first().value("error").toString(), QStringLiteral("usage"));
    const QString message = objects.first().value("message").toString();
    QVERIFY2(message.startsWith(said), qPrintable(message));
    QVERIFY2(!message.contains(QLatin1String("..")), qPrintable(message));
    QVERIFY2(run.err.contains(said), qPrintable(run.err));
}

void TstDizctlUnix::retriesAreTheSendsASilentModemGets_data()
{
    QTest::addColumn<int>("retries");
    QTest::newRow("one send") << 1;
    QTest::newRow("three sends") << 3;
}

// A modem that never answers gets the request to enter configuration mode
// exactly as many times as --retries says, and is then said to be silent.
void TstDizctlUnix::retriesAreTheSendsASilentModemGets()
{
    QFETCH(int, retries);
    SimProcess silent({"--no-pace", "--silent"});
    QVERIFY2(silent.isRunning(), qPrintable(silent.errorText()));
    const Run run =
        dizctl({"info", "--timeout", "200", "--retries", QString::number(retries), silent.devicePath()});
    QCOMPARE(run.exit, int(ExitStatus::NoAnswer));
    QVERIFY2(run.err.contains(QStringLiteral("does not answer")), qPrintable(run.err));
    QTRY_COMPARE(silent.requestCount(hex("00 01")), retries);
}

// --quiet: the result on stdout and nothing on stderr, where a WRITE
// otherwise says where its backup went.
void TstDizctlUnix::quietSaysOnlyTheResult()
{
    TempWorkDir work;
    SimProcess sim({"--no-pace"});
    QVERIFY2(sim.isRunning(), qPrintable(sim.errorText()));
    const QString file = saved(files, QStringLiteral("quiet.diz"), benchImage());
    const QString backups = work.filePath(QStringLiteral("backups"));

    const Run told = dizctl({"write", "--backup-dir", backups, sim.devicePath(), file});
    QCOMPARE(told.exit, int(ExitStatus::Ok));
    QVERIFY2(told.err.contains(QStringLiteral("is kept in")), qPrintable(told.err));

    const Run quiet = dizctl({"write", "--quiet", "--backup-dir", backups, sim.devicePath(), file});
    QCOMPARE(quiet.exit, int(ExitStatus::Ok));
    QVERIFY2(quiet.err.isEmpty(), qPrintable(quiet.err));
    QCOMPARE(QString::fromUtf8(quiet.out), QStringLiteral("%1: WRITE complete \u2014 verified\n").arg(sim.devicePath()));
    QCOMPARE(QDir(backups).entryList(QDir::Files).size(), 2);

    // A problem is still said.
    const Run refused = dizctl({"show", "--quiet", files.filePath(QStringLiteral("missing.diz"))});
    QCOMPARE(refused.exit, int(ExitStatus::BadFile));
    QVERIFY(refused.err.contains(QStringLiteral("Not a settings file")));
}

// Two modems checked side by side: a line each per address, and the status
// of the one that fell short.
void TstDizctlUnix::checkOverSeveralModems()
{
    SimProcess near({"--no-pace", "--remotes", "3"});
    SimProcess far({"--no-pace", "--remotes", "7"});
    QVERIFY(near.isRunning() && far.isRunning());
    const Run run = dizctl({"check", "--json", near.devicePath(), far.devicePath(), "--addresses", "3",
                            "--duration", "2s"});
    QCOMPARE(run.exit, int(ExitStatus::BelowThreshold));
    const QList<QJsonObject> objects = jsonLines(run.out);
    QCOMPARE(objects.size(), 2);
    QCOMPARE(objects.at(0).value("port").toString(), near.devicePath());
    QCOMPARE(objects.at(0).value("address").toInt(), 3);
    QVERIFY(objects.at(0).value("met").toBool());
    QCOMPARE(objects.at(0).value("answered").toInt(), objects.at(0).value("polls").toInt());
    QCOMPARE(objects.at(1).value("port").toString(), far.devicePath());
    QVERIFY(!objects.at(1).value("met").toBool());
    QCOMPARE(objects.at(1).value("answered").toInt(), 0);
    // Both modems were polled.
    QVERIFY(near.requestCount("!01\x03") >= 1);
    QVERIFY(far.requestCount("!01\x03") >= 1);
    QVERIFY(run.err.contains(far.devicePath() + QStringLiteral(": an address answered fewer")));
    QVERIFY(!run.err.contains(near.devicePath() + QStringLiteral(": an address answered fewer")));
}

// A modem that acknowledges the WRITE and keeps what it held: --json names
// each field that differs with what was sent and what the modem reports.
void TstDizctlUnix::mismatchAsFields()
{
    TempWorkDir work;
    FakeModem modem;
    ConfigModel written;
    written.setImage(benchImage());
    written.setSpeed(38400);
    written.setParity(2);
    const QString file = saved(files, QStringLiteral("new.diz"), written.image());
    ModemSim held;
    QVERIFY(held.setImage(benchImage()));
    RequestInputs inputs;
    inputs.image = written.image();
    const QVector<SequenceStep> steps = readSequence() + writeSequence();
    for (const SequenceStep &step : steps) {
        inputs.argument = step.argument;
        const QByteArray request = makeRequestSpec(step.kind, inputs).request;
        modem.answer(request, deliveredFieldCount(step.kind) > 0 ? held.answer(request).reply : QByteArray("OK\r"));
    }

    const Run run = dizctl({"write", "--json", "--no-backup", modem.pty.slavePath(), file});
    QCOMPARE(run.exit, int(ExitStatus::VerifyMismatch));
    const QList<QJsonObject> objects = jsonLines(run.out);
    QCOMPARE(objects.size(), 1);
    QCOMPARE(objects.first().value("status").toString(), QStringLiteral("verify-mismatch"));
    const QJsonArray differences = objects.first().value("differences").toArray();
    QMap<QString, QPair<QString, QString>> byField;
    for (const QJsonValue &value : differences) {
        const QJsonObject d = value.toObject();
        byField.insert(d.value("field").toString(), {d.value("sent").toString(), d.value("reported").toString()});
    }
    QCOMPARE(byField.keys(), (QStringList{"parity", "serial_speed"}));
    QCOMPARE(byField.value("serial_speed"), qMakePair(QStringLiteral("38400 bps"), QStringLiteral("19200 bps")));
    QCOMPARE(byField.value("parity"), qMakePair(QStringLiteral("odd (8-bit data, odd parity)"),
                                                QStringLiteral("even (8-bit data, even parity)")));
}

void TstDizctlUnix::setSpeaksAsTheWindow_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("said");
    QTest::newRow("parity") << "parity=odd" << "parity even (8-bit data, even parity) \u2192 odd (8-bit data, odd parity)";
    QTest::newRow("Parity caption") << "Parity=none"
                                    << "parity even (8-bit data, even parity) \u2192 none (8-bit data, no parity)";
    QTest::newRow("Full Reboot caption") << "Full Reboot=on" << "watchdog off \u2192 on";
    QTest::newRow("full-reboot") << "full-reboot=on" << "watchdog off \u2192 on";
    QTest::newRow("WDT EN control") << "WDT EN=on" << "watchdog off \u2192 on";
    QTest::newRow("reset delay off") << "reset-delay=off" << "reset delay 30 s \u2192 off";
    QTest::newRow("Radio Module Reset Delay caption") << "Radio Module Reset Delay=60" << "reset delay 30 \u2192 60 s";
    QTest::newRow("Stop bit caption") << "Stop bit=2" << "stop bits 1 \u2192 2";
    QTest::newRow("Serial Data Rate caption") << "Serial Data Rate=9600" << "serial speed 19200 \u2192 9600 bps";
}

// set says each change as the window would show it, and takes the window's
// names for the fields as well as its own.
void TstDizctlUnix::setSpeaksAsTheWindow()
{
    QFETCH(QString, edit);
    QFETCH(QString, said);
    const QString file = saved(files, QStringLiteral("set.diz"), benchImage());
    const QString out = files.filePath(QStringLiteral("set-out.diz"));
    const Run run = dizctl({"set", "--json", file, edit, "-o", out});
    QCOMPARE(run.exit, int(ExitStatus::Ok));
    const QJsonObject object = jsonLines(run.out).value(0);
    const QStringList changed = object.value("changed").toVariant().toStringList();
    QVERIFY2(changed.contains(said), qPrintable(changed.join(" | ")));
    const QString text = QString::fromUtf8(dizctl({"set", file, edit, "-o", out}).out);
    QVERIFY2(text.contains(said), qPrintable(text));
}

// The manual page is made from the help: every command the help names has its
// section, with every option its own help lists, and the installed page is
// what the program prints.
void TstDizctlUnix::manPageNamesWhatTheHelpNames()
{
    const QStringList commands = helpCommands();
    QVERIFY2(commands.size() >= 12, qPrintable(commands.join(' ')));
    const Run man = dizctl({"--man"});
    QCOMPARE(man.exit, int(ExitStatus::Ok));
    const QString page = QString::fromUtf8(man.out);
    const std::optional<QByteArray> built =
        readFile(QFileInfo(QCoreApplication::applicationDirPath() + "/../tools/dizctl.1").absoluteFilePath());
    QVERIFY2(built.has_value(), "dizctl.1 was not built");
    QCOMPARE(*built, man.out);
    for (const QString &command : commands) {
        QVERIFY2(page.contains(QStringLiteral("\n.SS %1\n").arg(command)), qPrintable(command));
        const QString help = QString::fromUtf8(dizctl({command, "--help"}).out);
        static const QRegularExpression option(QStringLiteral("--[a-z][a-z-]*"));
        QRegularExpressionMatchIterator it = option.globalMatch(help);
        while (it.hasNext()) {
            QString escaped = it.next().captured(0);
            escaped.replace(QLatin1Char('-'), QStringLiteral("\\-"));
            QVERIFY2(page.contains(escaped), qPrintable(command + ' ' + escaped));
        }
    }
    QVERIFY(page.contains(QStringLiteral(".SH EXIT STATUS")));
}

QTEST_MAIN(TstDizctlUnix)
#include "tst_dizctlunix.moc"
