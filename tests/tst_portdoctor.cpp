/*
 * Checks the words PortDoctor gives for a serial port that will not open, and the cure it names. A
 * table-driven test runs LinuxPortDoctor's wording through FixtureDoctor, whose access() and
 * holders() return fixed values, so no real device is needed. The other tests hold a
 * pseudo-terminal from PtyPeer with a helper process. They then run the dizctl tool and the app
 * against it, checking exit codes, stdout and stderr. initTestCase has to run first: it points
 * settings at a temporary directory and checks that the diz-port-holder helper sits beside the
 * test binary.
 */
#include "link/linuxportdoctor.h"
#include "link/portdoctor.h"
#include "support/dizctlrun.h"
#include "support/appundertest.h"
#include "support/pty.h"
#include "support/testsettings.h"
#include "support/workdir.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

// The declarations let these types be used as QtTest columns and with QFETCH.
Q_DECLARE_METATYPE(PortDoctor::Access)
Q_DECLARE_METATYPE(QVector<PortDoctor::Holder>)

namespace {

// Cap in milliseconds for every process wait and dizctl run.
constexpr int CommandMs = 20000;
// Only the table rows use it; FixtureDoctor ignores the path.
const QString Port = QStringLiteral("/dev/ttyUSB0");

// A doctor that sees the device node and the holders a test gives it, with
// the platform's cures.
class FixtureDoctor : public LinuxPortDoctor
{
public:
    // Returned for any path asked about.
    Access node;
    QVector<Holder> held;

    // Overriding both lookups leaves LinuxPortDoctor's whyNotOpen wording as the only real code
    // under test.
    Access access(const QString &) const override { return node; }
    QVector<Holder> holders(const QString &) const override { return held; }
};

// Builds the Access of an existing node with full details. groupMayOpen comes from mode characters
// 4 and 5: "crw-rw----" gives "rw", so true, while "crw-------" gives "--", so false. A default
// Access is not built this way.
PortDoctor::Access nodeOf(const QString &mode, const QString &owner, const QString &group, bool mayOpen,
                          bool inGroupNow = false, bool inGroupListed = false)
{
    PortDoctor::Access node;
    node.exists = true;
    node.detailed = true;
    node.mayOpen = mayOpen;
    node.mode = mode;
    node.owner = owner;
    node.group = group;
    node.groupMayOpen = mode.mid(4, 2) == QLatin1String("rw");
    node.inGroupNow = inGroupNow;
    node.inGroupListed = inGroupListed;
    return node;
}

QString programBeside(const QString &relative)
{
    // `relative` must begin with '/', as it is appended straight to the test binary's directory.
    return QFileInfo(QCoreApplication::applicationDirPath() + relative).absoluteFilePath();
}

using Run = DizctlRun;

// dizctl with `arguments`, run by `launcher` (e.g. setpriv and its options) when given.
Run dizctl(const QStringList &arguments, const QStringList &launcher = {})
{
    DizctlOptions options;
    options.launcher = launcher;
    // A hung dizctl ends the run after CommandMs instead of stalling the test.
    options.timeoutMs = CommandMs;
    return runDizctl(arguments, options);
}

// A program that has `device` open until the test ends.
class Holder
{
public:
    // diz-port-holder: the port opened as a terminal program opens it, with its lock file.
    explicit Holder(const QString &device)
    {
        // Counts as holding only once the helper has started and printed "open" as its first line.
        // Later checks therefore never run before the port is actually open.
        process.start(programBeside(QStringLiteral("/diz-port-holder")), {device});
        held = process.waitForStarted() && process.waitForReadyRead(CommandMs)
               && process.readLine().trimmed() == "open";
    }
    // `program` with `device` as its standard input: open, without a lock.
    Holder(const QString &program, const QStringList &arguments, const QString &device)
    {
        // Opening the device as standard input keeps it open in the child; `held` only means the
        // process started, so callers must wait for the holder to show up.
        process.setStandardInputFile(device);
        process.start(program, arguments);
        held = process.waitForStarted();
    }
    // Killing on destruction frees the port even when a QVERIFY returns early.
    ~Holder() { release(); }

    bool isHolding() const { return held; }
    qint64 pid() const { return process.processId(); }
    void release()
    {
        // Waiting after kill() makes sure the process is gone before the next check looks at the
        // port.
        process.kill();
        process.waitForFinished(CommandMs);
        held = false;
    }

private:
    QProcess process;
    bool held = false;
};

} // namespace

// Why a port will not open, with the cure: the words for every case from a
// fixture of the device node and its holders, and the real thing on
// pseudo-terminals held by other processes.
class TstPortDoctor : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void whyNotOpen_data();
    void whyNotOpen();
    void programHoldingThePortIsNamed();
    void programSharingThePortIsListed();
    void userOutsideTheGroupIsToldTheCure();

private:
    // A member, so the settings directory lasts for every test in the case.
    QTemporaryDir settingsDir;
};

void TstPortDoctor::initTestCase()
{
    QVERIFY(settingsDir.isValid());
    // Redirects QStandardPaths to test locations so the test does not touch the user's own files.
    QStandardPaths::setTestModeEnabled(true);
    useTestSettings(QStringLiteral("TstPortDoctor"), settingsDir.path());
    QVERIFY2(QFileInfo(programBeside(QStringLiteral("/diz-port-holder"))).isExecutable(), "diz-port-holder not built");
}

// Each row gives the node the doctor sees, the programs holding it, the QSerialPort error code and
// the exact sentence expected.
void TstPortDoctor::whyNotOpen_data()
{
    using H = PortDoctor::Holder;
    QTest::addColumn<PortDoctor::Access>("node");
    QTest::addColumn<QVector<H>>("holders");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("said");

    const auto permission = int(QSerialPort::PermissionError);
    // The user may open this node and is in its group, so permission errors in rows using it come
    // from holders, or from another program when none is listed.
    const PortDoctor::Access openable = nodeOf("crw-rw----", "root", "dialout", true, true, true);
    QTest::newRow("not in the group")
        << nodeOf("crw-rw----", "root", "dialout", false) << QVector<H>{} << permission
        << "No permission for /dev/ttyUSB0 (crw-rw---- root:dialout; you are not in group dialout): "
           "run 'sudo usermod -aG dialout $USER', then log out and in again";
    QTest::newRow("added to the group, not logged in again")
        << nodeOf("crw-rw----", "root", "dialout", false, false, true) << QVector<H>{} << permission
        << "No permission for /dev/ttyUSB0 (crw-rw---- root:dialout; you were added to group dialout after you "
           "logged in): log out and in again";
    QTest::newRow("only the owner may open it")
        << nodeOf("crw-------", "root", "root", false) << QVector<H>{} << permission
        << "No permission for /dev/ttyUSB0 (crw------- root:root): only its owner may open it: ask the "
           "administrator for read and write access to it";
    QTest::newRow("brltty holds it")
        << openable << QVector<H>{{"brltty", 812, true, true}} << permission
        << "Port /dev/ttyUSB0 is in use by brltty (pid 812): brltty takes USB-serial adapters for Braille "
           "displays: unless you use one, remove it ('sudo apt remove brltty') and plug the adapter in again";
    QTest::newRow("ModemManager probes it")
        << openable << QVector<H>{{"ModemManager", 733, false, true}} << permission
        << "Port /dev/ttyUSB0 is in use by ModemManager (pid 733): ModemManager probes every new serial adapter "
           "for a mobile modem: wait half a minute and try again, or stop it with 'sudo systemctl disable --now "
           "ModemManager'";
    // When one holder has the lock, only that one is named, ahead of a known culprit without one.
    QTest::newRow("the lock file's owner, not a program watching the line")
        << openable << QVector<H>{{"ModemManager", 733, false, true}, {"minicom", 4242, true, true}} << permission
        << "Port /dev/ttyUSB0 is in use by minicom (pid 4242): close that program and try again";
    // Without a lock, every holder is listed in the given order, and the cure comes from the known
    // culprit among them.
    QTest::newRow("two programs without a lock, one a known culprit")
        << openable << QVector<H>{{"screen", 4242, false, true}, {"ModemManager", 733, false, true}} << permission
        << "Port /dev/ttyUSB0 is in use by screen (pid 4242), ModemManager (pid 733): ModemManager probes every "
           "new serial adapter for a mobile modem: wait half a minute and try again, or stop it with 'sudo "
           "systemctl disable --now ModemManager'";
    // A permission error on an openable node with no visible holder is blamed on another program.
    QTest::newRow("a program of another user")
        << openable << QVector<H>{} << permission
        << "Port /dev/ttyUSB0 is in use by another program: close it and try again";
    QTest::newRow("unplugged") << PortDoctor::Access() << QVector<H>{} << int(QSerialPort::DeviceNotFoundError)
                               << "Port /dev/ttyUSB0 was not found: plug the adapter in; after a replug it may "
                                  "have another name";
    // A default Access gives the not-found words even when the error was a permission error.
    QTest::newRow("gone between the opening and the doctor")
        << PortDoctor::Access() << QVector<H>{} << permission
        << "Port /dev/ttyUSB0 was not found: plug the adapter in; after a replug it may have another name";
    // Any other error quotes the system message passed as whyNotOpen's third argument.
    QTest::newRow("anything else, in the system's words")
        << openable << QVector<H>{} << int(QSerialPort::UnsupportedOperationError)
        << "Port /dev/ttyUSB0 did not open (Inappropriate ioctl for device): check that it is the modem's port, "
           "then try again";
}

// The error column is an int and is cast back to QSerialPort::SerialPortError before the call.
void TstPortDoctor::whyNotOpen()
{
    QFETCH(PortDoctor::Access, node);
    QFETCH(QVector<PortDoctor::Holder>, holders);
    QFETCH(int, error);
    QFETCH(QString, said);

    FixtureDoctor doctor;
    doctor.node = node;
    doctor.held = holders;
    QCOMPARE(doctor.whyNotOpen(Port, QSerialPort::SerialPortError(error), QStringLiteral("Inappropriate ioctl for device")),
             said);
}

void TstPortDoctor::programHoldingThePortIsNamed()
{
    TempWorkDir workDir;
    PtyPeer modem;
    QVERIFY(modem.isOpen());
    Holder holder(modem.slavePath());
    QVERIFY(holder.isHolding());
    const QString named = QStringLiteral("diz-port-holder (pid %1)").arg(holder.pid());

    // The lock file and the open descriptor are one program; the test's own
    // end of the line (the peer keeps the device open) is another, with no lock.
    const QVector<PortDoctor::Holder> found = LinuxPortDoctor().holders(modem.slavePath());
    // Exactly two holders: the helper, which has the lock and the descriptor, and this test
    // through PtyPeer, which has only the descriptor.
    QCOMPARE(found.size(), 2);
    const auto byLock = std::find_if(found.cbegin(), found.cend(), [](const PortDoctor::Holder &h) { return h.lockFile; });
    QVERIFY(byLock != found.cend());
    QCOMPARE(byLock->program, QStringLiteral("diz-port-holder"));
    QCOMPARE(byLock->pid, holder.pid());
    QVERIFY(byLock->open);
    const auto self = std::find_if(found.cbegin(), found.cend(), [](const PortDoctor::Holder &h) {
        return h.pid == QCoreApplication::applicationPid();
    });
    QVERIFY(self != found.cend());
    QVERIFY(self->open && !self->lockFile);

    {
        // The block ends the app's life before dizctl looks at the port.
        AppUnderTest app(modem.slavePath());
        QVERIFY(!app.connectTo(modem.slavePath()));
        QCOMPARE(app.statusText(), QStringLiteral("Port %1 is in use by %2: close that program and try again")
                                       .arg(modem.slavePath(), named));
    }

    const Run doctor = dizctl({"doctor", modem.slavePath()});
    // The port does not open, and dizctl exits with 5.
    QCOMPARE(doctor.exit, 5);
    QVERIFY2(doctor.out.startsWith(modem.slavePath() + QStringLiteral(": does not open\n")), qPrintable(doctor.out));
    QVERIFY2(doctor.out.contains(QStringLiteral("! Port %1 is in use by %2").arg(modem.slavePath(), named)),
             qPrintable(doctor.out));
    QVERIFY2(doctor.out.contains(QStringLiteral("cure: close that program and try again")), qPrintable(doctor.out));
    // Any other command says the same on stderr.
    const Run info = dizctl({"info", modem.slavePath()});
    QCOMPARE(info.exit, 5);
    QVERIFY2(info.err.contains(named), qPrintable(info.err));

    // Once it has let go, the port opens and the doctor says so.
    holder.release();
    // After release() the port opens; the --json output must report the port, opens true and exit
    // 0, and no longer name the helper.
    const Run again = dizctl({"doctor", "--json", modem.slavePath()});
    QCOMPARE(again.exit, 0);
    const QJsonObject object = QJsonDocument::fromJson(again.out.toUtf8()).object();
    QCOMPARE(object.value("port").toString(), modem.slavePath());
    QCOMPARE(object.value("opens").toBool(), true);
    QCOMPARE(object.value("exit").toInt(), 0);
    QVERIFY2(!again.out.contains(QStringLiteral("diz-port-holder")), qPrintable(again.out));
}

// A program that has the port open without a lock must not stop it opening, but has to be reported
// as a possible reader of the replies.
void TstPortDoctor::programSharingThePortIsListed()
{
    PtyPeer modem;
    QVERIFY(modem.isOpen());
    const QString sleep = QStandardPaths::findExecutable(QStringLiteral("sleep"));
    if (sleep.isEmpty())
        QSKIP("no sleep program to hold the port");
    Holder holder(sleep, {QStringLiteral("300")}, modem.slavePath());
    QVERIFY(holder.isHolding());
    const QString named = QStringLiteral("sleep (pid %1)").arg(holder.pid());
    // The second Holder constructor does not wait for the device, so this polls holders() until
    // the sleep process appears.
    QTRY_VERIFY_WITH_TIMEOUT(!LinuxPortDoctor().holders(modem.slavePath()).isEmpty(), CommandMs);

    // A program that merely has it open takes no lock: the port opens, but
    // the modem's replies may go to the other program.
    const Run doctor = dizctl({"doctor", modem.slavePath()});
    // A sharer without a lock does not make dizctl fail.
    QCOMPARE(doctor.exit, 0);
    QVERIFY2(doctor.out.contains(QStringLiteral("%1 has the port open too, and may read the modem's replies")
                                     .arg(named)),
             qPrintable(doctor.out));
    QVERIFY2(doctor.out.contains(QStringLiteral("Port %1 opens").arg(modem.slavePath())), qPrintable(doctor.out));
}

// Runs dizctl as a user outside the node's group and expects the group cure on stdout and the
// reason on stderr.
void TstPortDoctor::userOutsideTheGroupIsToldTheCure()
{
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    const group *dialout = getgrnam("dialout");
    const passwd *nobody = getpwnam("nobody");
    if (geteuid() != 0 || setpriv.isEmpty() || !dialout || !nobody)
        QSKIP("needs root, setpriv, a dialout group and a nobody user to run the check as a user outside the group");
    // The other user must reach dizctl through the build directory.
    const Run reachable = dizctl({"--version"}, {setpriv, QStringLiteral("--reuid=%1").arg(nobody->pw_uid),
                                                 QStringLiteral("--regid=%1").arg(nobody->pw_gid), "--clear-groups"});
    // setpriv switches to the nobody uid and gid with no extra groups; if even --version fails
    // that way, dizctl cannot be reached and the test is skipped.
    if (reachable.exit != 0)
        QSKIP("the build directory is closed to the nobody user");

    PtyPeer modem;
    QVERIFY(modem.isOpen());
    const QByteArray device = QFile::encodeName(modem.slavePath());
    // root:dialout with mode 0660 makes the node show as "crw-rw---- root:dialout", as the
    // expected text requires.
    QCOMPARE(::chown(device.constData(), 0, dialout->gr_gid), 0);
    QCOMPARE(::chmod(device.constData(), 0660), 0);

    const Run run = dizctl({"doctor", modem.slavePath()},
                           {setpriv, QStringLiteral("--reuid=%1").arg(nobody->pw_uid),
                            QStringLiteral("--regid=%1").arg(nobody->pw_gid), "--clear-groups"});
    // The cure goes to stdout after "cure: ", and the same reason is repeated on stderr.
    QCOMPARE(run.exit, 5);
    const QString said = QStringLiteral("No permission for %1 (crw-rw---- root:dialout; you are not in group dialout)")
                             .arg(modem.slavePath());
    QVERIFY2(run.out.contains(QStringLiteral("! ") + said), qPrintable(run.out));
    QVERIFY2(run.out.contains(QStringLiteral("cure: run 'sudo usermod -aG dialout $USER', then log out and in again")),
             qPrintable(run.out));
    QVERIFY2(run.err.contains(said), qPrintable(run.err));
}

// Unlike the parser test's GUI-less main, QTEST_MAIN makes the application object that fits the Qt
// modules linked in.
QTEST_MAIN(TstPortDoctor)
#include "tst_portdoctor.moc"
