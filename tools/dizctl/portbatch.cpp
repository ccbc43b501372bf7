/*
 * Runs a list of PortSession objects side by side on a local event loop until each has finished.
 * It shows their progress, and an InterruptWatch that lives only for the run handles SIGINT and
 * SIGTERM. The phase each session last reported is kept per session. That phase decides what the
 * first signal announces and what last words a second signal writes before the process ends.
 */
#include "portbatch.h"

#include "exitstatus.h"
#include "interruptwatch.h"
#include "portsession.h"
#include "progressline.h"
#include "resultprinter.h"

#include <QEventLoop>

#include <utility>

void PortBatch::run(const QList<PortSession *> &list)
{
    // Kept so that running(), used by interrupt() and lastWords(), can walk the sessions while the
    // loop runs.
    sessions = list;
    QEventLoop loop;
    InterruptWatch watch(int(ExitStatus::Interrupted));
    interrupts = &watch;
    watch.setLastWords(lastWords());
    QObject::connect(&watch, &InterruptWatch::interrupted, &loop, [this](const QString &name) { interrupt(name); });
    // Counts down as sessions finish, and the loop quits at zero. All connections are made before
    // any start(), so no finished or progress signal sent after starting is missed.
    int left = sessions.size();
    for (PortSession *session : std::as_const(sessions)) {
        // The last words name the modems at risk now: two quick signals may
        // come before the event loop has seen the first.
        QObject::connect(session, &PortSession::finished, &loop, [this, &left, &loop] {
            interrupts->setLastWords(lastWords());
            if (--left == 0)
                loop.quit();
        });
        const QString port = session->result().port;
        QObject::connect(session, &PortSession::progress, &loop,
                         [this, session, port](const QString &phase, int percent) {
                             // The last words are rebuilt only when a session's phase changes, not
                             // on every percent update.
                             if (phases.value(session) != phase) {
                                 phases.insert(session, phase);
                                 interrupts->setLastWords(lastWords());
                             }
                             progress->show(port, phase, percent);
                         });
    }
    for (PortSession *session : std::as_const(sessions))
        session->start();
    // Skipped for an empty list: with no session left to finish, nothing would ever quit the loop.
    if (left > 0)
        loop.exec();
    // The watch is local and ends with this call, so the pointer is cleared here and the handlers
    // installed for the run are removed.
    interrupts = nullptr;
    progress->clear();
}

QList<PortSession *> PortBatch::running() const
{
    QList<PortSession *> list;
    for (PortSession *session : sessions)
        if (!session->isFinished())
            list << session;
    return list;
}

void PortBatch::interrupt(const QString &signalName)
{
    // Only the first report acts. The messages and stop requests are never repeated.
    if (interrupted)
        return;
    interrupted = true;
    progress->clear();
    bool writing = false;
    for (PortSession *session : running()) {
        const QString phase = phases.value(session);
        const QString port = session->result().port;
        writing = writing || phase == QLatin1String("WRITE");
        QString next;
        // Example: a session last in "READ" on port P prints "the READ on P runs to its end, and
        // nothing follows it".
        if (phase == QLatin1String("WRITE"))
            next = QStringLiteral("the WRITE on %1 runs to its end");
        else if (phase == QLatin1String("READ"))
            next = QStringLiteral("the READ on %1 runs to its end, and nothing follows it");
        else if (phase == QLatin1String("check"))
            next = QStringLiteral("the stability check on %1 stops");
        else
            next = QStringLiteral("the work on %1 stops");
        ResultPrinter::err(QStringLiteral("dizctl: %1: %2\n").arg(signalName, next.arg(port)));
    }
    ResultPrinter::err(QStringLiteral("dizctl: a second signal stops at once%1\n")
                           .arg(writing ? QStringLiteral(", and a modem being written may then hold a partial "
                                                         "configuration")
                                        : QString()));
    // Each session still running is asked to stop only after every message has been printed, so
    // the messages describe the state at the moment of the signal.
    for (PortSession *session : running())
        session->interrupt();
}

QString PortBatch::lastWords() const
{
    // On a terminal the progress line may stand where these begin.
    QString words = progress->isShown() ? QStringLiteral("\r\033[K") : QString();
    for (PortSession *session : running()) {
        const QString phase = phases.value(session);
        const QString port = session->result().port;
        if (phase == QLatin1String("WRITE"))
            words += QStringLiteral("dizctl: stopped at once: the modem on %1 may hold a partial configuration "
                                    "\u2014 WRITE it again\n")
                         .arg(port);
        else if (phase == QLatin1String("READ"))
            words += QStringLiteral("dizctl: stopped at once: the modem on %1 may stay in configuration mode "
                                    "until it is read again\n")
                         .arg(port);
    }
    // When no session is in WRITE or READ, only the escape prefix, if any, precedes the generic
    // line, so something is always said before the exit.
    return words.endsWith(QLatin1Char('\n')) ? words : words + QStringLiteral("dizctl: stopped at once\n");
}
