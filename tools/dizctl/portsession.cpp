/*
 * Drives one modem through its task as a chain of reactions to the Exchange's signals. start()
 * opens the port, and the READ that follows ends in onSequenceFinished; afterRead then finishes,
 * starts the WRITE or starts the stability check, and verifyWrite or the check timer ends the
 * rest. Every ending goes through finish(), which keeps only the first outcome and closes the port
 * and emits finished() on a later turn of the event loop. interrupt() sets a flag that afterRead
 * honours, and stops only a running check at once. The image, check and backup settings are read
 * after READ ends, so they must be in place by then.
 */
#include "portsession.h"

#include "link/requestwords.h"
#include "link/writereadback.h"

#include <QDateTime>
#include <QStringList>

PortSession::PortSession(const QString &port, Task task, QObject *parent)
    : QObject(parent)
    , port(port)
    , task(task)
    , exchange(&model)
{
    outcome.port = port;
    checkTimer.setSingleShot(true);
    // Runs from the poll-ended handler with a zero delay, that is once the Exchange has returned
    // from that signal.
    connect(&checkTimer, &QTimer::timeout, this, [this] {
        exchange.stopTest();
        finish(ExitStatus::Ok, tr("stability check done, %1 polls").arg(polls.polls()));
    });
    // Kept so start() can give the link's own reason when the port does not open.
    connect(&exchange, &Exchange::sgPortError, this,
            [this](const QString &, const QString &reason) { openProblem = reason; });
    connect(&exchange, &Exchange::sgSequenceStarted, this, [this](Exchange::Sequence sequence) {
        phase = sequence == Exchange::Sequence::Read ? QStringLiteral("READ") : QStringLiteral("WRITE");
    });
    connect(&exchange, &Exchange::sgSetProgres, this, [this](quint8 percent) { emit progress(phase, percent); });
    connect(&exchange, &Exchange::sgSequenceFinished, this, &PortSession::onSequenceFinished);
    // sgPortOpen carries the port's new state; onPortClosed acts only on a close.
    connect(&exchange, &Exchange::sgPortOpen, this, &PortSession::onPortClosed);
    connect(&exchange, &Exchange::sgPollEnded, this, [this](const QByteArray &request, bool answered, int replyMs) {
        polls.count(request, answered, replyMs, QDateTime::currentMSecsSinceEpoch());
        // Percent of the polls the duration holds: with checkPolls 40, the 10th poll shows 25;
        // qMax keeps a checkPolls of 0 from dividing by zero and qMin caps any polls beyond it at
        // 100.
        emit progress(phase, qMin(100, polls.polls() * 100 / qMax(1, checkPolls)));
        // The duration holds whole polls: the check ends as the last of them ends,
        // once the link has returned from saying so.
        if (polls.polls() >= checkPolls)
            checkTimer.start(0);
    });
}

void PortSession::setCheck(const QByteArray &list, int durationMs)
{
    addresses = list;
    // Integer division counts whole windows only: with a 250 ms interval, 10000 ms and 10100 ms
    // both give 40 polls. A new tally replaces the old, so counts start again at 0.
    checkPolls = durationMs / makeRequestSpec(TypeParser::TestPoll, {}).interval;
    polls = StabilityTally(list);
}

void PortSession::setBackup(const BackupStore *store, const RangeSettings &range)
{
    backups = store;
    backupRange = range;
}

QString PortSession::noBackupText(const QString &device) const
{
    // With no backup result the reason in brackets is empty.
    return QStringLiteral("%1: no backup kept of what the %2 held (%3); the WRITE went on")
        .arg(port, device, backupResult ? backupResult->reason : QString());
}

void PortSession::start()
{
    // If sgPortError was emitted while portOpen ran, openProblem holds its reason; otherwise a
    // generic sentence is used.
    if (!exchange.portOpen(port))
        finish(ExitStatus::PortError, openProblem.isEmpty() ? tr("Port %1 did not open").arg(port) : openProblem);
}

void PortSession::onSequenceFinished(const Exchange::Outcome &result)
{
    // A session that has already ended, say after an interrupted check, ignores a sequence outcome
    // that comes late.
    if (done)
        return;
    // Only read-back answers lost: every write was acknowledged, so it is said as written, not verified.
    if (!result.complete() && !result.onlyReadBackUnanswered()) {
        finish(failureStatus(result), failureText(result));
        return;
    }
    if (result.sequence == Exchange::Sequence::Read)
        afterRead(result.read);
    else
        verifyWrite(result);
}

// A close is acted on only during a check that started, since checking is set only once startTest
// succeeded.
void PortSession::onPortClosed(bool open)
{
    // A port lost during a sequence ends it, which says so; this is the stability check's.
    if (!open && !done && task == Task::Check && checking)
        finish(ExitStatus::PortError, tr("The modem went away during the stability check"));
}

void PortSession::interrupt()
{
    // Read by afterRead: an interrupt during READ ends the session there instead of going on to
    // WRITE or the check.
    interrupted = true;
    // During READ or WRITE nothing more is done here: the sequence runs to its end and afterRead
    // or verifyWrite then finishes.
    if (task == Task::Check && exchange.isTestRunning()) {
        exchange.stopTest();
        finish(ExitStatus::Interrupted, tr("stability check interrupted after %1 polls").arg(polls.polls()));
    }
}

void PortSession::afterRead(const Exchange::ReadBlocks &read)
{
    // Only a whole READ gets here: the link hands over all it read.
    modem.takeFirmware(read.firmware);
    modem.takeRfVersion(read.rfVersion);
    // A fresh model keeps what READ found apart from `model`, which the Exchange writes from and
    // which gets the new image below.
    ConfigModel fresh;
    read.takeInto(&fresh);
    takenOver = fresh.image();

    // Info and Read end with READ anyway, so the interrupt matters only where more work would
    // follow.
    if (interrupted && (task == Task::Write || task == Task::Check)) {
        finish(ExitStatus::Interrupted, task == Task::Write ? tr("interrupted before WRITE: the modem was not changed")
                                                            : tr("interrupted before the stability check"));
        return;
    }
    switch (task) {
    case Task::Info:
    case Task::Read:
        finish(ExitStatus::Ok, tr("READ complete"));
        break;
    case Task::Write:
        // The backup is kept before the image is loaded and the WRITE starts; a failed save is
        // recorded but does not stop the WRITE.
        if (backups)
            backupResult = backups->save(backupRange, fresh, port);
        model.setImage(written);
        if (!exchange.writeSettings())
            finish(ExitStatus::PortError, tr("WRITE could not start: the port closed"));
        break;
    case Task::Check:
        startCheck();
        break;
    }
}

void PortSession::verifyWrite(const Exchange::Outcome &result)
{
    // What the modem reports back, against what was sent.
    const WriteReadBack::Report &report = result.readBack;
    // Verified ends Ok, NotVerified ends as NoAnswer, and Different ends as VerifyMismatch,
    // keeping the changes for mismatches().
    switch (report.verdict) {
    case WriteReadBack::Verdict::Verified:
        finish(ExitStatus::Ok, report.text);
        break;
    case WriteReadBack::Verdict::NotVerified:
        finish(ExitStatus::NoAnswer, report.text);
        break;
    case WriteReadBack::Verdict::Different:
        readBackChanges = report.changes;
        finish(ExitStatus::VerifyMismatch, report.text);
        break;
    }
}

void PortSession::startCheck()
{
    // Set before startTest, so the check's progress is reported as "check" from its first poll on.
    phase = QStringLiteral("check");
    if (!exchange.startTest(addresses)) {
        finish(ExitStatus::PortError, tr("The stability check could not start: the port closed"));
        return;
    }
    checking = true;
}

void PortSession::finish(ExitStatus status, const QString &message)
{
    // The first ending wins; a later call, such as a port error after an interrupt, changes
    // nothing.
    if (done)
        return;
    done = true;
    // Stopped so that a timeout already queued does not end the check a second time.
    checkTimer.stop();
    outcome.status = status;
    outcome.message = message;
    // The link may be inside its port's own notification: close once that has returned.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Closes the port if it is still open, before finished(), so whoever hears finished()
            // finds the port closed.
            if (exchange.isOpen())
                exchange.portOpen(port);
            emit finished();
        },
        Qt::QueuedConnection);
}

ExitStatus PortSession::failureStatus(const Exchange::Outcome &result)
{
    // A link that was cut is a port error; any other incomplete outcome is a missing answer.
    return result.cut ? ExitStatus::PortError : ExitStatus::NoAnswer;
}

QString PortSession::failureText(const Exchange::Outcome &result) const
{
    const bool read = result.sequence == Exchange::Sequence::Read;
    const QString name = read ? QStringLiteral("READ") : QStringLiteral("WRITE");
    // Checked first: a modem that answered nothing is told as that, whatever else the outcome
    // says.
    if (result.silent) {
        return tr("The modem on %1 does not answer (no reply to %2). Check power, the cable and the port, "
                  "then try again.")
            .arg(port, RequestWords::unanswered(result.unanswered, true));
    }
    // After a cut, a WRITE is told apart by whether every write was acknowledged before the modem
    // went away.
    if (result.cut)
        return read                              ? tr("The modem went away during READ")
               : result.everyWriteAcknowledged() ? tr("WRITE sent; not verified (the modem went away after "
                                                      "acknowledging every write)")
                                                 : tr("The modem went away during WRITE: it may hold a partial "
                                                      "configuration \u2014 WRITE again when it is back");
    // Only a READ reports answers that do not agree, and then nothing of it is taken over.
    if (read && !result.inconsistent.isEmpty())
        return WriteReadBack::inconsistentReadText(result.inconsistent) + tr("; nothing was taken over");
    const QString missing = RequestWords::unanswered(result.unanswered, result.silent);
    // For example "READ incomplete (7 of 9 replies; no answer to ...)", with the unanswered
    // requests named.
    if (read)
        return tr("READ incomplete (%1 of %2 replies; no answer to %3)")
            .arg(result.answered)
            .arg(result.requests)
            .arg(missing);
    return tr("%1 incomplete (no answer to %2): the modem may hold a partial configuration \u2014 WRITE again")
        .arg(name, missing);
}
