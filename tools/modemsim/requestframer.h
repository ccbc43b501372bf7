#ifndef REQUESTFRAMER_H
#define REQUESTFRAMER_H

#include <QByteArray>
#include <QList>

// Cuts the byte stream from the configurator into whole requests. Bytes
// arrive split or joined in any way; a byte that cannot start a request is
// discarded and framing resumes at the next one.
class RequestFramer
{
public:
    // Adds bytes and returns the requests they complete, in order.
    QList<QByteArray> feed(const QByteArray &bytes);

    // For when the line has gone quiet with a request still incomplete: the
    // pending bytes are searched for whole requests and the rest is dropped.
    QList<QByteArray> flushStale();

    bool hasPartial() const { return !pending.isEmpty(); }
    // Bytes thrown away since the last call, for the log.
    QByteArray takeDiscarded();

private:
    enum class Verdict { Complete, NeedMore, Invalid };
    // Cuts the pending bytes; `stale` gives up on an incomplete request at the end.
    QList<QByteArray> take(bool stale);
    static Verdict classify(const QByteArray &bytes, int from, int *length);
    static Verdict matchText(const QByteArray &bytes, int from, const char *text, int *length);
    static Verdict matchTestPoll(const QByteArray &bytes, int from, int *length);

    QByteArray pending;
    QByteArray discarded;
};

#endif // REQUESTFRAMER_H
