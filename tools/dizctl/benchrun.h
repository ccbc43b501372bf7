#ifndef BENCHRUN_H
#define BENCHRUN_H

#include "benchreport.h"
#include "exitstatus.h"
#include "portwatch.h"

#include "model/rangesettings.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QString>

class BackupStore;
class InterruptWatch;
class PortSession;
class QEventLoop;
class ResultPrinter;

// The production bench: each unit plugged in on a port the pattern names is
// READ (what it held kept as a backup), written with one configuration and
// verified, and its line said and added to the report. A unit is done until
// its port goes away; plugged in again, it is written again. Units plugged in
// together are written side by side. The first SIGINT or SIGTERM starts no
// more units and ends once those on the line are done; a second ends at once.
class BenchRun : public QObject
{
    Q_OBJECT
public:
    struct Settings {
        QByteArray image;   // the 148 bytes each unit gets
        QString ports;      // the pattern of PortWatch
        int units = 0;      // end after this many units; 0 for no end
        const BackupStore *backups = nullptr; // none: no backup kept
        RangeSettings range;
    };

    // The report, when given, is open and outlives the run.
    BenchRun(const Settings &settings, const ResultPrinter &printer, BenchReport *report);

    // Runs until the units asked for are done or a signal ends it; 0 when every
    // unit was verified, 4 when any was not.
    ExitStatus run();

private:
    struct Unit {
        PortSession *session = nullptr;
        BenchUnit line;
        QElapsedTimer clock;
        QString phase; // "READ", "WRITE"
    };

    void plugged(const QString &port, const QString &serial);
    void unplugged(const QString &port);
    void startUnit(const QString &port, const QString &serial);
    void unitDone(const QString &port);
    void say(const BenchUnit &line);
    void interrupt(const QString &signalName);
    void endWhenIdle();
    QString lastWords() const;
    QString summary() const;

    Settings settings;
    const ResultPrinter &printer;
    BenchReport *report;
    PortWatch watch;
    QEventLoop *loop = nullptr;
    InterruptWatch *interrupts = nullptr;
    QHash<QString, Unit> onLine;
    QHash<QString, QString> replugged; // port -> serial: plugged again while its unit ran
    int started = 0;
    int verified = 0;
    int failed = 0;
    bool stopping = false;
};

#endif // BENCHRUN_H
