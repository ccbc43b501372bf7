#ifndef REPLYAGREEMENT_H
#define REPLYAGREEMENT_H

#include "link/requestcatalogue.h"

#include <QByteArrayList>
#include <QList>
#include <QMap>
#include <QVector>

// The line has no checksum: a byte garbled on the way is indistinguishable
// from the modem's value. So a block is taken only once it has come back
// the same twice, and a reply that cannot be what a modem holds (a radio
// block without its command number, an unprintable version text) does not
// count at all. Blocks whose reads disagree are read again, a few times.
class ReplyAgreement
{
public:
    // Reads of one kind beyond those the sequence plans.
    static constexpr int MaxRereads = 3;

    // Starts over, watching `kinds`.
    void reset(const QVector<TypeParser> &kinds);
    bool watches(TypeParser kind) const { return state.contains(kind); }

    // A complete reply of a watched kind. Returns true when it settles the
    // kind now: it agrees with an earlier plausible reply, or (`asSent`) it
    // is what WRITE sent, which no garbled byte turns it into.
    bool record(TypeParser kind, const QByteArrayList &fields, bool asSent = false);
    bool isSettled(TypeParser kind) const;
    QByteArrayList settled(TypeParser kind) const;

    // Whether another read of `kind` is due once its planned reads are done:
    // it came back at least once (a kind that never answers is not waited
    // for again), is not settled and has re-reads left. Counts the re-read.
    bool takeReread(TypeParser kind);

    // The watched kinds that came back but never settled, in watch order.
    QList<TypeParser> unsettled() const;

private:
    struct Readings {
        QList<QByteArrayList> plausible;
        int replies = 0; // plausible or not
        int rereads = 0;
        bool settled = false;
        QByteArrayList value;
    };
    QVector<TypeParser> order;
    QMap<TypeParser, Readings> state;
};

// Whether a reply's fields can be what a modem holds: no more fields than a
// complete reply has (an empty text gives none), blocks of their size, radio blocks beginning with their command
// number and texts of printable characters up to their first zero byte.
// Values the window does not know (an unlisted power code, parity 5) are
// plausible: a modem may hold them.
bool plausibleReply(TypeParser kind, const QByteArrayList &fields);

#endif // REPLYAGREEMENT_H
