#ifndef CTLREQUEST_H
#define CTLREQUEST_H

#include "link/requestcatalogue.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// What one dizctl command line asks for.
struct CtlRequest {
    QString command;
    QStringList ports;
    QString file;      // the settings file read: write, show, set, export; the readable one: import
    QStringList sources; // diff: two settings files, readable settings files or ports
    QString output;    // -o: the file written; read, set, defaults, export, import; "-": stdout
    QStringList edits; // set: NAME=VALUE
    QByteArray addresses;  // check: remote addresses, in polling order
    int durationMs = 0;    // check
    double minAnswered = 0; // check: share of polls each address must answer
    bool json = false;
    bool quiet = false;  // only problems on stderr, only the result on stdout
    int intervalMs = RequestSpec::DefaultInterval; // --timeout: between two sends of one request
    int attempts = RequestSpec::DefaultAttempts;   // --retries: sends of one request
    bool backup = true;  // write, bench: keep what each modem held before the WRITE
    QString backupDir;   // write: where; empty for the default folder
    QString portPattern; // bench: the ports to watch
    QString report;      // bench: the file each unit's line is added to
    int units = 0;       // bench: end after this many; 0 for no end
};

#endif // CTLREQUEST_H
