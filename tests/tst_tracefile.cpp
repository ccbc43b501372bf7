#include "app/startup.h"
#include "control/mainwindow.h"
#include "link/exchange.h"
#include "link/traffictrace.h"
#include "model/configmodel.h"
#include "support/appundertest.h"
#include "support/simprocess.h"
#include "support/storingmodem.h"
#include "support/testsettings.h"
#include "support/workdir.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

constexpr int QuickSequenceMs = 5000;
constexpr int CommandMs = 30000;
// Long enough for any open that was going to return by itself.
constexpr int UnblockAfterMs = 3000;

const QString Refused = QStringLiteral("it is not a regular file");

QString statusHistory(const AppUnderTest &app)
{
    auto *label = app.window()->findChild<QLabel *>(QStringLiteral("status"));
    return label ? label->toolTip() : QString();
}

// An open of the FIFO for writing waits for a reader. If the code under
// test waits there, this opens one after a while, so that the test ends
// (and fails on what it sees) instead of hanging.
class FifoUnblocker
{
public:
    explicit FifoUnblocker(const QString &fifo)
        : thread([this, path = QFile::encodeName(fifo)] {
            std::unique_lock<std::mutex> lock(mutex);
            if (cv.wait_for(lock, std::chrono::milliseconds(UnblockAfterMs), [this] { return done; }))
                return;
            const int reader = ::open(path.constData(), O_RDONLY | O_NONBLOCK);
            if (reader >= 0)
                ::close(reader);
        })
    {
    }
    ~FifoUnblocker()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            done = true;
        }
        cv.notify_one();
        thread.join();
    }

private:
    std::mutex mutex;
    std::condition_variable cv;
    bool done = false;
    std::thread thread;
};

// The standard error stream of this process goes into a pipe while it lives.
class StderrPipe
{
public:
    StderrPipe()
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        saved = ::dup(STDERR_FILENO);
        ::dup2(fds[1], STDERR_FILENO);
        ::close(fds[1]);
        reader = fds[0];
        ::fcntl(reader, F_SETFL, O_NONBLOCK);
    }
    ~StderrPipe() { restore(); }

    bool isOpen() const { return reader >= 0; }
    // What has arrived so far.
    QByteArray take()
    {
        QByteArray bytes;
        char buffer[4096];
        ssize_t n;
        while (reader >= 0 && (n = ::read(reader, buffer, sizeof buffer)) > 0)
            bytes.append(buffer, int(n));
        return bytes;
    }
    // The reader goes away, as `head` does once it has its lines.
    void closeReader()
    {
        if (reader >= 0)
            ::close(reader);
        reader = -1;
    }
    void restore()
    {
        closeReader();
        if (saved >= 0) {
            ::dup2(saved, STDERR_FILENO);
            ::close(saved);
        }
        saved = -1;
    }

private:
    int reader = -1;
    int saved = -1;
};

struct Finished {
    bool exited = false;
    int code = -1;
    int signal = 0;
};

// Runs `program` as a shell would (SIGPIPE at its default) with standard
// output and error going into a pipe whose reader has already gone.
Finished runIntoClosedPipe(const QString &program, const QStringList &arguments)
{
    Finished finished;
    int fds[2];
    if (::pipe(fds) != 0)
        return finished;
    ::close(fds[0]);

    QList<QByteArray> args{QFile::encodeName(program)};
    for (const QString &a : arguments)
        args << a.toLocal8Bit();
    std::vector<char *> argv;
    for (QByteArray &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv.front(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(fds[1]);
    if (spawned != 0)
        return finished;

    int status = 0;
    // The event loop runs meanwhile: the simulator is a QProcess of this one.
    if (!QTest::qWaitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, CommandMs)) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        return finished;
    }
    finished.exited = WIFEXITED(status);
    finished.code = finished.exited ? WEXITSTATUS(status) : -1;
    finished.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return finished;
}

} // namespace

class TstTraceFile : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void refusesWhatIsNotARegularFile_data();
    void refusesWhatIsNotARegularFile();
    void readerLeavesMidWrite();
    void dizctlOutputIntoAClosedPipe();

private:
    QTemporaryDir settingsDir;
    QTemporaryDir files;
};

void TstTraceFile::initTestCase()
{
    useTestSettings(QStringLiteral("TstTraceFile"), settingsDir.path());
    QVERIFY(files.isValid());
}

void TstTraceFile::refusesWhatIsNotARegularFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("reason");

    const QString fifo = files.filePath(QStringLiteral("no-reader.fifo"));
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    const QString linkToFifo = files.filePath(QStringLiteral("trace.txt"));
    QVERIFY(QFile::link(fifo, linkToFifo));

    QTest::newRow("FIFO with no reader") << fifo << Refused;
    QTest::newRow("link to that FIFO") << linkToFifo << Refused;
    QTest::newRow("character device") << QStringLiteral("/dev/null") << Refused;
    QTest::newRow("folder") << files.path() << QStringLiteral("it is a folder");
}

void TstTraceFile::refusesWhatIsNotARegularFile()
{
    QFETCH(QString, path);
    QFETCH(QString, reason);
    TempWorkDir workDir;
    AppUnderTest app(QString{});
    StartOptions options;
    options.traceFile = path;
    {
        const FifoUnblocker unblocker(files.filePath(QStringLiteral("no-reader.fifo")));
        applyStartOptions(app.objects(), options);
    }
    QCOMPARE(app.statusText(), QStringLiteral("No trace: %1 (%2)").arg(path, reason));
    QVERIFY(app.window()->isVisible());
}

// Traced to the standard error stream, piped to a reader that leaves while a
// WRITE runs: the WRITE goes on to its end, the program lives, and the trace's
// end is said once.
void TstTraceFile::readerLeavesMidWrite()
{
    TrafficTrace::ignoreBrokenPipe(); // as the program does first
    TempWorkDir workDir;
    StoringModem modem;
    StderrPipe pipe;
    QVERIFY(pipe.isOpen());
    AppUnderTest app(modem.pty.slavePath());
    QSignalSpy stopped(app.objects().exchange, &Exchange::sgTraceStopped);
    StartOptions options;
    options.traceFile = QStringLiteral("-");
    applyStartOptions(app.objects(), options);
    const QString tracing = app.statusText();

    QByteArray traced;
    connect(&modem.pty, &PtyPeer::bytesArrived, this, [&](const QByteArray &chunk) {
        if (pipe.isOpen() && chunk.startsWith('\x20')) { // the radio setup block's write
            traced += pipe.take();
            pipe.closeReader();
        }
    });
    QVERIFY(app.connectTo(modem.pty.slavePath()));
    const bool read = app.waitForSequence(QuickSequenceMs);
    const bool written = read && app.runSequence(QStringLiteral("WRITE"), QuickSequenceMs);
    pipe.restore();

    QCOMPARE(tracing, QStringLiteral("Tracing the serial traffic to the standard error stream"));
    QVERIFY(read);
    QVERIFY2(traced.contains("send   WriteSettings"), traced.constData());
    QVERIFY(!traced.contains("WriteRadioSetup 4f 4b 0d"));
    QVERIFY(written);
    QCOMPARE(app.statusText(), QStringLiteral("WRITE complete \u2014 verified"));
    QCOMPARE(modem.sim.image().toHex(' '), app.model().toHex(' '));
    QCOMPARE(stopped.count(), 1);
    const QString said = QStringLiteral("Tracing stopped: the standard error stream could not be written");
    QCOMPARE(statusHistory(app).count(said), 1);
}

// dizctl prints its results once every modem is done; a reader that is
// gone by then must not turn the finished WRITE into a death by signal.
void TstTraceFile::dizctlOutputIntoAClosedPipe()
{
    SimProcess sim({"--no-pace"});
    QVERIFY2(sim.isRunning(), qPrintable(sim.errorText()));
    ConfigModel model;
    QVERIFY(model.setImage(sim.state()));
    model.setSerialTimeout(model.serialTimeout() + 11);
    const QString file = files.filePath(QStringLiteral("pipe.diz"));
    QVERIFY(writeFile(file, model.image()));

    const QString dizctl = QFileInfo(QCoreApplication::applicationDirPath() + "/../tools/dizctl").absoluteFilePath();
    const Finished run = runIntoClosedPipe(dizctl, {"write", sim.devicePath(), file});
    QCOMPARE(run.signal, 0);
    QVERIFY(run.exited);
    QCOMPARE(run.code, 0);
    QCOMPARE(sim.state().toHex(' '), model.image().toHex(' '));
}

QTEST_MAIN(TstTraceFile)
#include "tst_tracefile.moc"
