#ifndef TRAFFICTRACE_H
#define TRAFFICTRACE_H

#include "link/requestcatalogue.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QString>

#include <functional>

// The serial traffic as an engineer can send it with a bug report: one line
// per request, resend, received chunk and timeout, with the milliseconds
// since the trace began, the request's name and the bytes in hex. The lines
// go to the "diz.link" debug category and, once a file is set, to the file.
class TrafficTrace
{
public:
    // The file name that traces to the standard error stream.
    static constexpr char StandardError[] = "-";

    TrafficTrace();

    // A write to a pipe whose reader has gone then fails like any other write
    // (and the trace stops, saying so) instead of ending the program. Call
    // once at start-up; nothing happens where there are no such signals.
    static void ignoreBrokenPipe();

    // Appends to `path` from now on, or to the standard error stream for "-".
    // Only a regular file (or one that does not exist yet) is taken, and it is
    // opened without waiting: a FIFO with no reader would hold the program.
    // False (and `error` says why) if it cannot be used.
    bool setFile(const QString &path, QString *error);
    // Called once, with the reason, when a write to the file fails; tracing
    // to the file stops there.
    void setFailureHandler(std::function<void(const QString &reason)> handler) { onFailure = std::move(handler); }

    void sent(TypeParser kind, const QByteArray &bytes, bool resend);
    void received(TypeParser kind, const QByteArray &bytes);
    // Bytes that came while no request was waiting for a reply: dropped.
    void dropped(const QByteArray &bytes);
    void timedOut(TypeParser kind);
    void event(const QString &text);

private:
    bool wanted() const;
    void line(const QString &text);
    void fail();

    QElapsedTimer clock;
    QFile file;
    std::function<void(const QString &reason)> onFailure;
};

#endif // TRAFFICTRACE_H
