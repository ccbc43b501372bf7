#ifndef WRITEREADBACK_H
#define WRITEREADBACK_H

#include "link/requestcatalogue.h"
#include "model/configfields.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QList>
#include <QMap>
#include <QStringList>

// What a WRITE's read-back says the modem stored, against the 148-byte image
// that was sent. Used by the window and by dizctl, so both call the same
// write verified.
struct WriteReadBack {
    using Replies = QMap<TypeParser, QByteArrayList>;

    // The read kinds whose replies a WRITE sequence collects after WriteDone.
    static const QVector<TypeParser> &kinds();

    // Empty when the modem holds what was sent. Otherwise, in the user's
    // terms: each named field that differs ("parity 2 → 1"), any other
    // differing byte of the device settings, and the radio blocks that differ
    // byte by byte. The bytes the radio controller's firmware owns (status
    // word, pointers, start time: FirmwareOwned) are not compared. A block
    // that did not come back counts as different.
    static QStringList differences(const QByteArray &sentImage, const Replies &replies);

    enum class Verdict {
        Verified,    // every block came back as it was sent
        NotVerified, // some blocks did not come back; those that did are as sent
        Different,   // a block that came back is not what was sent
    };
    static Verdict verdict(const QByteArray &sentImage, const Replies &replies);

    // What the window and dizctl say of a WRITE whose writes were all
    // answered, from its read-back: "WRITE complete — verified", "WRITE
    // sent; not verified (…)" or "WRITE complete, but the modem reports
    // different: …". `inconsistent`: the read-back kinds that never came back
    // the same twice.
    // `summary` is what fits a status bar: the same as `text`, but for more
    // than one difference only their count ("WRITE complete, but the modem
    // reports 3 differences — …"); `details` then lists them all, one each.
    struct Report {
        Verdict verdict = Verdict::NotVerified;
        QString text;
        QString summary;
        QStringList details;
        // Different: what differs, one entry each, for a program to read: a
        // field of the table in the user's terms (was: sent, is: reported),
        // or a radio block no field explains ("transmit_block", its bytes in hex).
        QList<ConfigFields::Difference> changes;
    };
    static Report report(const QByteArray &sentImage, const Replies &replies, const QList<TypeParser> &inconsistent);

    // Whether one read-back reply is the block as it was sent (the bytes the
    // firmware owns aside): a garbled byte never makes it so.
    static bool asSent(const QByteArray &sentImage, TypeParser kind, const QByteArrayList &fields);

    // What a read kind's reply is called in the user's words: "radio setup
    // block", "firmware text".
    static QString blockName(TypeParser kind);
    // A READ refused because these kinds never came back the same twice:
    // "READ: the radio setup block could not be read consistently".
    static QString inconsistentReadText(const QList<TypeParser> &kinds);
    // A WRITE whose read-back of these kinds never came back the same twice.
    static QString inconsistentReadBackText(const QList<TypeParser> &kinds);

    // The firmware-owned bytes that came back other than they were sent, one
    // line each, for the traffic trace: "transmit block packet pointer
    // (bytes 20-23): 00 00 00 00 -> 34 12 00 20".
    static QStringList firmwareOwnedChanges(const QByteArray &sentImage, const Replies &replies);
};

#endif // WRITEREADBACK_H
