#ifndef WRITEREADBACK_H
#define WRITEREADBACK_H

#include "link/requestcatalogue.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QMap>
#include <QStringList>

// What a WRITE's read-back says the modem stored, against the 148-byte image
// that was sent. Used by the window and by dizctl, so both call the same
// write verified.
struct WriteReadBack {
    // The read kinds whose replies a WRITE sequence collects after WriteDone.
    static const QVector<TypeParser> &kinds();

    // Empty when the modem holds what was sent. Otherwise, in the user's
    // terms: each named field that differs ("parity 2 → 1"), any other
    // differing byte of the device settings, and the radio blocks that differ
    // byte by byte (their status words aside, which the radio controller
    // writes itself). A block that did not come back counts as different.
    static QStringList differences(const QByteArray &sentImage, const QMap<TypeParser, QByteArrayList> &replies);
};

#endif // WRITEREADBACK_H
