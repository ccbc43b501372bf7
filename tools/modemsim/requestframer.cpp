/*
 * Frames requests from incoming bytes. feed() appends to pending, and take() walks it, asking
 * classify() how long a request starting at each position is. A complete request is cut out; a
 * byte that cannot start one goes to discarded and scanning moves one byte on. An incomplete
 * request at the end stays pending until more bytes come or flushStale() gives up on it.
 */
#include "tools/modemsim/requestframer.h"

#include "tools/modemsim/modemprotocol.h"

#include <cstring>

using namespace ModemProtocol;

QList<QByteArray> RequestFramer::feed(const QByteArray &bytes)
{
    pending += bytes;
    return take(false);
}

QList<QByteArray> RequestFramer::flushStale()
{
    return take(true);
}

QList<QByteArray> RequestFramer::take(bool stale)
{
    QList<QByteArray> requests;
    int i = 0;
    while (i < pending.size()) {
        int length = 0;
        const Verdict v = classify(pending, i, &length);
        // In stale mode a NeedMore byte is discarded like an invalid one and scanning goes on, so
        // whole requests after it are still found.
        if (v == Verdict::NeedMore && !stale)
            break; // the rest of the request may still come
        if (v == Verdict::Complete) {
            requests << pending.mid(i, length);
            i += length;
        } else {
            discarded += pending.at(i++);
        }
    }
    // Only consumed bytes are removed; an incomplete tail stays for the next call.
    pending.remove(0, i);
    return requests;
}

QByteArray RequestFramer::takeDiscarded()
{
    QByteArray d = discarded;
    discarded.clear();
    return d;
}

RequestFramer::Verdict RequestFramer::classify(const QByteArray &bytes, int from, int *length)
{
    const int available = bytes.size() - from;
    const quint8 command = quint8(bytes.at(from));
    // Sets the full length even when bytes are missing, so NeedMore still says how long the
    // request will be.
    auto need = [&](int n) {
        *length = n;
        return available >= n ? Verdict::Complete : Verdict::NeedMore;
    };

    // '!' is also the WriteFs command byte; the byte after it tells them apart.
    if (command == quint8(TestPollPrefix[0]) && available >= 2 && bytes.at(from + 1) == TestPollPrefix[1])
        return matchTestPoll(bytes, from, length);
    if (const Block *block = blockWrittenBy(command)) {
        // The length byte must name the block's size; anything else is noise
        // that happens to look like a command byte.
        if (available >= 2 && quint8(bytes.at(from + 1)) != block->size)
            return Verdict::Invalid;
        // E.g. WriteSettings followed by length byte 24 is a 26-byte request.
        return need(2 + block->size);
    }
    if (command == ConfigMode) {
        // A second byte of 0 or 1 makes a two-byte request; anything above 1 marks the byte as
        // noise.
        if (available >= 2 && quint8(bytes.at(from + 1)) > 1)
            return Verdict::Invalid;
        return need(2);
    }
    if (command == WriteFinish)
        return need(1);
    if (isShortRequest(command)) {
        // Only the tail bytes that have arrived are checked, so a wrong byte is rejected before
        // the request is whole.
        for (int i = 1; i < 3 && i < available; ++i)
            if (bytes.at(from + i) != ShortRequestTail[i - 1])
                return Verdict::Invalid;
        return need(3);
    }
    if (command == quint8(TestModeRequest[0]))
        return matchText(bytes, from, TestModeRequest, length);
    return Verdict::Invalid;
}

RequestFramer::Verdict RequestFramer::matchText(const QByteArray &bytes, int from,
                                                const char *text, int *length)
{
    const int n = int(std::strlen(text));
    const int available = bytes.size() - from;
    // A mismatch in the received part gives Invalid at once; a matching but short start gives
    // NeedMore.
    for (int i = 0; i < n && i < available; ++i)
        if (bytes.at(from + i) != text[i])
            return Verdict::Invalid;
    *length = n;
    return available >= n ? Verdict::Complete : Verdict::NeedMore;
}

// "!01" and the address as a UTF-8 character: one byte below 0x80, two
// bytes (lead C2 or C3) for 0x80 to 0xFF.
RequestFramer::Verdict RequestFramer::matchTestPoll(const QByteArray &bytes, int from, int *length)
{
    const int prefix = int(std::strlen(TestPollPrefix));
    const Verdict p = matchText(bytes, from, TestPollPrefix, length);
    if (p != Verdict::Complete)
        return p;
    const int available = bytes.size() - from;
    if (available <= prefix)
        return Verdict::NeedMore;
    const quint8 lead = quint8(bytes.at(from + prefix));
    // E.g. address 7 arrives as one byte, making a four-byte request; address 200 arrives as C3
    // 88, making five.
    if (lead < 0x80) {
        *length = prefix + 1;
        return Verdict::Complete;
    }
    // Only leads C2 and C3 are accepted, so addresses above 0xFF are not framed.
    if (lead != 0xC2 && lead != 0xC3)
        return Verdict::Invalid;
    if (available <= prefix + 1)
        return Verdict::NeedMore;
    const quint8 trail = quint8(bytes.at(from + prefix + 1));
    if ((trail & 0xC0) != 0x80)
        return Verdict::Invalid;
    *length = prefix + 2;
    return Verdict::Complete;
}
