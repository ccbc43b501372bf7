/*
 * Stands in for the modem on a pseudo-terminal. Each chunk that PtyPeer reports is appended to a
 * pending buffer, and serve matches that buffer against the registered request/reply pairs.
 * Answers are never used up, so one request is answered every time it arrives. The reply chunks go
 * out spaced by timers.
 */
#ifndef TESTS_FAKEMODEM_H
#define TESTS_FAKEMODEM_H

#include "support/pty.h"

#include <QByteArrayList>
#include <QObject>
#include <QTimer>

// Plays the modem on the pty: answers each known request as soon as it has
// arrived whole, optionally in several chunks; drops bytes it does not know.
class FakeModem : public QObject
{
public:
    static constexpr int ChunkGapMs = 10;

    FakeModem()
    {
        connect(&pty, &PtyPeer::bytesArrived, this, [this](const QByteArray &chunk) {
            pending += chunk;
            serve();
        });
    }

    void answer(const QByteArray &request, const QByteArrayList &chunks) { replies.append({request, chunks}); }
    void answer(const QByteArray &request, const QByteArray &reply) { answer(request, QByteArrayList{reply}); }
    // From now on every request goes unanswered.
    void clearAnswers() { replies.clear(); }

    PtyPeer pty;

private:
    struct Reply
    {
        QByteArray request;
        QByteArrayList chunks;
    };

    void serve()
    {
        while (!pending.isEmpty()) {
            const Reply *whole = nullptr;
            bool partial = false;
            // When several requests match, the one registered last wins, because whole keeps being
            // overwritten. Example: with answers for "A" and then "AB", pending "AB" is answered
            // with the reply for "AB".
            for (const Reply &r : replies) {
                if (pending.startsWith(r.request))
                    whole = &r;
                else if (r.request.startsWith(pending))
                    partial = true;
            }
            if (whole) {
                pending.remove(0, whole->request.size());
                send(whole->chunks);
            } else if (partial) {
                // What is pending is still the start of a known request, so it is kept until more
                // bytes arrive.
                return;
            } else {
                // Nothing matches and nothing could match, so one byte is dropped and matching
                // starts again from the next byte.
                pending.remove(0, 1);
            }
        }
    }

    void send(const QByteArrayList &chunks)
    {
        // With an empty list, value(0) is an empty array, so nothing goes out.
        pty.write(chunks.value(0));
        for (int i = 1; i < chunks.size(); ++i) {
            const QByteArray chunk = chunks.at(i);
            // Chunk i is sent i times ChunkGapMs after the first. Example: three chunks go out at
            // 0, 10 and 20 ms.
            QTimer::singleShot(i * ChunkGapMs, this, [this, chunk] { pty.write(chunk); });
        }
    }

    QList<Reply> replies;
    QByteArray pending;
};

#endif // TESTS_FAKEMODEM_H
