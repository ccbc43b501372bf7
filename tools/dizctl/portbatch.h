#ifndef PORTBATCH_H
#define PORTBATCH_H

#include <QHash>
#include <QList>
#include <QString>

class InterruptWatch;
class PortSession;
class ProgressLine;

// Runs sessions side by side on one event loop until every one has finished,
// showing their progress on the progress line. The first SIGINT or SIGTERM
// lets the sequence on each line end (a WRITE runs to its end, so the modem
// leaves configuration mode whole) and starts nothing more; it says so on
// stderr. A second one ends the process at once, saying which modems may be
// left half written.
class PortBatch
{
public:
    explicit PortBatch(ProgressLine *progress) : progress(progress) {}

    void run(const QList<PortSession *> &sessions);

private:
    void interrupt(const QString &signalName);
    // What the second signal says, for the sessions still running.
    QString lastWords() const;
    QList<PortSession *> running() const;

    ProgressLine *progress;
    QList<PortSession *> sessions;
    QHash<PortSession *, QString> phases; // "READ", "WRITE", "check"
    InterruptWatch *interrupts = nullptr;
    bool interrupted = false;
};

#endif // PORTBATCH_H
