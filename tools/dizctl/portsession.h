#ifndef PORTSESSION_H
#define PORTSESSION_H

#include "portresult.h"
#include "stabilitytally.h"

#include "link/exchange.h"
#include "link/modemidentity.h"
#include "model/backupstore.h"
#include "model/configmodel.h"
#include "model/rangesettings.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <optional>

// One modem behind one port, with a device link of its own: opens the port
// (which READs the modem's configuration), does what the task asks and
// closes the port again. Sessions on several ports run side by side on one
// event loop.
class PortSession : public QObject
{
    Q_OBJECT
public:
    enum class Task {
        Info,  // READ, for what the modem says of itself
        Read,  // READ, for the configuration
        Write, // READ, then WRITE an image and verify the read-back
        Check, // READ, then the stability check
    };

    PortSession(const QString &port, Task task, QObject *parent = nullptr);

    // The 148 bytes WRITE sends.
    void setImage(const QByteArray &image) { written = image; }
    // The stability check's addresses, in polling order, and how long it polls:
    // as many polls as whole poll windows the duration holds.
    void setCheck(const QByteArray &addresses, int durationMs);
    // Write: keeps the configuration READ found in `store` before the WRITE
    // begins; no backup without a store. The store must outlive the session.
    void setBackup(const BackupStore *store, const RangeSettings &range);

    // The resend interval and the sends of each READ and WRITE request.
    void setRequestTiming(int intervalMs, int attempts) { exchange.setRequestTiming(intervalMs, attempts); }

    void start();
    // Ends the work once the sequence on the line has: a READ ends and no
    // WRITE or check follows it, a WRITE runs to its end (leaving
    // configuration mode), a running stability check stops now.
    void interrupt();
    bool isFinished() const { return done; }
    const PortResult &result() const { return outcome; }

    const ModemIdentity &identity() const { return modem; }
    // The configuration READ brought, as the configurator takes it over into
    // a fresh model: what it would save.
    QByteArray readImage() const { return takenOver; }
    const StabilityTally &tally() const { return polls; }
    // Write: what the read-back found different, when it did.
    const QList<ConfigFields::Difference> &mismatches() const { return readBackChanges; }
    // How keeping the backup went; nothing when none was to be kept (no
    // store, or no WRITE began).
    const std::optional<BackupStore::Result> &backup() const { return backupResult; }
    // Why no backup was kept, in a line of its own; `device` names what held
    // the configuration ("modem", "unit").
    QString noBackupText(const QString &device) const;

signals:
    // What runs now ("READ", "WRITE", "check") and how far it is, 0-100.
    void progress(const QString &phase, int percent);
    // Emitted once, after the port is closed again.
    void finished();

private:
    void onSequenceFinished(const Exchange::Outcome &result);
    void onPortClosed(bool open);
    void afterRead(const Exchange::ReadBlocks &read);
    void verifyWrite(const Exchange::Outcome &result);
    void startCheck();
    void finish(ExitStatus status, const QString &message);
    QString failureText(const Exchange::Outcome &result) const;
    static ExitStatus failureStatus(const Exchange::Outcome &result);

    QString port;
    Task task;
    ConfigModel model;
    Exchange exchange;
    QByteArray written;
    QByteArray takenOver;
    ModemIdentity modem;
    QByteArray addresses;
    int checkPolls = 0; // whole polls the check's duration holds
    StabilityTally polls;
    QTimer checkTimer;
    bool checking = false;
    QString phase;
    QString openProblem;
    PortResult outcome;
    bool done = false;
    bool interrupted = false;
    const BackupStore *backups = nullptr;
    RangeSettings backupRange;
    std::optional<BackupStore::Result> backupResult;
    QList<ConfigFields::Difference> readBackChanges;
};

#endif // PORTSESSION_H
