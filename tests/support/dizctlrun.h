#ifndef DIZCTLRUN_H
#define DIZCTLRUN_H

#include <QByteArray>
#include <QString>
#include <QStringList>

// dizctl from the build tree, run to its end as a user runs it. The event
// loop runs meanwhile, so that fake modems in the test's own process answer.
struct DizctlRun {
    int exit = -1; // -1: it did not start, crashed or outlived its time
    QByteArray stdoutBytes;
    QString out; // standard output as text
    QString err;
    qint64 ms = 0;
};

struct DizctlOptions {
    QByteArray input;     // its standard input, closed after
    QString dataHome;     // XDG_DATA_HOME, where its backups go; empty: the test's own
    QStringList launcher; // runs dizctl (setpriv and its options); empty: run directly
    int timeoutMs = 30000;
};

QString dizctlProgram();
DizctlRun runDizctl(const QStringList &arguments, const DizctlOptions &options = {});

#endif // DIZCTLRUN_H
