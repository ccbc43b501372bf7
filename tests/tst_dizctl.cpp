// dizctl as a user runs it: the program started for each command, against
// the modem simulator program, fake modems on pseudo-terminals and settings
// files, compared with what the window does with the same modem and edits.
#include "control/mainwindow.h"
#include "link/requestcatalogue.h"
#include "model/bytefields.h"
#include "model/configmodel.h"
#include "model/paramtables.h"
#include "model/radioblocks.h"
#include "model/valuetexts.h"
#include "support/dizctlrun.h"
#include "support/appundertest.h"
#include "support/bytes.h"
#include "support/clicks.h"
#include "support/configmode.h"
#include "support/fakemodem.h"
#include "support/lookup.h"
#include "support/simprocess.h"
#include "support/storingmodem.h"
#include "support/testsettings.h"
#include "support/workdir.h"
#include "tools/modemsim/modemsim.h"
#include "widgets/devicemark.h"
#include "widgets/w_comport.h"
#include "widgets/w_pb.h"
#include "widgets/w_quality.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDial>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <vector>

#include <signal.h>

namespace {

// Upper bound for one dizctl run started through dizctl(), and for the waits on a process started
// by hand; a run that takes longer than this fails its test.
constexpr int CommandMs = 30000;
// A modem that answers nothing is given up after its first request's two tries.
constexpr int SilentMs = 6000;
// Bound on the window's own sequence after connecting, in the test that compares a window's save
// with a file made by dizctl.
constexpr int QuickSequenceMs = 5000;

// Start of the radio setup block inside a whole image; benchImage adds each field offset to it
// when it writes 16-bit fields.
constexpr int SetupAt = ConfigModel::RadioSetupOffset;
// Start of the FS block inside the image, used the same way for the frequency fields.
constexpr int FsAt = ConfigModel::FsOffset;

// The exit statuses the tests expect from dizctl. Each check compares run.exit, a QProcess exit
// code or a JSON "exit" value with int() of one of these, so a renumbering here must match the
// program.
enum Status { Ok = 0, Usage = 2, NoAnswer = 3, VerifyMismatch = 4, PortError = 5, BadFile = 6, BelowThreshold = 7 };

using Run = DizctlRun;

// Path of the dizctl executable. initTestCase checks that it can be run, and the tests that need
// ldd, script(1) or signals start it themselves instead of going through dizctl().
QString program()
{
    return dizctlProgram();
}

// Runs dizctl to its end. The event loop runs meanwhile, so that fake modems
// in this process answer it.
Run dizctl(const QStringList &arguments, int timeoutMs = CommandMs)
{
    // Only the timeout is set; every other option keeps its default. Callers that pass nothing get
    // CommandMs.
    DizctlOptions options;
    options.timeoutMs = timeoutMs;
    return runDizctl(arguments, options);
}

// Parses one line of --json output. A line that is not a JSON object gives an empty object, so a
// later value() lookup yields an undefined value and the comparison fails instead of crashing.
QJsonObject jsonLine(const QString &line)
{
    return QJsonDocument::fromJson(line.toUtf8()).object();
}

// Splits stdout into lines and drops empty ones, so the final newline adds no entry. With --json
// each entry is one object; in text mode each entry is usually one port's result.
QStringList outLines(const Run &run)
{
    return run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The bench modem: RS-485 at 9600 bit/s, even parity, 2 stop bits, Tx-Rx delay
// 1.2 ms, 20-byte frames, test address 9, reset delay 30 s, on 868.775 MHz at 10 dBm.
QByteArray benchImage()
{
    // Starts from the simulator's default image, so every byte past the settings block and the two
    // fields set below keeps the simulator's value.
    QByteArray image = ModemSim::defaultImage();
    // Overwrites the first SettingsSize bytes with a freshly built settings block, so none of the
    // default device settings survive.
    image.replace(0, ConfigModel::SettingsSize, settingsBlock(9600, 20, 1, 1, 12, 0, 3, 9, 300));
    // Writes go through a pointer into the array's own buffer. The non-const data() gives this
    // copy its own storage, so the defaults returned by ModemSim are not touched.
    auto *bytes = reinterpret_cast<quint8 *>(image.data());
    // Each field is written at the block's start plus the field's offset, as a 16-bit value in
    // whatever order writeU16 uses.
    writeU16(bytes + SetupAt, RadioSetupField::TxPower, 0x38D3);
    writeU16(bytes + FsAt, FsField::Frequency, 868);
    writeU16(bytes + FsAt, FsField::FractFreq, 50790);
    return image;
}

// A modem of values no control shows: 24,660 bit/s with 25 kHz deviation (an
// index of 2.03), parity 5, frame size 100, 32 sync bits, an unknown power code.
QByteArray unusualImage()
{
    // The setters below go through ConfigModel, so the image is laid out as the model lays it out,
    // and no byte offsets are needed here.
    ConfigModel m;
    m.setImage(ModemSim::defaultImage());
    m.setParity(5);
    m.setFrameSize(100);
    m.setRateWord(16161);
    m.setDeviationSteps(100);
    m.setSyncBits(32);
    m.setTxPower(0x1234);
    // The result is a whole image whose values fall between or outside the choices the window's
    // controls offer. The READ rows in readThenEditsAsTheWindow use it to check that such values
    // survive unchanged.
    return m.image();
}

// The start-up image with a radio rate word, a deviation and an RX filter code.
QByteArray radioImage(quint32 rateWord, int deviationSteps, quint8 rxBw)
{
    // Used with 16161 and 100 for the RX filter rows, and with 32768 and the rows' step counts for
    // the modulation index rows. Nothing else in the default image changes.
    ConfigModel m;
    m.setImage(ModemSim::defaultImage());
    m.setRateWord(rateWord);
    m.setDeviationSteps(deviationSteps);
    m.setRxBw(rxBw);
    return m.image();
}

// What 'show' prints for a field, after its label.
QString shownLine(const QString &out, const QString &label)
{
    // A line matches when it starts with the escaped label followed by at least two spaces. With
    // MultilineOption, ^ and $ match at each line of the output. For example "RX filter
    // 39 kHz (code 0x20)" gives "39 kHz (code 0x20)".
    const QRegularExpression line(QStringLiteral("^%1 {2,}(.*)$").arg(QRegularExpression::escape(label)),
                                  QRegularExpression::MultilineOption);
    // When no line matches, the capture is an empty string, so a missing field shows up as a
    // failed comparison.
    return line.match(out).captured(1);
}

QString saved(const QTemporaryDir &dir, const QString &name, const QByteArray &image)
{
    // Files go into the shared `files` directory, which lasts for the whole test case, so each
    // call with the same name replaces the file the earlier test wrote.
    const QString path = dir.filePath(name);
    // A failed write gives an empty path rather than a path to a missing file.
    return writeFile(path, image) ? path : QString();
}

QWidget *visibleNamed(MainWindow *window, const QString &name)
{
    // Several widgets can share one object name, such as the modulation index boxes. Only the
    // first visible one is returned, and nullptr when none is shown.
    for (QWidget *w : window->findChildren<QWidget *>(name))
        if (w->isVisible())
            return w;
    return nullptr;
}

// Types a number into a spin box as a user does, and confirms it.
void typeText(QWidget *box, const QString &text)
{
    // Ctrl+A selects what the box holds, so the typed text replaces it instead of being added to
    // it.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, text);
    // Enter makes the box commit the typed value, as a user's confirmation would.
    QTest::keyClick(box, Qt::Key_Enter);
}

// Makes one dizctl "name=value" edit through the window's control for it.
bool editInWindow(AppUnderTest &app, const QString &assignment)
{
    MainWindow *w = app.window();
    // The name is the text before the first '='. The value is everything after it, so a value may
    // itself contain '='.
    const QString name = assignment.section(QLatin1Char('='), 0, 0);
    const QString value = assignment.section(QLatin1Char('='), 1);
    if (name == QLatin1String("serial-speed")) {
        // Finds the radio button labelled with the value and " bps", for example "38400 bps". The
        // edit fails when no such button exists or when the click did not leave it checked.
        QRadioButton *button = withText<QRadioButton>(w, value + " bps");
        if (button)
            userClick(button);
        return button && button->isChecked();
    }
    if (name == QLatin1String("parity")) {
        // Maps dizctl's parity words to combo positions: "odd" is index 2, and that item's text is
        // then chosen. A word not in the list gives index -1, whose item text is empty.
        const QStringList names = {"none", "even", "odd", "9-bit"};
        return chooseItem(app.control<QComboBox>("Parity"),
                          app.control<QComboBox>("Parity")->itemText(names.indexOf(value)));
    }
    // The stop bit combo is chosen by an item whose text equals the value itself.
    if (name == QLatin1String("stop-bits"))
        return chooseItem(app.control<QComboBox>("Stop bit"), value);
    if (name == QLatin1String("delay-tx-rx")) {
        // The box counts tenths of a millisecond: "3.7" becomes 37, and "1.2" would become 12.
        typeText(app.control<QSpinBox>("Delay Tx-Rx"), QString::number(qRound(value.toDouble() * 10)));
        return true;
    }
    if (name == QLatin1String("test-address") || name == QLatin1String("serial-timeout")
        || name == QLatin1String("modulation-index")) {
        // All three fields are typed into the visible control with this name. The edit is reported
        // as made without reading the control back.
        const QString control = name == QLatin1String("test-address")     ? "Test address"
                              : name == QLatin1String("serial-timeout") ? "Serial Timeout"
                                                                        : "Modulation Index";
        typeText(visibleNamed(w, control), value);
        return true;
    }
    if (name == QLatin1String("frame-size")) {
        // One move of the slider to the place.
        app.control<QSlider>("Radio Delay")->setValue(value.toInt());
        // Succeeds only when the slider kept the value, so a frame size outside its range fails
        // the edit.
        return app.control<QSlider>("Radio Delay")->value() == value.toInt();
    }
    if (name == QLatin1String("sync-bits")) {
        // Clicks every sync-bit button under the quality panel whose value equals the requested
        // count. The result is true even when no button matched.
        for (W_Rb *rb : w->findChild<W_Quality *>()->findChildren<W_Rb *>())
            if (rb->value() == value.toInt())
                userClick(rb);
        return true;
    }
    if (name == QLatin1String("power"))
        return stepTo(w->findChild<QDial *>(), ParamTables::instance()->powerLabels().indexOf(value));
    if (name == QLatin1String("reset-delay")) {
        // The Reset Delay combo is hidden until Freeze Protection is pressed, and a hidden control
        // cannot be chosen as a user would.
        if (!app.control<QComboBox>("Reset Delay")->isVisible())
            app.press("Freeze Protection");
        // Items read as seconds with a suffix, for example "120 sec".
        return chooseItem(app.control<QComboBox>("Reset Delay"), value + " sec");
    }
    if (name == QLatin1String("watchdog")) {
        // A single click toggles the box. The check below succeeds only when the toggle lands on
        // the requested state, so this relies on the box starting opposite to the value (the bench
        // file shows the watchdog off).
        userClick(app.control<QCheckBox>("WDT EN"));
        return app.control<QCheckBox>("WDT EN")->isChecked() == (value == QLatin1String("on"));
    }
    if (name == QLatin1String("channel")) {
        // Picks the channel button whose full text is the value with " MHz", for example "868.925
        // MHz". It clicks once and stops; no match fails the edit.
        for (W_Pb *pb : w->findChildren<W_Pb *>())
            if (pb->fullText() == value + " MHz") {
                QTest::mouseClick(pb, Qt::LeftButton);
                return true;
            }
        return false;
    }
    if (name == QLatin1String("radio-rate")) {
        // The window offers no control for it; its edit is the one DEFAULT makes.
        return QMetaObject::invokeMethod(w, "slValueChange", Q_ARG(QString, QStringLiteral("Radio Data Rate")),
                                         Q_ARG(int, ParamTables::instance()->indexOfRate(value.toInt())));
    }
    // Any other name fails, so a dizctl edit without a mapping here fails the test instead of
    // being skipped.
    return false;
}

// Requests a fake modem gets and its replies: READ from `held`, every WRITE
// block acknowledged, the read-back from `held` again.
void answerWithHeldBlocks(FakeModem *modem, const QByteArray &held, const QByteArray &sent)
{
    // A simulator in this process that holds `held` and builds the replies the fake modem will
    // give.
    ModemSim sim;
    QVERIFY(sim.setImage(held));
    RequestInputs inputs;
    // The requests are built from the image dizctl will send, so the WRITE requests registered
    // here are byte for byte the ones dizctl sends from the file.
    inputs.image = sent;
    // READ's steps come first and then WRITE's, the order dizctl uses them in a write.
    QVector<SequenceStep> steps = readSequence() + writeSequence();
    for (const SequenceStep &step : steps) {
        inputs.argument = step.argument;
        const QByteArray request = makeRequestSpec(step.kind, inputs).request;
        // Steps that deliver fields are reads: they get the simulator's reply built from `held`.
        // Every other step is acknowledged with "OK\r". A read-back that repeats a READ request
        // therefore gets the old configuration again.
        const bool reads = deliveredFieldCount(step.kind) > 0;
        // Each request is registered with the reply the fake modem gives to it.
        modem->answer(request, reads ? sim.answer(request).reply : QByteArray("OK\r"));
    }
}

} // namespace

class TstDizctl : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void helpForEveryCommand_data();
    void helpForEveryCommand();
    void badArguments_data();
    void badArguments();
    void argumentsRefusedBeforeAnyPort_data();
    void argumentsRefusedBeforeAnyPort();
    void readRefusesOutputsThatCollide();
    void portNamedTwiceIsUsedOnce_data();
    void portNamedTwiceIsUsedOnce();
    void checkCountsEveryPollItsDurationHolds_data();
    void checkCountsEveryPollItsDurationHolds();
    void hugeRangeFileCorrectionLeavesTheRadioRateSane();
    void linksNoGuiModules();
    void portsAsTheWindowListsThem();

    void infoSaysWhatTheModemSays();
    void silentModem();
    void readThenEditsAsTheWindow_data();
    void readThenEditsAsTheWindow();
    void readIntoAnUnwritablePlace();
    void readShowsWithoutAFile();
    void writeVerifiesEachModem();
    void writeToSeveralModemsAtOnce();
    void verifyMismatch();
    void writeNotVerifiedWithoutReadBack();
    void modemGoneDuringWrite();
    void interruptedWrite_data();
    void interruptedWrite();
    void progressOnlyOnATerminal();
    void badFiles_data();
    void badFiles();
    void longFileLoadsItsSettings();

    void showAsTheWindowShows();
    void setDerivesAsTheWindow();
    void showAfterARadioRateAgreesWithItself_data();
    void showAfterARadioRateAgreesWithItself();
    void rxFilterReadsAsInTheWindow_data();
    void rxFilterReadsAsInTheWindow();
    void modulationIndexAsTheBoxShowsIt_data();
    void modulationIndexAsTheBoxShowsIt();
    void setRefusesWithWhatIsAllowed_data();
    void setRefusesWithWhatIsAllowed();
    void defaultsAsTheWindow_data();
    void defaultsAsTheWindow();

    void checkCountsPollsPerAddress();
    void writeToEightPacedModemsAsToOne();

private:
    // Holds the settings that useTestSettings points this test case at.
    QTemporaryDir settingsDir;
    // Shared by every test for files passed to dizctl and to the simulators; saved() writes into
    // it.
    QTemporaryDir files;
};

void TstDizctl::initTestCase()
{
    // Settings go to a temporary place under this test case's own name.
    useTestSettings(QStringLiteral("TstDizctl"), settingsDir.path());
    // Turns off debug output in the diz categories so failures are not buried in it.
    QLoggingCategory::setFilterRules(QStringLiteral("diz.*.debug=false"));
    registerTypeParser();
    // QSignalSpy on QProcess::finished needs QProcess::ExitStatus registered as a meta type to
    // record that argument.
    qRegisterMetaType<QProcess::ExitStatus>();
    // Fails the whole test case at once when the dizctl program is missing or cannot be run.
    QVERIFY2(QFileInfo(program()).isExecutable(), qPrintable(program()));
}

void TstDizctl::helpForEveryCommand_data()
{
    QTest::addColumn<QString>("command");
    // One row per command, named after the command.
    for (const char *command : {"ports", "info", "read", "write", "show", "set", "defaults", "check"})
        QTest::newRow(command) << QString::fromLatin1(command);
}

void TstDizctl::helpForEveryCommand()
{
    QFETCH(QString, command);
    // The general help lists each command on its own line, indented by two spaces and followed by
    // a space.
    const Run overview = dizctl({"--help"});
    QCOMPARE(overview.exit, int(Ok));
    QVERIFY(overview.out.contains(QStringLiteral("\n  %1 ").arg(command)));
    // Each command's own help starts with its usage line, mentions --json and the exit statuses,
    // and writes nothing to stderr.
    const Run help = dizctl({command, "--help"});
    QCOMPARE(help.exit, int(Ok));
    QVERIFY2(help.out.startsWith(QStringLiteral("Usage: dizctl %1").arg(command)), qPrintable(help.out));
    QVERIFY(help.out.contains(QLatin1String("--json")));
    QVERIFY(help.out.contains(QLatin1String("Exit status:")));
    QVERIFY(help.err.isEmpty());

    // The version line is "dizctl" followed by at least a major and a minor number.
    const Run version = dizctl({"--version"});
    QCOMPARE(version.exit, int(Ok));
    QVERIFY(QRegularExpression(QStringLiteral("^dizctl \\d+\\.\\d+")).match(version.out).hasMatch());
}

void TstDizctl::badArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("said");
    // A run with no arguments at all is a usage error too.
    QTest::newRow("no command") << QStringList{} << "No command given";
    QTest::newRow("unknown command") << QStringList{"flash", "x"} << "Unknown command 'flash'";
    // Options before the command are refused rather than taken.
    QTest::newRow("option first") << QStringList{"--json", "info", "x"} << "Options go after the command";
    QTest::newRow("unknown option") << QStringList{"info", "--fast", "x"} << "Unknown option 'fast'";
    QTest::newRow("info, no port") << QStringList{"info"} << "at least one port";
    QTest::newRow("write, no port") << QStringList{"write", "a.diz"} << "at least one port and then the settings file";
    QTest::newRow("show, two files") << QStringList{"show", "a.diz", "b.diz"} << "one settings file";
    QTest::newRow("set, no edit") << QStringList{"set", "a.diz", "-o", "b.diz"} << "at least one NAME=VALUE";
    QTest::newRow("set, no output") << QStringList{"set", "a.diz", "power=14"} << "needs -o";
    QTest::newRow("defaults, no output") << QStringList{"defaults"} << "needs -o";
    // Two ports with one -o name that lacks {port} would need two files under one name; the
    // message names the placeholder.
    QTest::newRow("read, one output for two") << QStringList{"read", "a", "b", "-o", "x.diz"} << "{port}";
    QTest::newRow("check, no port") << QStringList{"check", "--addresses", "3", "--duration", "5s"}
                                    << "at least one port";
    QTest::newRow("check, no addresses") << QStringList{"check", "a", "--duration", "5s"} << "--addresses";
    // An address of 64 is refused, as is the same address given twice in the next row.
    QTest::newRow("check, address 64") << QStringList{"check", "a", "--addresses", "3,64", "--duration", "5s"}
                                       << "'64' is none";
    QTest::newRow("check, address twice") << QStringList{"check", "a", "--addresses", "3,3", "--duration", "5s"}
                                          << "names 3 twice";
    QTest::newRow("check, bad duration") << QStringList{"check", "a", "--addresses", "3", "--duration", "soon"}
                                         << "--duration takes a time";
    // The share must not be above 1.
    QTest::newRow("check, share above 1")
        << QStringList{"check", "a", "--addresses", "3", "--duration", "5s", "--min-answered", "1.5"}
        << "--min-answered takes a share";
}

void TstDizctl::badArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, said);
    TempWorkDir work;
    const Run run = dizctl(arguments);
    // Each row exits with the usage status, prints nothing on stdout, and points to --help on
    // stderr.
    QCOMPARE(run.exit, int(Usage));
    QVERIFY(run.out.isEmpty());
    QVERIFY2(run.err.contains(said), qPrintable(run.err));
    QVERIFY(run.err.contains(QLatin1String("--help")));
}

void TstDizctl::argumentsRefusedBeforeAnyPort_data()
{
    // PORT is a port no test opens, OUT a file that must not appear, FILE a whole settings file.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("said");
    // An empty string used as an argument, to stand for a port, file or -o name that names
    // nothing.
    const QString empty;
    QTest::newRow("info, empty port") << QStringList{"info", "PORT", empty} << "A port name is empty.";
    QTest::newRow("read, empty port") << QStringList{"read", empty, "-o", "OUT"} << "A port name is empty.";
    QTest::newRow("write, empty port") << QStringList{"write", "PORT", empty, "FILE"} << "A port name is empty.";
    QTest::newRow("check, empty port") << QStringList{"check", empty, "--addresses", "3", "--duration", "5s"}
                                       << "A port name is empty.";
    QTest::newRow("write, empty file") << QStringList{"write", "PORT", empty} << "The settings file name is empty.";
    QTest::newRow("show, empty file") << QStringList{"show", empty} << "The settings file name is empty.";
    QTest::newRow("set, empty file") << QStringList{"set", empty, "power=14", "-o", "OUT"}
                                     << "The settings file name is empty.";
    QTest::newRow("read, empty -o") << QStringList{"read", "PORT", "-o", empty} << "-o names no file.";
    QTest::newRow("set, empty -o") << QStringList{"set", "FILE", "power=14", "-o", empty} << "-o names no file.";
    // nan is refused as a share, with the text quoting it back.
    QTest::newRow("share nan")
        << QStringList{"check", "PORT", "--addresses", "3", "--duration", "5s", "--min-answered", "nan"}
        << "--min-answered takes a share from 0 to 1, such as 0.9, not 'nan'.";
    // One address needs at least one second-long poll, so 999ms is too short.
    QTest::newRow("under a poll") << QStringList{"check", "PORT", "--addresses", "3", "--duration", "999ms"}
                                  << "--duration 999ms is shorter than one poll of each address: each poll takes "
                                     "1 s, so --addresses 3 needs at least 1 s.";
    // One poll per address at 1 s each: three addresses need 3 s, so 2.5 s is refused.
    QTest::newRow("under a poll of each address")
        << QStringList{"check", "PORT", "--addresses", "3,7,9", "--duration", "2.5s"}
        << "--duration 2.5s is shorter than one poll of each address: each poll takes 1 s, so --addresses 3,7,9 "
           "needs at least 3 s.";
}

// A wrong argument is said with exit 2 before anything is opened or written.
void TstDizctl::argumentsRefusedBeforeAnyPort()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, said);
    TempWorkDir work;
    // A path inside the work directory where nothing is created, so any attempt to open it would
    // show up in stderr.
    const QString port = work.filePath(QStringLiteral("never-opened"));
    const QString out = work.filePath(QStringLiteral("out.diz"));
    const QString file = saved(files, QStringLiteral("bench.diz"), benchImage());
    // The anchored pattern replaces only arguments that are exactly the placeholder, never text
    // inside other arguments.
    arguments.replaceInStrings(QRegularExpression("^PORT$"), port);
    arguments.replaceInStrings(QRegularExpression("^OUT$"), out);
    arguments.replaceInStrings(QRegularExpression("^FILE$"), file);

    const Run run = dizctl(arguments);
    QCOMPARE(run.exit, int(Usage));
    QVERIFY(run.out.isEmpty());
    // Only the first line of stderr is compared exactly, with the program's "dizctl: " prefix.
    QCOMPARE(run.err.section(QLatin1Char('\n'), 0, 0), QStringLiteral("dizctl: ") + said);
    // The port's path must not appear in stderr, so the refusal came before any attempt to open
    // it.
    QVERIFY(!run.err.contains(port));
    QVERIFY(!QFileInfo::exists(out));
    // The settings file given to write or set is left byte for byte as it was.
    QCOMPARE(readFile(file), std::optional<QByteArray>(benchImage()));
}

// Two modems whose device names end alike would be saved to one file, the
// second over the first: the run is refused before either is opened.
void TstDizctl::readRefusesOutputsThatCollide()
{
    TempWorkDir work;
    SimProcess first({"--no-pace"});
    SimProcess second({"--no-pace"});
    QVERIFY(first.isRunning() && second.isRunning());
    // Two directories, each with a link named "modem", so both ports have the same last path
    // component.
    QVERIFY(QDir(work.path()).mkpath("a") && QDir(work.path()).mkpath("b"));
    const QString a = work.filePath(QStringLiteral("a/modem"));
    const QString b = work.filePath(QStringLiteral("b/modem"));
    QVERIFY(QFile::link(first.devicePath(), a) && QFile::link(second.devicePath(), b));

    // {port} takes the port's last path component, so both links would be saved to site-modem.diz.
    const Run run = dizctl({"read", a, b, "-o", "site-{port}.diz"});
    QCOMPARE(run.exit, int(Usage));
    QVERIFY(run.out.isEmpty());
    QVERIFY2(run.err.startsWith(QStringLiteral("dizctl: Ports %1 and %2 would both be saved to site-modem.diz: give "
                                               "each port a file of its own").arg(a, b)),
             qPrintable(run.err));
    // Nothing was saved, and neither simulator counted a request.
    QVERIFY(!QFileInfo::exists(work.filePath(QStringLiteral("site-modem.diz"))));
    QCOMPARE(first.requestCount(QByteArray()), 0);
    QCOMPARE(second.requestCount(QByteArray()), 0);

    // Names that end differently are each saved.
    const Run distinct = dizctl({"read", first.devicePath(), b, "-o", "site-{port}.diz"});
    QCOMPARE(distinct.exit, int(Ok));
    // One text line per port: the two saved files.
    QCOMPARE(outLines(distinct).size(), 2);
}

void TstDizctl::portNamedTwiceIsUsedOnce_data()
{
    // FILE becomes a whole settings file. "PORT..." is replaced by the ports each run names.
    QTest::addColumn<QStringList>("arguments"); // PORT...: where the ports go
    QTest::newRow("info") << QStringList{"info", "PORT..."};
    QTest::newRow("read") << QStringList{"read", "PORT...", "-o", "read-{port}.diz"};
    QTest::newRow("write") << QStringList{"write", "--no-backup", "PORT...", "FILE"};
    QTest::newRow("check") << QStringList{"check", "PORT...", "--addresses", "3", "--duration", "1s"};
}

// The same modem named twice, and once more by a link to it, is worked on
// once: not opened a second time and found busy by dizctl itself.
void TstDizctl::portNamedTwiceIsUsedOnce()
{
    QFETCH(QStringList, arguments);
    TempWorkDir work;
    // One remote at address 3, so the check row has an address that answers.
    SimProcess sim({"--no-pace", "--remotes", "3"});
    QVERIFY2(sim.isRunning(), qPrintable(sim.errorText()));
    const QString link = work.filePath(QStringLiteral("modem-link"));
    QVERIFY(QFile::link(sim.devicePath(), link));
    const QString file = saved(files, QStringLiteral("bench.diz"), benchImage());
    arguments.replaceInStrings(QRegularExpression("^FILE$"), file);
    const int at = arguments.indexOf(QStringLiteral("PORT..."));
    // Counting this request gives the number of configuration sessions the simulator saw.
    const QByteArray enterConfigMode = hex("00 01");

    QStringList once = arguments;
    once.replace(at, sim.devicePath());
    // Naming the port once gives the output and the session count to compare against.
    const Run single = dizctl(once);
    QCOMPARE(single.exit, int(Ok));
    const int sessions = sim.requestCount(enterConfigMode);

    // The same device path twice and once more through the link, placed where the row's port goes.
    const QStringList thrice =
        arguments.mid(0, at) + QStringList{sim.devicePath(), sim.devicePath(), link} + arguments.mid(at + 1);
    const Run run = dizctl(thrice);
    QCOMPARE(run.exit, int(Ok));
    QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
    QCOMPARE(run.out, single.out);
    // The count is cumulative. With the single run's sessions already counted, a total of twice
    // that number means the three names together opened exactly as many sessions as one name did.
    QCOMPARE(sim.requestCount(enterConfigMode), 2 * sessions);
}

void TstDizctl::checkCountsEveryPollItsDurationHolds_data()
{
    QTest::addColumn<QString>("addresses");
    QTest::addColumn<QString>("duration");
    QTest::addColumn<QStringList>("said");
    // One address for one second buys a single poll.
    QTest::newRow("one poll") << "3" << "1s"
                              << QStringList{"address 3: 1 of 1 polls answered (100.0 %), meets 90.0 %"};
    QTest::newRow("one poll each") << "3,7" << "2s"
                                   << QStringList{"address 3: 1 of 1 polls answered (100.0 %), meets 90.0 %",
                                                  "address 7: 1 of 1 polls answered (100.0 %), meets 90.0 %"};
    // Polls go in turn, one a second: over 3 s, address 3 is polled at the start and after two
    // seconds and address 7 once, giving 2 and 1.
    QTest::newRow("three polls") << "3,7" << "3s"
                                      << QStringList{"address 3: 2 of 2 polls answered (100.0 %), meets 90.0 %",
                                                     "address 7: 1 of 1 polls answered (100.0 %), meets 90.0 %"};
}

// The duration buys whole polls, one a second in turn: each is counted,
// however long the modem took to enter test mode.
void TstDizctl::checkCountsEveryPollItsDurationHolds()
{
    QFETCH(QString, addresses);
    QFETCH(QString, duration);
    QFETCH(QStringList, said);
    // Both addresses have remotes, so every poll is expected to be answered.
    SimProcess sim({"--no-pace", "--remotes", "3,7"});
    QVERIFY2(sim.isRunning(), qPrintable(sim.errorText()));
    const Run run = dizctl({"check", sim.devicePath(), "--addresses", addresses, "--duration", duration});
    QCOMPARE(run.exit, int(Ok));
    QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
    // Each line goes on with the reply times, which the machine decides.
    const QRegularExpression times(QStringLiteral("^; 0 timed out, reply (\\d+) ms \\(min (\\d+), mean [0-9.]+, max (\\d+)\\)$"));
    const QStringList lines = outLines(run);
    // One line per address, in the order the addresses were given.
    QCOMPARE(lines.size(), said.size());
    for (int i = 0; i < said.size(); ++i) {
        // Each line starts with the device path, a space and the expected text.
        const QString prefix = sim.devicePath() + ' ' + said.at(i);
        QVERIFY2(lines.at(i).startsWith(prefix), qPrintable(lines.at(i)));
        const QRegularExpressionMatch m = times.match(lines.at(i).mid(prefix.size()));
        QVERIFY2(m.hasMatch(), qPrintable(lines.at(i)));
        // The last reply time lies between the minimum and the maximum reported on the same line.
        QVERIFY(m.captured(2).toInt() <= m.captured(1).toInt() && m.captured(1).toInt() <= m.captured(3).toInt());
    }
}

// A range-file correction too large to give any rate is refused by what it
// gives: the serial speed's edit keeps the radio rate it has without the file.
void TstDizctl::hugeRangeFileCorrectionLeavesTheRadioRateSane()
{
    TempWorkDir work;
    const QString good = work.filePath(QStringLiteral("good.diz"));
    // A defaults file, then a copy at 9600 bps, so that moving to 19200 below is a real edit.
    QCOMPARE(dizctl({"defaults", "-o", good}).exit, int(Ok));
    const QString slow = work.filePath(QStringLiteral("slow.diz"));
    QCOMPARE(dizctl({"set", good, "serial-speed=9600", "-o", slow}).exit, int(Ok));
    // Writes diz.ini into the working directory with the Ratio entry for 19200, then sets 19200
    // and returns the radio rate that show reports, or -1 when set fails. A correction that is
    // written stays in place for every later call.
    auto rateAt19200 = [&](const QByteArray &correction, QString *err) {
        if (!correction.isEmpty())
            writeFile(work.filePath(QStringLiteral("diz.ini")), "[Ratio]\n19200_2_22_1_2=" + correction + '\n');
        const QString out = work.filePath(QStringLiteral("out.diz"));
        const Run run = dizctl({"set", slow, "serial-speed=19200", "-o", out});
        *err = run.err;
        return run.exit == int(Ok) ? jsonLine(dizctl({"show", "--json", out}).out).value("radio_rate").toInt() : -1;
    };
    QString err;
    // The uncorrected call has to come first: after it, diz.ini exists and every later call reads
    // it.
    const int plain = rateAt19200(QByteArray(), &err);
    // Without a correction, 19200 bps gives a radio rate of 24660.
    QCOMPARE(plain, 24660);
    // The key is the one the edit reads: a modest correction moves the rate.
    QVERIFY(rateAt19200("0.016", &err) != plain);

    // A correction of 1e308 gives back the uncorrected rate instead of an unusable one, and stderr
    // names the key and value it refused.
    QCOMPARE(rateAt19200("1e308", &err), plain);
    QVERIFY2(err.contains(QLatin1String("Ratio/19200_2_22_1_2 = 1e308")), qPrintable(err));
}

void TstDizctl::linksNoGuiModules()
{
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {program()});
    // Where ldd is missing or fails on the program, the test is skipped, not failed.
    if (!ldd.waitForFinished() || ldd.exitCode() != 0)
        QSKIP("no ldd here");
    const QString libraries = QString::fromLocal8Bit(ldd.readAllStandardOutput());
    // The Qt this test was built with, which dizctl was built with too.
    const auto qt = [](const char *module) {
        // For example, built with Qt 6, qt("Core") gives "libQt6Core".
        return QStringLiteral("libQt%1%2").arg(QT_VERSION_MAJOR).arg(QLatin1String(module));
    };
    QVERIFY2(libraries.contains(qt("Core")), qPrintable(libraries));
    QVERIFY2(libraries.contains(qt("SerialPort")), qPrintable(libraries));
    // No Gui or Widgets library of any major version may be linked.
    QVERIFY2(!libraries.contains(QRegularExpression(QStringLiteral("libQt\\d+(Gui|Widgets)"))), qPrintable(libraries));
    // One Qt only: a second major version's libraries loaded beside it would clash.
    QRegularExpressionMatchIterator each = QRegularExpression(QStringLiteral("libQt(\\d+)")).globalMatch(libraries);
    while (each.hasNext())
        QCOMPARE(each.next().captured(1).toInt(), QT_VERSION_MAJOR);
}

void TstDizctl::portsAsTheWindowListsThem()
{
    // Two extra port names, one given twice, joined with the platform's list separator.
    const QString extra = QStringList{"/tmp/diz-a", "/tmp/diz-b", "/tmp/diz-a"}.join(QDir::listSeparator());
    // Set before the panel is built and before dizctl starts, so the panel and the dizctl child
    // process both see the same list.
    qputenv("DIZ_EXTRA_PORTS", extra.toLocal8Bit());
    W_ComPort panel;
    // The platform's ports arrive from the panel's listing thread.
    QSignalSpy listed(&panel, &W_ComPort::sgPortsListed);
    // Waits up to five seconds for the panel's first listing.
    QVERIFY(listed.wait(5000));
    auto *list = panel.findChild<QComboBox *>(QStringLiteral("PortName"));
    QStringList shown;
    for (int i = 0; i < list->count(); ++i)
        shown << list->itemText(i);

    const Run text = dizctl({"ports"});
    const Run json = dizctl({"ports", "--json"});
    // Removed again once both dizctl runs are done, so later tests list only the platform's ports.
    qunsetenv("DIZ_EXTRA_PORTS");

    QCOMPARE(text.exit, int(Ok));
    // Name, description, manufacturer, vendor:product, serial number; '-' where none is known.
    QStringList names;
    for (const QString &line : outLines(text)) {
        // Four tabs, so every line has exactly five columns.
        QCOMPARE(line.count(QLatin1Char('\t')), 4);
        names << line.section(QLatin1Char('\t'), 0, 0);
    }
    // dizctl lists the same names in the same order as the panel's combo.
    QCOMPARE(names, shown);
    QCOMPARE(outLines(text).constLast(), QStringLiteral("/tmp/diz-b\t-\t-\t-\t-"));
    // The duplicate is dropped: the last two entries are /tmp/diz-a and /tmp/diz-b, once each.
    QCOMPARE(shown.mid(shown.size() - 2), (QStringList{"/tmp/diz-a", "/tmp/diz-b"}));
    const QStringList objects = outLines(json);
    // One JSON object per listed port.
    QCOMPARE(objects.size(), shown.size());
    const QJsonObject last = jsonLine(objects.last());
    QCOMPARE(last.value("port").toString(), QStringLiteral("/tmp/diz-b"));
    // listed_by tells where the port came from, here the environment variable.
    QCOMPARE(last.value("listed_by").toString(), QStringLiteral("DIZ_EXTRA_PORTS"));
    // The descriptive keys are present but empty for an extra port, where the text output shows
    // '-'.
    for (const char *key : {"description", "manufacturer", "usb_id", "serial_number"})
        QVERIFY2(last.contains(QLatin1String(key)) && last.value(QLatin1String(key)).toString().isEmpty(), key);
}

void TstDizctl::infoSaysWhatTheModemSays()
{
    SimProcess sim({"--no-pace", "--firmware", "4.2.0", "--hardware", "pp=DIZ-50868-485", "--rf-version",
                    "CC1310/2.9"});
    QVERIFY2(sim.isRunning(), qPrintable(sim.errorText()));

    const Run text = dizctl({"info", sim.devicePath()});
    QCOMPARE(text.exit, int(Ok));
    // The text line is compared whole, including how the hardware and radio module strings are
    // rewritten from what the simulator was given.
    QCOMPARE(text.out, QStringLiteral("%1: firmware 4.2.0, hardware Diz-50868-485 [ZAVU_v5], radio module CC1310 "
                                      "(firmware 2.9)\n")
                           .arg(sim.devicePath()));
    // Not a terminal: no progress on stderr.
    QVERIFY2(text.err.isEmpty(), qPrintable(text.err));

    const Run json = dizctl({"info", "--json", sim.devicePath()});
    QCOMPARE(json.exit, int(Ok));
    // The same figures as JSON, one object for the one port.
    const QJsonObject object = jsonLine(json.out);
    QCOMPARE(object.value("port").toString(), sim.devicePath());
    QCOMPARE(object.value("status").toString(), QStringLiteral("ok"));
    QCOMPARE(object.value("firmware").toString(), QStringLiteral("4.2.0"));
    QCOMPARE(object.value("hardware").toString(), QStringLiteral("Diz-50868-485 [ZAVU_v5]"));
    QCOMPARE(object.value("radio_module").toString(), QStringLiteral("CC1310"));
    QCOMPARE(object.value("module_firmware").toString(), QStringLiteral("2.9"));
    // The modem is left as it was.
    QCOMPARE(sim.requestCount(QByteArray(1, char(TypeParser::WriteSettings))), 0);
}

void TstDizctl::silentModem()
{
    // A simulator that never answers, and a port path that does not exist.
    SimProcess silent({"--no-pace", "--silent"});
    QVERIFY2(silent.isRunning(), qPrintable(silent.errorText()));
    const QString missing = files.filePath(QStringLiteral("no-such-port"));

    // The silent modem comes first: its status is the command's.
    const Run run = dizctl({"info", "--json", silent.devicePath(), missing});
    QCOMPARE(run.exit, int(NoAnswer));
    // Giving up on the silent modem must come within SilentMs plus three seconds, 9000 ms in all.
    QVERIFY2(run.ms < SilentMs + 3000, qPrintable(QString::number(run.ms)));
    QVERIFY2(run.err.contains(QStringLiteral("The modem on %1 does not answer (no reply to the request to enter "
                                             "configuration mode)")
                                  .arg(silent.devicePath())),
             qPrintable(run.err));
    // The missing port gets its own port error on stderr.
    QVERIFY(run.err.contains(missing + QStringLiteral(": Port ")));
    const QStringList lines = outLines(run);
    // One JSON object per port, in the order given: no-answer with exit 3 first, port-error
    // second.
    QCOMPARE(lines.size(), 2);
    QCOMPARE(jsonLine(lines.at(0)).value("status").toString(), QStringLiteral("no-answer"));
    QCOMPARE(jsonLine(lines.at(0)).value("exit").toInt(), int(NoAnswer));
    QCOMPARE(jsonLine(lines.at(1)).value("status").toString(), QStringLiteral("port-error"));
}

void TstDizctl::readThenEditsAsTheWindow_data()
{
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<QStringList>("edits");
    // An empty list: the file READ saves is compared without any edit.
    QTest::newRow("READ alone") << benchImage() << QStringList{};
    QTest::newRow("serial side") << benchImage()
                                 << QStringList{"serial-speed=38400", "parity=odd", "stop-bits=1", "delay-tx-rx=3.7",
                                                "test-address=21", "serial-timeout=500"};
    QTest::newRow("radio side") << benchImage()
                                << QStringList{"frame-size=30", "sync-bits=24", "power=8", "modulation-index=0.7"};
    // Each row's edits are applied together, both by set and in the window, in the listed order.
    QTest::newRow("rate and channel") << benchImage() << QStringList{"radio-rate=38400", "channel=868.925"};
    QTest::newRow("freeze protection") << benchImage() << QStringList{"reset-delay=120", "watchdog=on"};
    QTest::newRow("unusual modem, READ alone") << unusualImage() << QStringList{};
    QTest::newRow("unusual modem") << unusualImage()
                                   << QStringList{"serial-speed=19200", "sync-bits=18", "modulation-index=0.8"};
}

// The same READ and the same edits give the same file, made by dizctl or by
// the window through its controls.
void TstDizctl::readThenEditsAsTheWindow()
{
    QFETCH(QByteArray, image);
    QFETCH(QStringList, edits);
    TempWorkDir work;
    // The simulator starts holding the row's image.
    SimProcess sim({"--no-pace", "--config", saved(files, QStringLiteral("modem.diz"), image)});
    QVERIFY2(sim.isRunning(), qPrintable(sim.errorText()));

    const QString read = work.filePath(QStringLiteral("read.diz"));
    const Run reading = dizctl({"read", sim.devicePath(), "-o", read});
    QCOMPARE(reading.exit, int(Ok));
    // read with -o prints only the port and the path it saved to.
    QCOMPARE(reading.out, QStringLiteral("%1: saved %2\n").arg(sim.devicePath(), read));
    // With no edits, the READ file itself is compared with the window's save.
    QString edited = read;
    if (!edits.isEmpty()) {
        edited = work.filePath(QStringLiteral("edited.diz"));
        const Run setting = dizctl(QStringList{"set", read} + edits + QStringList{"-o", edited});
        QVERIFY2(setting.exit == int(Ok), qPrintable(setting.err));
    }

    // The window connects to the same simulator and READs it on connecting; the wait covers that
    // READ.
    AppUnderTest app(sim.devicePath());
    QVERIFY(app.connectTo(sim.devicePath()));
    QVERIFY(app.waitForSequence(QuickSequenceMs));
    for (const QString &edit : edits)
        QVERIFY2(editInWindow(app, edit), qPrintable(edit));
    const QString windowFile = work.filePath(QStringLiteral("window.diz"));
    // The file prompt is replaced so that Save Settings writes to windowFile without a dialog.
    app.window()->setFileNamePrompt([&](QWidget *, bool) { return windowFile; });
    app.press(QStringLiteral("Save Settings"));

    const std::optional<QByteArray> fromWindow = readFile(windowFile);
    const std::optional<QByteArray> fromDizctl = readFile(edited);
    QVERIFY(fromWindow && fromDizctl);
    // Compared as spaced hex, so a failure shows which bytes differ.
    QCOMPARE(fromDizctl->toHex(' '), fromWindow->toHex(' '));
    // Edits must change the file; a row whose edits left READ's bytes alone would prove nothing.
    if (!edits.isEmpty())
        QVERIFY(*fromDizctl != *readFile(read));

    // And the identification code shown for it is the window's.
    const Run shown = dizctl({"show", "--json", edited});
    // The identification code for the edited file equals the window's NUMSET label.
    QCOMPARE(jsonLine(shown.out).value("identification_code").toString(),
             app.control<QLabel>(QStringLiteral("NUMSET"))->text());
}

void TstDizctl::readIntoAnUnwritablePlace()
{
    SimProcess sim({"--no-pace"});
    QVERIFY2(sim.isRunning(), qPrintable(sim.errorText()));
    // The directory is never created, so saving into it must fail.
    const QString nowhere = files.filePath(QStringLiteral("no-such-dir/x.diz"));
    const Run run = dizctl({"read", sim.devicePath(), "-o", nowhere});
    // Failure to save is a file error, and no file appears.
    QCOMPARE(run.exit, int(BadFile));
    QVERIFY2(run.err.contains(QStringLiteral("Not saved: %1").arg(nowhere)), qPrintable(run.err));
    QVERIFY(!QFileInfo::exists(nowhere));
}

void TstDizctl::readShowsWithoutAFile()
{
    TempWorkDir work;
    SimProcess sim({"--no-pace", "--config", saved(files, QStringLiteral("bench.diz"), benchImage())});
    QVERIFY2(sim.isRunning(), qPrintable(sim.errorText()));
    const QString file = work.filePath(QStringLiteral("read.diz"));
    // First a READ saved to a file, to compare with what show prints for it.
    QCOMPARE(dizctl({"read", sim.devicePath(), "-o", file}).exit, int(Ok));

    // Without -o the configuration is shown, as 'show' shows the file READ saves.
    const Run text = dizctl({"read", sim.devicePath()});
    QCOMPARE(text.exit, int(Ok));
    const Run shownFile = dizctl({"show", file});
    // Without -o, the output is the port and a colon, then show's text for the saved file, with
    // each line indented by two spaces.
    QCOMPARE(text.out, sim.devicePath() + QStringLiteral(":\n  ")
                           + shownFile.out.trimmed().replace(QLatin1String("\n"), QLatin1String("\n  ")) + '\n');
    const Run json = dizctl({"read", "--json", sim.devicePath()});
    // The JSON read gives the configuration under "configuration". It equals show's object for the
    // file, once the "file" key, which only show gives, is removed.
    QJsonObject fromFile = jsonLine(dizctl({"show", "--json", file}).out);
    fromFile.remove(QStringLiteral("file"));
    QCOMPARE(jsonLine(json.out).value("configuration").toObject(), fromFile);
}

void TstDizctl::writeVerifiesEachModem()
{
    TempWorkDir work;
    SimProcess sim({"--no-pace"});
    QVERIFY2(sim.isRunning(), qPrintable(sim.errorText()));
    const QString file = saved(files, QStringLiteral("bench.diz"), benchImage());

    // --no-backup keeps write from saving the modem's old configuration first.
    const Run run = dizctl({"write", "--no-backup", sim.devicePath(), file});
    QCOMPARE(run.exit, int(Ok));
    QCOMPARE(run.out, QStringLiteral("%1: WRITE complete \u2014 verified\n").arg(sim.devicePath()));
    QVERIFY(run.err.isEmpty());
    // The simulator now holds the bench image byte for byte.
    QCOMPARE(sim.state().toHex(' '), benchImage().toHex(' '));
}

void TstDizctl::writeToSeveralModemsAtOnce()
{
    TempWorkDir work;
    SimProcess first({"--no-pace"});
    SimProcess second({"--no-pace"});
    SimProcess third({"--no-pace"});
    QVERIFY(first.isRunning() && second.isRunning() && third.isRunning());
    // A port path that exists nowhere, placed second among the ports.
    const QString missing = files.filePath(QStringLiteral("unplugged"));
    const QString file = saved(files, QStringLiteral("bench.diz"), benchImage());

    const Run run = dizctl({"write", "--no-backup", "--json", first.devicePath(), missing, second.devicePath(),
                            third.devicePath(), file});
    // The port that failed is said, and the others are written all the same.
    QCOMPARE(run.exit, int(PortError));
    // The failed port stops none of the others: every simulator holds the bench image.
    for (const SimProcess *sim : {&first, &second, &third})
        QCOMPARE(sim->state().toHex(' '), benchImage().toHex(' '));
    const QStringList lines = outLines(run);
    // One JSON line per port in the given order; only the second, the missing one, reports
    // port-error.
    QCOMPARE(lines.size(), 4);
    const QStringList ports = {first.devicePath(), missing, second.devicePath(), third.devicePath()};
    for (int i = 0; i < lines.size(); ++i) {
        const QJsonObject object = jsonLine(lines.at(i));
        QCOMPARE(object.value("port").toString(), ports.at(i));
        QCOMPARE(object.value("status").toString(), i == 1 ? QStringLiteral("port-error") : QStringLiteral("ok"));
    }
    // stderr has exactly one line: the missing port's error.
    QCOMPARE(run.err.count(QLatin1Char('\n')), 1);
    QVERIFY(run.err.contains(QStringLiteral("%1: Port %1 was not found").arg(missing)));
}

void TstDizctl::verifyMismatch()
{
    TempWorkDir work;
    // A modem that acknowledges every write and keeps its old configuration.
    FakeModem modem;
    // The file holds the bench image with a different serial speed and deviation.
    ConfigModel written;
    written.setImage(benchImage());
    written.setSpeed(38400);
    written.setDeviationSteps(40);
    const QString file = saved(files, QStringLiteral("new.diz"), written.image());
    // READ and the read-back both return the bench image, and every write is acknowledged, so the
    // read-back shows the old values.
    answerWithHeldBlocks(&modem, benchImage(), written.image());

    const Run run = dizctl({"write", "--no-backup", modem.pty.slavePath(), file});
    QCOMPARE(run.exit, int(VerifyMismatch));
    QVERIFY(run.out.isEmpty());
    // A mismatch leaves stdout empty and reports the differences on stderr.
    QVERIFY2(run.err.contains(QStringLiteral("%1: WRITE complete, but the modem reports different: ")
                                  .arg(modem.pty.slavePath())),
             qPrintable(run.err));
    // Each difference reads as the file's value, an arrow, then the modem's: 38400 against 9600
    // bps, and 10000 against 25000 Hz.
    QVERIFY(run.err.contains(QStringLiteral("serial speed 38400 \u2192 9600 bps")));
    QVERIFY(run.err.contains(QStringLiteral("deviation 10000 \u2192 25000 Hz")));
    // The fake modem got the file's blocks.
    QVERIFY(modem.pty.received().contains(QByteArray::fromHex("0118") + written.settingsBlock()));
}

void TstDizctl::writeNotVerifiedWithoutReadBack()
{
    // Stores every block, keeps its own addresses in their pointers and
    // loses the receive block's read-back: written, but not verified.
    TempWorkDir work;
    StoringModem modem;
    // The modem keeps its own addresses in the address pointers.
    modem.keepOwnAddresses();
    // Read-backs of requests starting with 33 are lost.
    modem.loseReadBacks(hex("33"));
    const QString file = saved(files, QStringLiteral("bench.diz"), benchImage());

    const Run run = dizctl({"write", "--no-backup", modem.pty.slavePath(), file});
    // Without the read-back the write cannot be verified, and the run reports no answer.
    QCOMPARE(run.exit, int(NoAnswer));
    QVERIFY(run.out.isEmpty());
    // The whole of stderr is this one line.
    QCOMPARE(run.err, QStringLiteral("dizctl: %1: WRITE sent; not verified (no answer to the read-back)\n")
                          .arg(modem.pty.slavePath()));
    // The blocks did arrive: the settings part of the stored image equals the bench file's.
    QCOMPARE(modem.sim.image().mid(0, ConfigModel::SettingsSize), benchImage().mid(0, ConfigModel::SettingsSize));
}

void TstDizctl::modemGoneDuringWrite()
{
    // Ten requests of READ, then four of WRITE, and the line goes dead.
    SimProcess sim({"--no-pace", "--hangup-after", "14"});
    QVERIFY2(sim.isRunning(), qPrintable(sim.errorText()));
    const Run run = dizctl(
        {"write", "--no-backup", sim.devicePath(), saved(files, QStringLiteral("bench.diz"), benchImage())});
    // A modem that hangs up mid-write is a port error, and the message warns of a partial
    // configuration.
    QCOMPARE(run.exit, int(PortError));
    QVERIFY2(run.err.contains(QStringLiteral("%1: The modem went away during WRITE: it may hold a partial "
                                             "configuration").arg(sim.devicePath())),
             qPrintable(run.err));
}

void TstDizctl::interruptedWrite_data()
{
    QTest::addColumn<QByteArray>("signalledAt"); // the request the modem has just seen
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<int>("signalCount");
    QTest::addColumn<int>("exit");
    QTest::addColumn<QString>("said"); // on stderr
    QTest::addColumn<bool>("written"); // the modem holds the file, verified
    QTest::addColumn<bool>("leftConfigMode");
    // The write-settings request, counted to see whether WRITE began.
    const QByteArray writeSettings = hex("01 18");
    // A request sent during the READ before WRITE.
    const QByteArray readRfVersion = hex("35 01 01");
    constexpr int Interrupted = 130;
    // One SIGINT during WRITE: the write finishes, is verified, exits with Ok, and the modem
    // leaves configuration mode.
    QTest::newRow("SIGINT during WRITE")
        << writeSettings << int(SIGINT) << 1 << int(Ok) << "SIGINT: the WRITE on %1 runs to its end" << true << true;
    QTest::newRow("SIGTERM during WRITE")
        << writeSettings << int(SIGTERM) << 1 << int(Ok) << "SIGTERM: the WRITE on %1 runs to its end" << true << true;
    // During the READ the run stops before WRITE, still takes the modem out of configuration mode,
    // and changes nothing.
    QTest::newRow("SIGINT during the READ before WRITE")
        << readRfVersion << int(SIGINT) << 1 << Interrupted << "%1: interrupted before WRITE: the modem was not changed"
        << false << true;
    // A second SIGINT stops the run at once: nothing is verified and the modem stays in
    // configuration mode.
    QTest::newRow("second SIGINT during WRITE")
        << writeSettings << int(SIGINT) << 2 << Interrupted
        << "stopped at once: the modem on %1 may hold a partial configuration" << false << false;
}

// Ctrl-C (or a service manager's SIGTERM) lets the sequence on the line end,
// so that the modem leaves configuration mode whole; a second one stops at once.
void TstDizctl::interruptedWrite()
{
    QFETCH(QByteArray, signalledAt);
    QFETCH(int, signalNumber);
    QFETCH(int, signalCount);
    QFETCH(int, exit);
    QFETCH(QString, said);
    QFETCH(bool, written);
    QFETCH(bool, leftConfigMode);
    TempWorkDir work;
    SimProcess sim({"--latency", "150"}); // a slow modem: WRITE takes seconds
    QVERIFY2(sim.isRunning(), qPrintable(sim.errorText()));
    const QByteArray before = sim.state();
    const QString file = saved(files, QStringLiteral("bench.diz"), benchImage());

    // Started directly rather than through dizctl(), so the test can send signals while it runs.
    QProcess process;
    process.start(program(), {"write", "--no-backup", sim.devicePath(), file});
    QVERIFY(process.waitForStarted());
    // Waits until the simulator has seen the row's request, so the signal lands at that point of
    // the sequence.
    QTRY_VERIFY_WITH_TIMEOUT(sim.requestCount(signalledAt) > 0, CommandMs);
    QString err;
    // Reading stderr drains it, so what each read returns is appended and kept for the checks at
    // the end.
    auto errSoFar = [&] { return err += QString::fromUtf8(process.readAllStandardError()); };
    for (int i = 0; i < signalCount; ++i) {
        // kill() returns 0 when the signal was sent.
        QCOMPARE(::kill(pid_t(process.processId()), signalNumber), 0);
        // Each is taken before the next is sent: two pending signals would be one.
        if (i + 1 < signalCount)
            QTRY_VERIFY_WITH_TIMEOUT(errSoFar().contains(QLatin1String("SIG")), CommandMs);
    }
    // Each run has to end within CommandMs.
    QVERIFY(process.waitForFinished(CommandMs));
    errSoFar();
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    // A normal exit means dizctl handled the signal and returned a code, rather than being ended
    // by the signal.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), exit);
    // The expected text takes the device path in place of %1.
    QVERIFY2(err.contains(said.arg(sim.devicePath())), qPrintable(err));
    QCOMPARE(out, written ? QStringLiteral("%1: WRITE complete \u2014 verified\n").arg(sim.devicePath()) : QString());
    // Written runs hold the bench image. Runs stopped before any write request keep the image they
    // started with; after a second SIGINT during WRITE the state is not compared.
    if (written)
        QCOMPARE(sim.state().toHex(' '), benchImage().toHex(' '));
    else if (!signalledAt.startsWith(hex("01")))
        QCOMPARE(sim.state().toHex(' '), before.toHex(' '));
    // Whether the simulator ended outside configuration mode matches the row.
    QCOMPARE(outOfConfigurationMode(sim), leftConfigMode);
    // Interrupted before it began, WRITE sends nothing.
    QCOMPARE(sim.requestCount(hex("01 18")) > 0, signalledAt.startsWith(hex("01")));
}

// On a terminal stderr carries a progress line; stdout carries the result alone.
void TstDizctl::progressOnlyOnATerminal()
{
    // script(1) redirects the command's stdout to a file, so what the terminal shows is stderr
    // alone.
    TempWorkDir work;
    SimProcess sim({"--no-pace"});
    QVERIFY2(sim.isRunning(), qPrintable(sim.errorText()));
    const QString file = saved(files, QStringLiteral("bench.diz"), benchImage());
    const QString out = work.filePath(QStringLiteral("out.txt"));
    QProcess terminal;
    // script(1) gives the command a terminal and copies what it shows to its own stdout.
    terminal.start(QStringLiteral("script"), {"-qec", QStringLiteral("'%1' write --no-backup '%2' '%3' > '%4'")
                                                             .arg(program(), sim.devicePath(), file, out),
                                              "/dev/null"});
    // Where script(1) cannot be started, the test is skipped.
    if (!terminal.waitForStarted())
        QSKIP("no script(1) here");
    // Waits through the finished signal, which needs the exit status type registered in
    // initTestCase.
    QSignalSpy finished(&terminal, qOverload<int, QProcess::ExitStatus>(&QProcess::finished));
    QVERIFY(finished.wait(CommandMs));
    QCOMPARE(terminal.exitCode(), int(Ok));
    const QString shown = QString::fromUtf8(terminal.readAllStandardOutput());
    // Progress names the port and the step, starting from READ at 0%.
    QVERIFY2(shown.contains(QStringLiteral("%1 READ 0%").arg(sim.devicePath())), qPrintable(shown));
    QVERIFY(shown.contains(QStringLiteral("%1 WRITE ").arg(sim.devicePath())));
    // The line is taken away at the end.
    QVERIFY(shown.endsWith(QLatin1String("\r\033[K")));
    // The file that got stdout holds the result line alone.
    QCOMPARE(QString::fromUtf8(*readFile(out)),
             QStringLiteral("%1: WRITE complete \u2014 verified\n").arg(sim.devicePath()));
}

void TstDizctl::badFiles_data()
{
    QTest::addColumn<QString>("name");
    // An empty row means no file is written at all.
    QTest::addColumn<QByteArray>("bytes"); // none: no file at all
    QTest::addColumn<QString>("said");
    // The missing file is reported as not a settings file, with a reason in parentheses.
    QTest::newRow("missing") << "missing.diz" << QByteArray() << "Not a settings file: %1 (";
    QTest::newRow("short") << "short.diz" << benchImage().left(30) << "%1 holds only device settings, not a whole";
    // The bench image followed by 64 KiB of padding is refused as larger than 65536 bytes.
    QTest::newRow("over 64 KiB") << "long.diz" << benchImage() + QByteArray(64 * 1024, 'x')
                                 << "Not a settings file: %1 (larger than 65536 bytes";
    // An image-sized file of zeros has the right length but is still refused.
    QTest::newRow("not blocks") << "zeros.diz" << QByteArray(ConfigModel::ImageSize, '\0')
                                << "Not a settings file: %1 (";
}

void TstDizctl::badFiles()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, said);
    TempWorkDir work;
    const QString path = work.filePath(name);
    if (!bytes.isEmpty())
        QVERIFY(writeFile(path, bytes));
    const QString output = work.filePath(QStringLiteral("out.diz"));
    const QString port = work.filePath(QStringLiteral("never-opened"));
    // show, set and write each get the same bad file. write names a port that never exists, and no
    // message may mention it.
    for (const QStringList &arguments : {QStringList{"show", path}, QStringList{"set", path, "power=14", "-o", output},
                                         QStringList{"write", port, path}}) {
        const Run run = dizctl(arguments);
        QCOMPARE(run.exit, int(BadFile));
        QVERIFY2(run.err.contains(said.arg(path)), qPrintable(run.err));
        QVERIFY(!run.err.contains(port)); // no port is touched for a bad file
        QVERIFY(run.out.isEmpty());
    }
    // set saves nothing for a bad file.
    QVERIFY(!QFileInfo::exists(output));
}

// A longer file is read as its first 148 bytes, and the rest is said to be ignored.
void TstDizctl::longFileLoadsItsSettings()
{
    TempWorkDir work;
    // The bench image followed by 852 extra bytes.
    const QString file = saved(files, QStringLiteral("long.diz"), benchImage() + QByteArray(852, 'x'));
    const QString bench = saved(files, QStringLiteral("bench.diz"), benchImage());
    // Each command reads the file and reports the 852 ignored bytes on stderr, once.
    const QString ignored = QStringLiteral("dizctl: %1: bytes past the settings ignored: 852\n").arg(file);
    const Run shown = dizctl({"show", file});
    QCOMPARE(shown.exit, int(Ok));
    QCOMPARE(shown.err, ignored);
    // show prints the same text for the long file as for the bench file itself.
    QCOMPARE(shown.out, dizctl({"show", bench}).out);

    const QString fromLong = work.filePath(QStringLiteral("from-long.diz"));
    const QString fromBench = work.filePath(QStringLiteral("from-bench.diz"));
    const Run set = dizctl({"set", file, "power=14", "-o", fromLong});
    QCOMPARE(set.exit, int(Ok));
    QCOMPARE(set.err, ignored);
    QCOMPARE(dizctl({"set", bench, "power=14", "-o", fromBench}).exit, int(Ok));
    QVERIFY(readFile(fromLong));
    // set with the same edit gives the same bytes from either file.
    QCOMPARE(readFile(fromLong), readFile(fromBench));
}

// Every field in the user's terms, and the derived figures the window shows for the same file.
void TstDizctl::showAsTheWindowShows()
{
    TempWorkDir work;
    const QString file = saved(files, QStringLiteral("bench.diz"), benchImage());
    const Run text = dizctl({"show", file});
    QCOMPARE(text.exit, int(Ok));
    // Each field is printed with its label padded to a fixed column, so the whole line is matched.
    for (const char *line : {"serial speed         9600 bps", "parity               even (8-bit data, even parity)",
                             "stop bits            2", "delay Tx-Rx          1.2 ms", "frame size           20 bytes",
                             "reset delay          30 s", "watchdog             off", "power                10 dBm",
                             "channel              868.775 MHz (channel 2 of 10)"})
        QVERIFY2(text.out.contains(QLatin1String(line)), line);

    const Run json = dizctl({"show", "--json", file});
    const QJsonObject shown = jsonLine(json.out);
    ConfigModel model;
    model.setImage(benchImage());
    // A window opened on the same bytes, to read the derived figures from its controls.
    MainWindow window(&model);
    QCOMPARE(shown.value("serial_speed").toInt(), 9600);
    QCOMPARE(shown.value("channel_mhz").toDouble(), 868.775);
    QCOMPARE(shown.value("radio_rate").toInt(), window.findChild<QSpinBox *>("Radio AVG Rate")->value());
    QCOMPARE(shown.value("deviation_hz").toInt(), window.findChild<QSpinBox *>("Deviation")->value());
    QCOMPARE(shown.value("signal_band_hz").toInt(), window.findChild<QSpinBox *>("Signal band")->value());
    // The index is formatted with one decimal to match the box's text.
    QCOMPARE(QString::number(shown.value("modulation_index").toDouble(), 'f', 1),
             window.findChild<QDoubleSpinBox *>("Modulation Index")->text());
    QCOMPARE(shown.value("rx_filter").toString(), window.findChild<QComboBox *>("RX Filter")->currentText());
    // The frame time is printed with " ms" and compared with the line edit beside the "Delay:"
    // label.
    QCOMPARE(QStringLiteral("%1 ms").arg(shown.value("frame_time_ms").toDouble()),
             withText<QLabel>(&window, QStringLiteral("Delay:"))->parentWidget()->findChild<QLineEdit *>()->text());
    QProgressBar *distance = distanceGauge(&window);
    QCOMPARE(shown.value("distance_percent").toInt(), distance->value());
    QCOMPARE(shown.value("identification_code").toString(), window.findChild<QLabel *>("NUMSET")->text());
    // The channel plan is the number of items in the channel combo.
    QCOMPARE(shown.value("channel_plan").toInt(), window.findChild<QComboBox *>("Chanel")->count());
}

void TstDizctl::setDerivesAsTheWindow()
{
    TempWorkDir work;
    const QString defaults = work.filePath(QStringLiteral("defaults.diz"));
    const QString out = work.filePath(QStringLiteral("out.diz"));
    QCOMPARE(dizctl({"defaults", "-o", defaults}).exit, int(Ok));

    // A radio rate also sets the rate word, the deviation and the RX filter.
    const Run run = dizctl({"set", defaults, "radio-rate=19200", "-o", out, "--json"});
    QCOMPARE(run.exit, int(Ok));
    // "changed" lists one entry per field the edit changed, in the form old → new.
    const QStringList changed = jsonLine(run.out).value("changed").toVariant().toStringList();
    // Setting the radio rate to 19200 also changes the deviation, 12250 → 9500 Hz, and the RX
    // filter, 78 → 39 kHz.
    QCOMPARE(changed, (QStringList{"radio rate 24660 \u2192 19200 bit/s", "deviation 12250 \u2192 9500 Hz",
                                   "RX filter 78 \u2192 39 kHz"}));
    const QJsonObject shown = jsonLine(dizctl({"show", "--json", out}).out);
    QCOMPARE(shown.value("radio_rate").toInt(), 19200);
    QCOMPARE(shown.value("deviation_hz").toInt(), 9500);
    QCOMPARE(shown.value("rx_filter").toString(), QStringLiteral("39 kHz"));
    // The rate word the radio rate stands for.
    QCOMPARE(shownLine(dizctl({"show", out}).out, "radio rate"), QStringLiteral("19200 bit/s (rate word 12583)"));
}

// A radio rate sets the RX filter the configuration holds, while the channel
// plan follows the filter the serial speed and frame size call for, as the
// window's channel row does: the report names one filter, the RX filter's.
void TstDizctl::showAfterARadioRateAgreesWithItself_data()
{
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("filter");
    // Each rate and the RX filter line show must print after setting it.
    QTest::newRow("19200") << "19200" << "39 kHz (code 0x20)";
    QTest::newRow("38400") << "38400" << "78 kHz (code 0x23)";
    QTest::newRow("115200") << "115200" << "155 kHz (code 0x26)";
}

void TstDizctl::showAfterARadioRateAgreesWithItself()
{
    QFETCH(QString, rate);
    QFETCH(QString, filter);
    TempWorkDir work;
    const QString defaults = work.filePath(QStringLiteral("defaults.diz"));
    const QString out = work.filePath(QStringLiteral("out.diz"));
    QCOMPARE(dizctl({"defaults", "-o", defaults}).exit, int(Ok));
    QCOMPARE(dizctl({"set", defaults, "radio-rate=" + rate, "-o", out}).exit, int(Ok));

    const Run text = dizctl({"show", out});
    QCOMPARE(text.exit, int(Ok));
    QCOMPARE(shownLine(text.out, "RX filter"), filter);
    // A filter's text may appear at the start of a word only in the RX filter line's own value.
    // For the 19200 row, "39 kHz" may appear, and no other filter text, such as in the channel
    // plan line, may.
    for (const QString &listed : ValueTexts::rxFilterTexts())
        QVERIFY2(!text.out.contains(QRegularExpression(QStringLiteral("\\b%1").arg(listed))) || filter.startsWith(listed + ' '),
                 qPrintable(QStringLiteral("%1 named in:\n%2").arg(listed, text.out)));

    ConfigModel model;
    QVERIFY(model.setImage(*readFile(out)));
    MainWindow window(&model);
    const QJsonObject shown = jsonLine(dizctl({"show", "--json", out}).out);
    // The window on the saved bytes shows the same RX filter item.
    QCOMPARE(shown.value("rx_filter").toString(), window.findChild<QComboBox *>("RX Filter")->currentText());
    // The channel plan count equals the window's number of channel buttons.
    QCOMPARE(shown.value("channel_plan").toInt(), window.findChildren<W_Pb *>().size());
    const QString plan = shownLine(text.out, "channel plan");
    // The plan line starts with that same count of channels.
    QVERIFY2(plan.startsWith(QStringLiteral("%1 channels").arg(window.findChildren<W_Pb *>().size())),
             qPrintable(plan));
}

void TstDizctl::rxFilterReadsAsInTheWindow_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("filter"); // the list item; empty when the list has none
    // A code the configurator picks, two wider ones, and one the list has no item for.
    QTest::newRow("chosen by the configurator") << 0x23 << "78 kHz";
    QTest::newRow("wider than it chooses") << 0x2C << "622 kHz";
    QTest::newRow("widest") << 0x2F << "1243 kHz";
    QTest::newRow("no filter code") << 0x7F << "";
}

// A modem's RX filter code reads the same in the window and in 'show'.
void TstDizctl::rxFilterReadsAsInTheWindow()
{
    QFETCH(int, code);
    QFETCH(QString, filter);
    TempWorkDir work;
    // The same radio values on each row, with only the filter code changing.
    const QByteArray image = radioImage(16161, 100, quint8(code));
    const QString file = saved(files, QStringLiteral("filter.diz"), image);
    const Run text = dizctl({"show", file});
    const Run json = dizctl({"show", "--json", file});
    QCOMPARE(text.exit, int(Ok));

    ConfigModel model;
    QVERIFY(model.setImage(image));
    MainWindow window(&model);
    const auto *combo = window.findChild<QComboBox *>("RX Filter");
    // Two lowercase hex digits after 0x: code 0x2C becomes "0x2c".
    const QString hex = QStringLiteral("0x%1").arg(code, 2, 16, QLatin1Char('0'));
    // With no list item, the combo shows nothing and carries the code as a device mark, show says
    // "device value" and the code, and the JSON field is null.
    if (filter.isEmpty()) {
        QCOMPARE(combo->currentIndex(), -1);
        QCOMPARE(DeviceMark::deviceText(combo), hex);
        QCOMPARE(shownLine(text.out, "RX filter"), QStringLiteral("device value %1").arg(hex));
        QVERIFY(jsonLine(json.out).value("rx_filter").isNull());
    } else {
        // With a list item, the combo and show agree on it, and the text adds the code in
        // parentheses.
        QCOMPARE(combo->currentText(), filter);
        QCOMPARE(shownLine(text.out, "RX filter"), QStringLiteral("%1 (code %2)").arg(filter, hex));
        QCOMPARE(jsonLine(json.out).value("rx_filter").toString(), filter);
    }
}

void TstDizctl::modulationIndexAsTheBoxShowsIt_data()
{
    QTest::addColumn<int>("rateWord");
    QTest::addColumn<int>("deviationSteps");
    QTest::addColumn<QString>("box"); // what the window's boxes show; empty when they are marked

    // 50,000 bit/s: the index is deviation steps / 100.
    QTest::newRow("a step") << 32768 << 70 << "0.7";
    // The box shows one decimal, so 0.99 and the next row's 1.01 both read 1.0.
    QTest::newRow("0.99") << 32768 << 99 << "1.0";
    QTest::newRow("1.01") << 32768 << 101 << "1.0";
    // 79 steps give 0.79, which the box shows as 0.8.
    QTest::newRow("0.79") << 32768 << 79 << "0.8";
    // An index the boxes cannot show, so they carry a mark instead.
    QTest::newRow("2.03, beyond the boxes") << 16161 << 100 << "";
    QTest::newRow("0.44, below the boxes") << 32768 << 44 << "";
    // With a rate word of zero there is no rate to divide by; the boxes are marked.
    QTest::newRow("no rate") << 0 << 100 << "";
}

// 'show' prints the modulation index as the window's boxes show it, which
// 'set' takes; one the boxes cannot show is said to be the modem's.
void TstDizctl::modulationIndexAsTheBoxShowsIt()
{
    QFETCH(int, rateWord);
    QFETCH(int, deviationSteps);
    QFETCH(QString, box);
    TempWorkDir work;
    // A fixed RX filter code on every row, so only the rate and deviation change.
    const QByteArray image = radioImage(quint32(rateWord), deviationSteps, 0x23);
    const QString file = saved(files, QStringLiteral("index.diz"), image);
    const Run text = dizctl({"show", file});
    QCOMPARE(text.exit, int(Ok));
    const QString line = shownLine(text.out, "modulation index");
    const QJsonValue value = jsonLine(dizctl({"show", "--json", file}).out).value("modulation_index");

    ConfigModel model;
    QVERIFY(model.setImage(image));
    MainWindow window(&model);
    // Every box with this name is checked, since the window may hold more than one.
    for (const QDoubleSpinBox *indexBox : window.findChildren<QDoubleSpinBox *>("Modulation Index")) {
        const QString mark = DeviceMark::deviceText(indexBox);
        // Marked boxes mean the text shows the mark, begins with "device value " or "none", and
        // the JSON value is null.
        if (box.isEmpty()) {
            QVERIFY(!mark.isEmpty());
            QVERIFY2(line.contains(mark), qPrintable(line));
            QVERIFY2(line.startsWith(QLatin1String("device value ")) || line.startsWith(QLatin1String("none")),
                     qPrintable(line));
            QVERIFY(value.isNull());
        } else {
            QVERIFY2(mark.isEmpty(), qPrintable(mark));
            QCOMPARE(indexBox->text(), box);
            QCOMPARE(line, box);
            QCOMPARE(value.toDouble(), box.toDouble());
        }
    }
    // The value show printed is fed back to set, which must accept it, so show's output can be
    // used as set's input.
    if (!box.isEmpty()) {
        const Run set = dizctl({"set", file, QStringLiteral("modulation-index=%1").arg(line), "-o",
                                work.filePath(QStringLiteral("out.diz"))});
        QVERIFY2(set.exit == int(Ok), qPrintable(set.err));
    }
}

void TstDizctl::setRefusesWithWhatIsAllowed_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("said");
    QTest::newRow("unknown name") << "speed=9600" << "Unknown field 'speed'; the names are serial-speed, parity,";
    QTest::newRow("no value") << "radio-rate" << "'radio-rate' is no NAME=VALUE";
    // Each refusal lists the values the field takes.
    QTest::newRow("radio rate") << "radio-rate=9601" << "takes 4800, 9600, 19200, 38400, 115200 (bit/s)";
    QTest::newRow("serial speed") << "serial-speed=14400" << "takes 1200, 2400, 4800, 9600, 19200, 38400, 57600,";
    QTest::newRow("power") << "power=13" << "takes -10, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 12.5, 14 (dBm)";
    // 868.775 MHz is not on the channel plan of the defaults file, so the row lists the plan's
    // channels instead.
    QTest::newRow("channel off the plan") << "channel=868.775"
                                          << "takes 868.750, 868.850, 868.950, 869.050, 869.150 (MHz)";
    // The frame size limit depends on the serial speed: at 19200 bps it is 1 to 50.
    QTest::newRow("frame size") << "frame-size=51" << "takes 1 to 50 (bytes, at 19200 bps)";
    QTest::newRow("modulation index") << "modulation-index=0.55" << "takes 0.5 to 1.0, in steps of 0.1";
    QTest::newRow("sync bits") << "sync-bits=17" << "takes 16, 18, 20, 22, 24, 26, 28";
    QTest::newRow("parity") << "parity=mark" << "takes none, even, odd, 9-bit";
    QTest::newRow("delay") << "delay-tx-rx=25.1" << "takes 0 to 25 (ms, in steps of 0.1)";
    QTest::newRow("reset delay") << "reset-delay=15" << "takes off, or 10 to 2500 (seconds, in steps of 10)";
    QTest::newRow("test address") << "test-address=64" << "takes 0 to 63";
}

void TstDizctl::setRefusesWithWhatIsAllowed()
{
    QFETCH(QString, edit);
    QFETCH(QString, said);
    TempWorkDir work;
    const QString defaults = work.filePath(QStringLiteral("defaults.diz"));
    const QString out = work.filePath(QStringLiteral("out.diz"));
    QCOMPARE(dizctl({"defaults", "-o", defaults}).exit, int(Ok));
    // A good edit before the bad one is not saved either.
    const Run run = dizctl({"set", defaults, "power=0", edit, "-o", out});
    QCOMPARE(run.exit, int(Usage));
    QVERIFY2(run.err.contains(said), qPrintable(run.err));
    QVERIFY(run.err.contains(QLatin1String("Nothing was saved.")));
    // Nothing is saved, not even the good edit.
    QVERIFY(!QFileInfo::exists(out));
}

void TstDizctl::defaultsAsTheWindow_data()
{
    QTest::addColumn<QByteArray>("rangeFile");
    QTest::newRow("no range file") << QByteArray();
    // Sets the serial timeout for 19200 and a rate correction for the same key.
    QTest::newRow("range file") << QByteArray("[Serial Timeout]\n19200=150\n[Ratio]\n19200_2_22_1_2=2.5\n");
}

// DEFAULT then Save in a window just started, and dizctl defaults, in the same working directory.
void TstDizctl::defaultsAsTheWindow()
{
    QFETCH(QByteArray, rangeFile);
    TempWorkDir work;
    // The range file goes into the working directory before dizctl runs and before the window is
    // built, so both read it.
    if (!rangeFile.isEmpty())
        QVERIFY(writeFile(work.filePath(QStringLiteral("diz.ini")), rangeFile));
    const QString fromDizctl = work.filePath(QStringLiteral("dizctl.diz"));
    QCOMPARE(dizctl({"defaults", "-o", fromDizctl}).exit, int(Ok));

    // A fresh model and window, as just started, without any port.
    ConfigModel model;
    MainWindow window(&model);
    const QString fromWindow = work.filePath(QStringLiteral("window.diz"));
    // The save prompt returns the target path instead of opening a dialog.
    window.setFileNamePrompt([&](QWidget *, bool) { return fromWindow; });
    QPushButton *defaultButton = withText<QPushButton>(&window, QStringLiteral("DEFAULT"));
    // The DEFAULT button's parent is enabled by hand, as it is while a port is open.
    defaultButton->parentWidget()->setEnabled(true); // as while a port is open
    QTest::mouseClick(defaultButton, Qt::LeftButton);
    // Saving is done through the slot the Save Settings control uses.
    QVERIFY(QMetaObject::invokeMethod(&window, "slValueChange", Q_ARG(QString, QStringLiteral("Save Settings")),
                                      Q_ARG(int, 0)));

    // The two files are identical byte for byte.
    QCOMPARE(readFile(fromDizctl)->toHex(' '), readFile(fromWindow)->toHex(' '));
    ConfigModel defaults;
    QVERIFY(defaults.setImage(*readFile(fromDizctl)));
    // The serial timeout is 107 without the range file, and the file's 150 for 19200 with it.
    QCOMPARE(defaults.serialTimeout(), quint16(rangeFile.isEmpty() ? 107 : 150));
}

void TstDizctl::checkCountsPollsPerAddress()
{
    SimProcess sim({"--no-pace", "--remotes", "3,7"});
    QVERIFY2(sim.isRunning(), qPrintable(sim.errorText()));

    // Address 9 has no remote: it answers nothing.
    const Run run = dizctl({"check", sim.devicePath(), "--addresses", "3,9", "--duration", "4s", "--json"});
    // Address 9 answers nothing, so the run ends with the below-threshold status.
    QCOMPARE(run.exit, int(BelowThreshold));
    const QStringList lines = outLines(run);
    QCOMPARE(lines.size(), 2);
    const QJsonObject three = jsonLine(lines.at(0));
    const QJsonObject nine = jsonLine(lines.at(1));
    QCOMPARE(three.value("address").toInt(), 3);
    // Both addresses were polled at least once; address 3 answered every poll, a share of 1.0.
    QVERIFY(three.value("polls").toInt() >= 1);
    QCOMPARE(three.value("answered").toInt(), three.value("polls").toInt());
    QCOMPARE(three.value("share").toDouble(), 1.0);
    QVERIFY(three.value("met").toBool());
    QCOMPARE(nine.value("address").toInt(), 9);
    QVERIFY(nine.value("polls").toInt() >= 1);
    QCOMPARE(nine.value("answered").toInt(), 0);
    QVERIFY(!nine.value("met").toBool());
    // The timeouts and reply times: address 3 answered every poll in its window, 9 none.
    QCOMPARE(three.value("timed_out").toInt(), 0);
    // Each lookup defaults to -1, so a missing key fails the checks below.
    const int last = three.value("last_ms").toInt(-1);
    const int fastest = three.value("min_ms").toInt(-1);
    const double mean = three.value("mean_ms").toDouble(-1);
    const int slowest = three.value("max_ms").toInt(-1);
    // Reply times are ordered min ≤ mean ≤ max, and each is under one second, the length of a
    // poll.
    QVERIFY2(fastest >= 0 && fastest <= mean && mean <= slowest && slowest < 1000, qPrintable(lines.at(0)));
    QVERIFY(last >= fastest && last <= slowest);
    // Every poll of address 9 timed out, and its reply time fields are null.
    QCOMPARE(nine.value("timed_out").toInt(), nine.value("polls").toInt());
    for (const char *key : {"last_ms", "min_ms", "mean_ms", "max_ms"})
        QVERIFY2(nine.value(QLatin1String(key)).isNull(), key);
    // stderr names the threshold that was missed.
    QVERIFY(run.err.contains(QLatin1String("an address answered fewer than 90.0 % of its polls")));
    // The polls the modem got are the ones counted, and no more.
    const int polled = sim.requestCount("!01\x03") + sim.requestCount("!01\x09");
    // The polls the simulator saw and the ones reported may differ by at most one.
    QVERIFY2(qAbs(polled - three.value("polls").toInt() - nine.value("polls").toInt()) <= 1,
             qPrintable(QString::number(polled)));

    // Address 7 alone for two seconds meets the threshold and exits with Ok.
    const Run met = dizctl({"check", sim.devicePath(), "--addresses", "7", "--duration", "2s"});
    QCOMPARE(met.exit, int(Ok));
    // The backreference requires the answered count to equal the poll count.
    QVERIFY2(QRegularExpression(QStringLiteral("address 7: (\\d+) of \\1 polls answered \\(100.0 %\\), meets 90.0 %"))
                 .match(met.out)
                 .hasMatch(),
             qPrintable(met.out));
    QVERIFY(met.err.isEmpty());
}

// The one figure of the concurrent link: modems written side by side take
// about as long as one. Best of three, so that other work on the machine
// does not decide it.
void TstDizctl::writeToEightPacedModemsAsToOne()
{
    // Eight simulators, three tries, and a goal ratio of 1.1.
    constexpr int Modems = 8;
    constexpr int Tries = 3;
    constexpr double Goal = 1.1;
    TempWorkDir work;
    const QString file = saved(files, QStringLiteral("bench.diz"), benchImage());
    std::vector<std::unique_ptr<SimProcess>> sims;
    QStringList ports;
    for (int i = 0; i < Modems; ++i) {
        // No --no-pace here: the simulators pace their replies, so the timing reflects the line
        // and not the test machine.
        sims.push_back(std::make_unique<SimProcess>(QStringList{}));
        QVERIFY2(sims.back()->isRunning(), qPrintable(sims.back()->errorText()));
        ports << sims.back()->devicePath();
    }
    // Starting at the largest value lets the first try's time become the best so far.
    qint64 one = std::numeric_limits<qint64>::max();
    qint64 all = std::numeric_limits<qint64>::max();
    for (int i = 0; i < Tries; ++i) {
        // Each try times one modem alone and then all eight in one run, keeping the fastest of
        // each.
        const Run single = dizctl({"write", "--no-backup", ports.first(), file});
        QCOMPARE(single.exit, int(Ok));
        one = qMin(one, single.ms);
        const Run eight = dizctl(QStringList{"write", "--no-backup"} + ports + QStringList{file});
        QCOMPARE(eight.exit, int(Ok));
        QCOMPARE(outLines(eight).size(), Modems);
        all = qMin(all, eight.ms);
    }
    // Every simulator holds the bench image after the runs.
    for (const auto &sim : sims)
        QCOMPARE(sim->state().toHex(' '), benchImage().toHex(' '));
    // For example, 2000 ms for one and 2150 ms for all gives 1.075, within the goal.
    const double ratio = double(all) / double(one);
    qInfo("dizctl write, paced modems: 1 in %lld ms, %d in %lld ms, ratio %.3f (goal <= %.1f)", one, Modems, all,
          ratio, Goal);
    QVERIFY2(ratio <= Goal, qPrintable(QString::number(ratio)));
}

QTEST_MAIN(TstDizctl)
#include "tst_dizctl.moc"
