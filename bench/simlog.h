#ifndef SIMLOG_H
#define SIMLOG_H

#include <QByteArray>
#include <QList>

#include <cstdio>

// What crossed the line, as the simulator's log tells it.
struct Traffic
{
    int requests = 0;
    long requestBytes = 0;
    long replyBytes = 0;
};

// Simulator log lines: "<time> >> 00 01  ConfigMode", "<time> << 4f 4b 0d".
inline Traffic countTraffic(const QByteArray &log)
{
    Traffic t;
    for (const QByteArray &line : log.split('\n')) {
        const int at = line.indexOf(' ');
        const QByteArray direction = line.mid(at + 1, 2);
        if (at < 0 || (direction != ">>" && direction != "<<"))
            continue;
        QByteArray hex = line.mid(at + 4);
        const int note = hex.indexOf("  ");
        if (note >= 0)
            hex.truncate(note);
        const long bytes = hex.trimmed().isEmpty() ? 0 : hex.trimmed().count(' ') + 1;
        if (direction == ">>") {
            ++t.requests;
            t.requestBytes += bytes;
        } else {
            t.replyBytes += bytes;
        }
    }
    return t;
}

// Prints the time of one sequence with the wire time of the bytes that crossed
// (10 bits per byte at 9600 bit/s), as key=value lines.
inline void printSequence(double ms, const Traffic &t)
{
    const double msPerByte = 1000.0 * 10 / 9600;
    std::printf("ms=%.2f\nrequests=%d\nrequest_bytes=%ld\nreply_bytes=%ld\nwire_ms=%.2f\nrequest_wire_ms=%.2f\n",
                ms, t.requests, t.requestBytes, t.replyBytes, (t.requestBytes + t.replyBytes) * msPerByte,
                t.requestBytes * msPerByte);
}

#endif // SIMLOG_H
