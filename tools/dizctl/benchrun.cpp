/*
 * Runs the production bench: a port watch reports ports coming and going, each new port starts a
 * write session, and each finished session becomes a counted, printed and reported line. run()
 * keeps the event loop and the interrupt watch on its own stack, and the slots reach them through
 * the loop and interrupts pointers, so those slots are meant to fire only while run() executes.
 * onLine holds one unit per port while its session runs. A port plugged in again meanwhile waits
 * in replugged and starts when its earlier unit ends. The stopping flag, set by the unit count or
 * by a signal, starts nothing new and lets the loop quit once onLine is empty.
 */
#include "benchrun.h"

#include "interruptwatch.h"
#include "portsession.h"
#include "resultprinter.h"

#include "model/configmodel.h"
#include "model/configreport.h"

#include <QEventLoop>

namespace {

// The identification code of a configuration, as 'show' writes it.
QString identCodeOf(const RangeSettings &range, const QByteArray &image)
{
    // An empty image gives an empty code, so no model is built from nothing.
    if (image.isEmpty())
        return QString();
    ConfigModel model;
    model.setImage(image);
    return ConfigReport::identCodeText(range, model);
}

} // namespace

BenchRun::BenchRun(const Settings &settings, const ResultPrinter &printer, BenchReport *report)
    : settings(settings)
    , printer(printer)
    , report(report)
    , watch(settings.ports)
{
    connect(&watch, &PortWatch::appeared, this, &BenchRun::plugged);
    connect(&watch, &PortWatch::disappeared, this, &BenchRun::unplugged);
    // Turned into a problem that names the pattern, so whoever watches the bench sees which ports
    // it is waiting for.
    connect(&watch, &PortWatch::waiting, this,
            [this] { this->printer.problem(QStringLiteral("waiting for ports matching %1").arg(this->settings.ports)); });
}

ExitStatus BenchRun::run()
{
    // The loop and the interrupt watch live in this frame. Their addresses are kept so the slots
    // can quit the loop and renew the last words, and they are cleared before they go out of
    // scope.
    QEventLoop events;
    loop = &events;
    InterruptWatch signalWatch(int(ExitStatus::Interrupted));
    interrupts = &signalWatch;
    // Set before any unit starts, so a second signal with nothing on the line still prints the
    // summary, with zero units.
    signalWatch.setLastWords(lastWords());
    connect(&signalWatch, &InterruptWatch::interrupted, this, &BenchRun::interrupt);
    watch.start();
    // Blocks until endWhenIdle quits the loop. With units 0 and no signal, that never happens.
    events.exec();
    watch.stop();
    interrupts = nullptr;
    loop = nullptr;
    QJsonObject object;
    // units is verified plus failed: 3 verified and 1 failed gives 4.
    object.insert(QStringLiteral("units"), verified + failed);
    object.insert(QStringLiteral("verified"), verified);
    object.insert(QStringLiteral("failed"), failed);
    printer.result(summary(), object);
    // One failed unit is enough for VerifyMismatch, whatever the others did. A run of zero units
    // returns Ok.
    return failed > 0 ? ExitStatus::VerifyMismatch : ExitStatus::Ok;
}

QString BenchRun::summary() const
{
    // 1 verified and 0 failed gives "bench: 1 unit, 1 verified, 0 failed".
    const int units = verified + failed;
    return QStringLiteral("bench: %1 %2, %3 verified, %4 failed")
        .arg(units)
        .arg(units == 1 ? QStringLiteral("unit") : QStringLiteral("units"))
        .arg(verified)
        .arg(failed);
}

void BenchRun::plugged(const QString &port, const QString &serial)
{
    // Once stopping, a plugged port is ignored entirely and is not even queued in replugged.
    if (stopping)
        return;
    // Its earlier unit still ends; the one plugged in now follows it.
    if (onLine.contains(port))
        replugged.insert(port, serial);
    else
        startUnit(port, serial);
}

void BenchRun::unplugged(const QString &port)
{
    // Said so that whoever works the line knows the bench saw it go.
    printer.problem(QStringLiteral("%1: unplugged").arg(port));
    // Dropping the queued serial means a unit plugged in and pulled out again while its port's
    // earlier unit ran is never started.
    replugged.remove(port);
}

void BenchRun::startUnit(const QString &port, const QString &serial)
{
    // started counts units begun, not finished. With units 3, the third start sets stopping and
    // stops the watch, and that unit still runs to its end.
    ++started;
    if (settings.units > 0 && started >= settings.units) {
        stopping = true;
        watch.stop();
    }
    // Parented to the run; unitDone hands it to deleteLater.
    auto *session = new PortSession(port, PortSession::Task::Write, this);
    session->setImage(settings.image);
    if (settings.backups)
        session->setBackup(settings.backups, settings.range);
    // operator[] creates the entry. plugged calls this only for a port not in onLine, and unitDone
    // only after taking the port out, so no running unit is overwritten.
    Unit &unit = onLine[port];
    unit.session = session;
    unit.line.started = QDateTime::currentDateTime();
    unit.line.port = port;
    unit.line.serial = serial;
    // Runs until unitDone, so ms covers the whole session.
    unit.clock.start();
    connect(session, &PortSession::progress, this, [this, port](const QString &phase, int) {
        const auto running = onLine.find(port);
        // Only a change of phase rebuilds the last words, so they say whether each unit was in
        // WRITE when a second signal came.
        if (running != onLine.end() && running->phase != phase) {
            running->phase = phase;
            interrupts->setLastWords(lastWords());
        }
    });
    connect(session, &PortSession::finished, this, [this, port] { unitDone(port); });
    // The unit is already in onLine here, so a second signal from now on names its port.
    interrupts->setLastWords(lastWords());
    session->start();
}

void BenchRun::unitDone(const QString &port)
{
    // take removes the unit first, so lastWords and endWhenIdle below already see it gone.
    Unit unit = onLine.take(port);
    PortSession *session = unit.session;
    BenchUnit &line = unit.line;
    line.ms = unit.clock.elapsed();
    line.firmware = session->identity().firmware;
    line.hardware = session->identity().hardware;
    line.identCode = identCodeOf(settings.range, session->readImage());
    line.status = session->result().status;
    line.message = session->result().message;
    // A backup that was asked for and kept gives its path. One asked for but not kept is said as a
    // problem and leaves the line without a path. With no store, neither happens.
    if (session->backup() && session->backup()->ok)
        line.backup = session->backup()->path;
    else if (session->backup())
        printer.problem(session->noBackupText(QStringLiteral("unit")));
    // This runs from the session's own finished signal, so deleting it at once would free the
    // sender during its emission.
    session->deleteLater();
    say(line);
    interrupts->setLastWords(lastWords());
    // A port plugged in again while its unit ran starts now, with the serial it came with. Once
    // stopping, the queued entry stays and never starts.
    if (replugged.contains(port) && !stopping)
        startUnit(port, replugged.take(port));
    // Comes after any restart, so a restarted port keeps the loop running.
    endWhenIdle();
}

void BenchRun::say(const BenchUnit &line)
{
    (line.verified() ? verified : failed) += 1;
    printer.result(line.text(), line.object());
    QString problem;
    // A report that cannot take the line is said as a problem; the run goes on and the line is
    // still counted.
    if (report && !report->add(line, &problem))
        printer.problem(problem);
}

void BenchRun::interrupt(const QString &signalName)
{
    // A signal that comes once stopping, with nothing left on the line, does nothing more here.
    if (stopping && onLine.isEmpty())
        return;
    stopping = true;
    watch.stop();
    // Said only while units remain; with none, endWhenIdle quits at once.
    if (!onLine.isEmpty())
        ResultPrinter::err(QStringLiteral("dizctl: %1: the bench ends once the %2 unit(s) on the line are done; "
                                          "a second signal stops at once\n")
                               .arg(signalName)
                               .arg(onLine.size()));
    endWhenIdle();
}

void BenchRun::endWhenIdle()
{
    // loop is null outside run(), so a unit ending then quits nothing.
    if (stopping && onLine.isEmpty() && loop)
        loop->quit();
}

QString BenchRun::lastWords() const
{
    QString words;
    for (auto it = onLine.cbegin(); it != onLine.cend(); ++it) {
        // A unit caught in WRITE may hold a partial configuration. Any other phase, including none
        // reported yet, means it was not written. The summary comes last.
        if (it->phase == QLatin1String("WRITE"))
            words += QStringLiteral("dizctl: stopped at once: the unit on %1 may hold a partial configuration "
                                    "\u2014 plug it in again\n")
                         .arg(it.key());
        else
            words += QStringLiteral("dizctl: stopped at once: the unit on %1 was not written, and may stay in "
                                    "configuration mode until it is plugged in again\n")
                         .arg(it.key());
    }
    return words + QStringLiteral("dizctl: %1\n").arg(summary());
}
