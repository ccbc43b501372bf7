#ifndef INTERRUPTWATCH_H
#define INTERRUPTWATCH_H

#include <QObject>
#include <QString>

class QSocketNotifier;

// While it lives, SIGINT and SIGTERM do not end the process at once: the
// first is reported on the event loop (interrupted()), so that the work on
// the line can end cleanly; a second ends the process on the spot, after
// writing the last words to stderr, with the exit status given. One watch at
// a time. Where the platform has no such signals (Windows) it watches
// nothing, and Ctrl-C ends the process as it always does there.
class InterruptWatch : public QObject
{
    Q_OBJECT
public:
    explicit InterruptWatch(int exitStatus, QObject *parent = nullptr);
    ~InterruptWatch() override;

    InterruptWatch(const InterruptWatch &) = delete;
    InterruptWatch &operator=(const InterruptWatch &) = delete;

    // What a second signal writes to stderr; may change at any time.
    void setLastWords(const QString &text);

signals:
    // The first signal, by name: "SIGINT" or "SIGTERM".
    void interrupted(const QString &signalName);

private:
    void takeSignals();

    QSocketNotifier *notifier = nullptr;
};

#endif // INTERRUPTWATCH_H
