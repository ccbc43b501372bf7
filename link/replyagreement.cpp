/*
 * Decides which replies are believable and when repeated reads agree. plausibleReply() checks a
 * reply's shape against the catalogue; ReplyAgreement keeps the plausible replies seen for each
 * watched kind, settles a kind on the first repeat, and grants a bounded number of re-reads to
 * kinds still unsettled.
 */
#include "link/replyagreement.h"

#include "model/radioblocks.h"

#include <algorithm>

namespace {

bool plausibleBlock(const ImageBlock &shape, const QByteArray &block)
{
    if (block.size() != shape.size)
        return false;
    // A shape without an initial, such as the settings block, is checked by size alone.
    return !shape.initial || beginsWithCommandNumber(reinterpret_cast<const quint8 *>(block.constData()), shape.initial);
}

bool printableText(const QByteArray &text)
{
    for (char c : text) {
        if (c == '\0')
            return true; // what follows is not shown
        if (quint8(c) < 0x20 || quint8(c) > 0x7E)
            return false;
    }
    return true;
}

} // namespace

bool plausibleReply(TypeParser kind, const QByteArrayList &fields)
{
    // A text reply with an empty text has one field fewer; it delivers
    // nothing, but a modem may well say it.
    if (fields.size() > deliveredFieldCount(kind))
        return false;
    if (const ImageBlock *shape = readBlockOf(kind))
        return fields.size() == 1 && plausibleBlock(*shape, fields.first());
    if (kind == TypeParser::ReadFirmware || kind == TypeParser::ReadRfVersion)
        return std::all_of(fields.cbegin(), fields.cend(), printableText);
    return true;
}

void ReplyAgreement::reset(const QVector<TypeParser> &kinds)
{
    order = kinds;
    state.clear();
    for (TypeParser kind : kinds)
        state.insert(kind, Readings());
}

bool ReplyAgreement::record(TypeParser kind, const QByteArrayList &fields, bool asSent)
{
    auto it = state.find(kind);
    if (it == state.end() || it->settled)
        return false;
    // Counted before the plausibility check, so an implausible reply still makes the kind eligible
    // for a re-read and for unsettled().
    ++it->replies;
    if (!asSent && !plausibleReply(kind, fields))
        return false;
    // All fields must be equal: replies A, B, A settle on the third with A, while A, B, C leave
    // the kind unsettled.
    if (asSent || it->plausible.contains(fields)) {
        it->settled = true;
        it->value = fields;
        return true;
    }
    it->plausible << fields;
    return false;
}

bool ReplyAgreement::isSettled(TypeParser kind) const
{
    // An unwatched kind yields a default Readings, so it reads as unsettled with an empty value.
    return state.value(kind).settled;
}

QByteArrayList ReplyAgreement::settled(TypeParser kind) const
{
    return state.value(kind).value;
}

bool ReplyAgreement::takeReread(TypeParser kind)
{
    auto it = state.find(kind);
    if (it == state.end() || it->settled || it->replies == 0 || it->rereads >= MaxRereads)
        return false;
    ++it->rereads;
    return true;
}

QList<TypeParser> ReplyAgreement::unsettled() const
{
    QList<TypeParser> kinds;
    for (TypeParser kind : order) {
        // A kind that never replied is left out, as takeReread() also gives it none.
        const Readings &r = state[kind];
        if (r.replies > 0 && !r.settled)
            kinds << kind;
    }
    return kinds;
}
