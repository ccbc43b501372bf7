#ifndef CTLREQUEST_H
#define CTLREQUEST_H

#include <QByteArray>
#include <QString>
#include <QStringList>

// What one dizctl command line asks for.
struct CtlRequest {
    QString command;
    QStringList ports;
    QString file;      // the settings file read: write, show, set
    QString output;    // -o: the file written; read, set, defaults
    QStringList edits; // set: NAME=VALUE
    QByteArray addresses;  // check: remote addresses, in polling order
    int durationMs = 0;    // check
    double minAnswered = 0; // check: share of polls each address must answer
    bool json = false;
};

#endif // CTLREQUEST_H
