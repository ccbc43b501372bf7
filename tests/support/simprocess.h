#ifndef TESTS_SIMPROCESS_H
#define TESTS_SIMPROCESS_H

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The modem simulator program (diz-modem-sim), started as its own process on
// its own pseudo-terminal, with its state file and log in a private directory.
class SimProcess
{
public:
    // One line of the simulator's log: a request (">>"), a reply ("<<") or a
    // note ("--": drops, noise, hang-up); `note` is the text after the bytes.
    struct LogEntry
    {
        QByteArray direction;
        QByteArray bytes;
        QString note;
    };

    // Starts the simulator with `arguments` plus --state and --log, and waits
    // for the device path it prints first.
    explicit SimProcess(const QStringList &arguments);
    // Stops the simulator with SIGTERM.
    ~SimProcess();

    SimProcess(const SimProcess &) = delete;
    SimProcess &operator=(const SimProcess &) = delete;

    // The built program, beside the test programs.
    static QString program();

    bool isRunning() const { return !device.isEmpty(); }
    QString devicePath() const { return device; }
    QString errorText() const { return error; }

    // The modem's 148-byte configuration as of its last accepted block write.
    QByteArray state() const;
    QList<LogEntry> log() const;
    // The entries logged since the previous call: a long run reads its log once.
    QList<LogEntry> takeNewLog();
    // Requests that reached the modem and begin with `prefix`.
    int requestCount(const QByteArray &prefix) const;

private:
    QTemporaryDir dir;
    QProcess process;
    QString device;
    QString error;
    qint64 logRead = 0;
};

#endif // TESTS_SIMPROCESS_H
