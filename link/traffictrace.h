#ifndef TRAFFICTRACE_H
#define TRAFFICTRACE_H

#include "link/requestcatalogue.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QString>

// The serial traffic as an engineer can send it with a bug report: one line
// per request, resend, received chunk and timeout, with the milliseconds
// since the trace began, the request's name and the bytes in hex. The lines
// go to the "diz.link" debug category and, once a file is set, to the file.
class TrafficTrace
{
public:
    TrafficTrace();

    // Appends to `path` from now on; false (and `error` says why) if it cannot be opened.
    bool setFile(const QString &path, QString *error);

    void sent(TypeParser kind, const QByteArray &bytes, bool resend);
    void received(TypeParser kind, const QByteArray &bytes);
    void timedOut(TypeParser kind);
    void event(const QString &text);

private:
    void line(const QString &text);

    QElapsedTimer clock;
    QFile file;
};

#endif // TRAFFICTRACE_H
