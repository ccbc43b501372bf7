/*
 * Launches the modem simulator with its state file and its log in a private temporary directory.
 * It then waits for the device path the simulator prints as its first line, and stops the
 * simulator when the object is destroyed. The log file is parsed into LogEntry records either
 * whole, by log and requestCount, or in steps from a remembered offset, by takeNewLog.
 */
#include "support/simprocess.h"

#include "support/workdir.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

namespace {

constexpr int StartTimeoutMs = 5000;
constexpr int StopTimeoutMs = 5000;
const QString StateFile = QStringLiteral("state.diz");
const QString LogFile = QStringLiteral("sim.log");

// Each line is split at its first space. The next two characters are the direction, the hex bytes
// run up to a double space, and the rest is the note. Example: "12.3 >> 00 01  enter" gives
// direction ">>", bytes 00 01 and note "enter". Lines too short to hold a direction are skipped,
// including the empty one after the last newline.
QList<SimProcess::LogEntry> parseLog(const QByteArray &text)
{
    // "<timestamp> <dir> <hex bytes>  <note>"; the bytes or the note may be missing.
    QList<SimProcess::LogEntry> entries;
    const QList<QByteArray> lines = text.split('\n');
    for (const QByteArray &line : lines) {
        const int afterTime = line.indexOf(' ');
        if (afterTime < 0 || line.size() < afterTime + 3)
            continue;
        SimProcess::LogEntry entry;
        entry.direction = line.mid(afterTime + 1, 2);
        const QByteArray rest = line.mid(afterTime + 3);
        const int noteAt = rest.indexOf("  ");
        const QByteArray hex = (noteAt < 0 ? rest : rest.left(noteAt)).trimmed();
        entry.bytes = QByteArray::fromHex(hex);
        if (noteAt >= 0)
            entry.note = QString::fromUtf8(rest.mid(noteAt + 2));
        entries << entry;
    }
    return entries;
}

} // namespace

SimProcess::SimProcess(const QStringList &arguments)
{
    // The simulator's standard error goes to the test's own, which keeps standard output free for
    // the device path.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program(), arguments + QStringList{"--state", dir.filePath(StateFile), "--log",
                                                     dir.filePath(LogFile)});
    if (!process.waitForStarted(StartTimeoutMs)) {
        error = process.errorString();
        return;
    }
    // Waits until a whole line is ready or the process has ended. If it ended without printing a
    // line, device stays empty and isRunning is false.
    if (!QTest::qWaitFor([this] { return process.canReadLine() || process.state() != QProcess::Running; },
                         StartTimeoutMs)
        || !process.canReadLine()) {
        error = QStringLiteral("no device path from %1").arg(program());
        return;
    }
    device = QString::fromLocal8Bit(process.readLine()).trimmed();
}

SimProcess::~SimProcess()
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    // The process is killed only if it has not exited within the wait after SIGTERM; the last wait
    // reaps the killed process.
    if (!process.waitForFinished(StopTimeoutMs))
        process.kill();
    process.waitForFinished(StopTimeoutMs);
}

QString SimProcess::program()
{
    return QFileInfo(QCoreApplication::applicationDirPath() + "/../tools/diz-modem-sim").absoluteFilePath();
}

QByteArray SimProcess::state() const
{
    return readFile(dir.filePath(StateFile)).value_or(QByteArray());
}

QList<SimProcess::LogEntry> SimProcess::log() const
{
    return parseLog(readFile(dir.filePath(LogFile)).value_or(QByteArray()));
}

QList<SimProcess::LogEntry> SimProcess::takeNewLog()
{
    QFile file(dir.filePath(LogFile));
    // If the file cannot be opened or the seek fails, the call returns nothing and logRead is left
    // unchanged.
    if (!file.open(QIODevice::ReadOnly) || !file.seek(logRead))
        return {};
    const QByteArray text = file.readAll();
    // Example: for the text "a\nb", complete is 2, so "a\n" is parsed, logRead grows by 2 and "b"
    // is left for the next call. With no newline at all, complete is 0 and nothing is used up.
    const int complete = text.lastIndexOf('\n') + 1; // a line still being written waits
    logRead += complete;
    return parseLog(text.left(complete));
}

int SimProcess::requestCount(const QByteArray &prefix) const
{
    int count = 0;
    for (const LogEntry &entry : log())
        if (entry.direction == ">>" && entry.bytes.startsWith(prefix))
            ++count;
    return count;
}
