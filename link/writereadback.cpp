/*
 * Checks a WRITE by setting the image that was sent against the replies the modem gave to the
 * read-back requests. Every public entry goes through compare. compare loads the sent image into
 * two ConfigModels and lays the reported settings, radio setup and frequency replies over one of
 * them. It then lists field differences through ConfigFields and checks each radio block byte by
 * byte, skipping firmware-owned bytes. The resulting Comparison holds the lines to say, the
 * machine-readable changes and two flags, different and missing. From these, verdict and report
 * choose Verified, NotVerified or Different. The RadioBlocks table also drives blockName and
 * firmwareOwnedChanges.
 */
#include "link/writereadback.h"

#include "model/bytefields.h"
#include "model/configfields.h"
#include "model/configmodel.h"
#include "model/radioblocks.h"

#include <QCoreApplication>

#include <utility>

namespace {

// One radio block the read-back checks: the read kind whose reply holds it, the block identity
// used to find its firmware-owned bytes, a translatable name, and where it sits in the sent image.
struct ReadBackBlock {
    TypeParser kind;
    RadioBlock block;
    const char *name;
    const char *key; // as a program names it
    // Start of the block in the whole sent image; size is also the exact reply length backBlock
    // accepts.
    int offset;
    int size;
};

// The device settings reply is not listed here: it is judged only through
// ConfigModel::takeSettings and the field comparison in compare.
const ReadBackBlock RadioBlocks[] = {
    {TypeParser::ReadRadioSetup, RadioBlock::RadioSetup, QT_TRANSLATE_NOOP("WriteReadBack", "radio setup block"), "radio_setup_block",
     ConfigModel::RadioSetupOffset, RadioSetupSize},
    {TypeParser::ReadFs, RadioBlock::Fs, QT_TRANSLATE_NOOP("WriteReadBack", "frequency block"), "frequency_block", ConfigModel::FsOffset,
     FsSize},
    {TypeParser::ReadPropTx, RadioBlock::PropTx, QT_TRANSLATE_NOOP("WriteReadBack", "transmit block"), "transmit_block",
     ConfigModel::PropTxOffset, PropTxSize},
    {TypeParser::ReadPropRx, RadioBlock::PropRx, QT_TRANSLATE_NOOP("WriteReadBack", "receive block"), "receive_block",
     ConfigModel::PropRxOffset, PropRxSize},
};

QString blockName(const ReadBackBlock &block)
{
    // The names are marked with QT_TRANSLATE_NOOP under this same context, so translate finds them
    // here.
    return QCoreApplication::translate("WriteReadBack", block.name);
}

QByteArray sentBlock(const QByteArray &image, const ReadBackBlock &block)
{
    // The bytes as they were written, cut from the whole image at the block's offset.
    return image.mid(block.offset, block.size);
}

// The block as the modem reported it; empty when it did not come back whole.
QByteArray backBlock(const WriteReadBack::Replies &replies, const ReadBackBlock &block)
{
    // Only the first field of the reply is used; value(0) gives an empty array when the kind has
    // no reply or the reply has no fields.
    const QByteArray back = replies.value(block.kind).value(0);
    // A reply of the wrong length is treated as absent, which lets blockDifference index back up
    // to block.size.
    return back.size() == block.size ? back : QByteArray();
}

// "transmit block: 20 bytes differ, the first at byte 6 (0x00 → 0xA5)", or
// nothing when the block came back as it was sent, firmware-owned bytes aside.
QString blockDifference(const ReadBackBlock &block, const QByteArray &sent, const QByteArray &back)
{
    // count is the number of differing bytes outside firmware-owned ranges; first is the offset of
    // the earliest one, the only one shown with its values.
    int count = 0;
    int first = -1;
    for (int i = 0; i < block.size; ++i) {
        // Bytes the firmware rewrites on its own never count, even when they changed.
        if (sent[i] == back[i] || firmwareOwnedAt(block.block, i))
            continue;
        ++count;
        if (first < 0)
            first = i;
    }
    if (count == 0)
        return QString();
    // Only the first differing byte is shown: sent 0x00, back 0xA5 gives "0x00 → 0xA5".
    const QString change = QStringLiteral("%1 \u2192 %2").arg(hexByte(sent[first]), hexByte(back[first]));
    if (count == 1)
        return QCoreApplication::translate("WriteReadBack", "%1: byte %2 differs (%3)").arg(blockName(block)).arg(first).arg(change);
    return QCoreApplication::translate("WriteReadBack", "%1: %2 bytes differ, the first at byte %3 (%4)")
        .arg(blockName(block))
        .arg(count)
        .arg(first)
        .arg(change);
}

// Everything said about the read-back, in the order it is said, and whether
// something came back different or did not come back at all.
struct Comparison {
    // The lines to show, in the order compare adds them: field lines first, then "not read back"
    // and block lines.
    QStringList said;
    // Machine-readable form of the same differences, for report's changes.
    QList<ConfigFields::Difference> changes;
    bool different = false;
    bool missing = false;

    void notReadBack(const QString &text)
    {
        said << text;
        missing = true;
    }
    void differs(const QStringList &texts)
    {
        said << texts;
        // An empty list leaves the flag as it was, so different only turns true once a line has
        // been added.
        different = different || !texts.isEmpty();
    }
};

// Declared ahead because compare uses it before its definition further down.
QString hexBytes(const QByteArray &bytes);

Comparison compare(const QByteArray &sentImage, const WriteReadBack::Replies &replies)
{
    Comparison result;
    // Both models start from the sent image, so a reply that never arrives leaves its bytes as
    // sent and yields no field difference; only what came back can differ.
    ConfigModel sent;
    sent.setImage(sentImage);
    ConfigModel reported;
    reported.setImage(sentImage);
    // A refused settings reply marks the check as missing rather than different.
    if (!reported.takeSettings(replies.value(TypeParser::ReadSettings).value(0)))
        result.notReadBack(QCoreApplication::translate("WriteReadBack", "device settings not read back"));
    // The results of these two takes are not checked here; a missing or short radio setup or
    // frequency reply is caught by the block loop below.
    reported.takeRadioSetup(replies.value(TypeParser::ReadRadioSetup).value(0));
    reported.takeFs(replies.value(TypeParser::ReadFs).value(0));
    // Covers both the named fields and any other differing byte of the image.
    result.changes = ConfigFields::differences(sent, reported);
    for (const ConfigFields::Difference &change : std::as_const(result.changes))
        result.differs({change.line()});

    // The named fields say it in the user's terms; the bytes of a radio
    // block that no field names are said only when those all agree, so one
    // cause is not said twice.
    const bool namedAgree = !result.different;
    // namedAgree was taken before this loop, so a block difference found here does not silence the
    // blocks after it.
    for (const ReadBackBlock &block : RadioBlocks) {
        const QByteArray back = backBlock(replies, block);
        // A reply that is missing or of the wrong size is said as not read back, and its bytes are
        // not judged.
        if (back.isEmpty()) {
            result.notReadBack(QCoreApplication::translate("WriteReadBack", "%1 not read back").arg(blockName(block)));
            continue;
        }
        // Only the radio setup and frequency replies were taken into reported, so only their
        // differences may already have been said as fields; transmit and receive block differences
        // are said whenever they occur.
        const bool named = block.kind == TypeParser::ReadRadioSetup || block.kind == TypeParser::ReadFs;
        const QString difference = blockDifference(block, sentBlock(sentImage, block), back);
        if (!difference.isEmpty() && (namedAgree || !named)) {
            result.differs({difference});
            // The change carries the block's program key and both whole blocks as spaced hex.
            result.changes << ConfigFields::Difference{QLatin1String(block.key), blockName(block),
                                                       hexBytes(sentBlock(sentImage, block)), hexBytes(back)};
        }
    }
    return result;
}

QString hexBytes(const QByteArray &bytes)
{
    // toHex with a separator gives lowercase pairs: bytes 0x12 0xAB become "12 ab".
    return QString::fromLatin1(bytes.toHex(' '));
}

} // namespace

const QVector<TypeParser> &WriteReadBack::kinds()
{
    // Settings first, then the four radio blocks in RadioBlocks order; built once on first call.
    static const QVector<TypeParser> read = {TypeParser::ReadSettings, TypeParser::ReadRadioSetup, TypeParser::ReadFs,
                                             TypeParser::ReadPropTx, TypeParser::ReadPropRx};
    return read;
}

QStringList WriteReadBack::differences(const QByteArray &sentImage, const Replies &replies)
{
    // Only the lines; the flags and structured changes are dropped.
    return compare(sentImage, replies).said;
}

WriteReadBack::Verdict WriteReadBack::verdict(const QByteArray &sentImage, const Replies &replies)
{
    const Comparison c = compare(sentImage, replies);
    // Different takes precedence: blocks that came back wrong make the write Different even when
    // others did not come back.
    if (c.different)
        return Verdict::Different;
    return c.missing ? Verdict::NotVerified : Verdict::Verified;
}

WriteReadBack::Report WriteReadBack::report(const QByteArray &sentImage, const Replies &replies,
                                            const QList<TypeParser> &inconsistent)
{
    const Comparison c = compare(sentImage, replies);
    if (c.different) {
        const QString text = QCoreApplication::translate("WriteReadBack", "WRITE complete, but the modem reports different: %1")
                                 .arg(c.said.join(QStringLiteral(", ")));
        // One difference fits the line; a list of them would run past the window's edge.
        const QString summary =
            c.said.size() == 1
                ? text
                : QCoreApplication::translate("WriteReadBack",
                                              "WRITE complete, but the modem reports %n differences \u2014 see details",
                                              nullptr, c.said.size());
        // details lists every line singly, while summary may hold only the count.
        return {Verdict::Different, text, summary, c.said, c.changes};
    }
    // Verified only when nothing differs and nothing is missing; details and changes are then
    // empty.
    if (!c.missing) {
        const QString text = QCoreApplication::translate("WriteReadBack", "WRITE complete \u2014 verified");
        return {Verdict::Verified, text, text, {}, {}};
    }
    // Kinds that never repeated give a more exact reason than the generic text; details still
    // carries the "not read back" lines.
    const QString text = inconsistent.isEmpty()
                             ? QCoreApplication::translate("WriteReadBack",
                                                           "WRITE sent; not verified (no answer to the read-back)")
                             : inconsistentReadBackText(inconsistent);
    return {Verdict::NotVerified, text, text, c.said, {}};
}

bool WriteReadBack::asSent(const QByteArray &sentImage, TypeParser kind, const QByteArrayList &fields)
{
    // readBlockOf supplies the expected size; an unknown kind gives no block and so never counts
    // as sent.
    const ImageBlock *block = readBlockOf(kind);
    const bool whole = block && fields.size() == 1 && fields.first().size() == block->size;
    // compare sees only this one reply, so every other kind counts as missing; that is harmless
    // because only the different flag is read.
    return whole && !compare(sentImage, {{kind, fields}}).different;
}

QString WriteReadBack::blockName(TypeParser kind)
{
    // Radio blocks take their names from RadioBlocks; the switch covers the other kinds, and any
    // remaining kind falls back to its untranslated typeParserName.
    for (const ReadBackBlock &block : RadioBlocks) {
        if (block.kind == kind)
            return ::blockName(block);
    }
    switch (kind) {
    case TypeParser::ReadSettings:
        return QCoreApplication::translate("WriteReadBack", "device settings block");
    case TypeParser::ReadFirmware:
        return QCoreApplication::translate("WriteReadBack", "firmware text");
    case TypeParser::ReadRfVersion:
        return QCoreApplication::translate("WriteReadBack", "radio module text");
    default:
        return QLatin1String(typeParserName(kind));
    }
}

namespace {

// Names joined with ", ", e.g. radio setup and frequency kinds give "radio setup block, frequency
// block".
QString blockNames(const QList<TypeParser> &kinds)
{
    QStringList names;
    for (TypeParser kind : kinds)
        names << WriteReadBack::blockName(kind);
    return names.join(QStringLiteral(", "));
}

} // namespace

QString WriteReadBack::inconsistentReadText(const QList<TypeParser> &kinds)
{
    return QCoreApplication::translate("WriteReadBack", "READ: the %1 could not be read consistently")
        .arg(blockNames(kinds));
}

QString WriteReadBack::inconsistentReadBackText(const QList<TypeParser> &kinds)
{
    return QCoreApplication::translate("WriteReadBack",
                                       "WRITE sent; not verified (the %1 could not be read back consistently)")
        .arg(blockNames(kinds));
}

// For each block that came back whole, every FirmwareOwned range applying to that block or to
// RadioBlock::Any is compared as it was sent and as it came back.
QStringList WriteReadBack::firmwareOwnedChanges(const QByteArray &sentImage, const Replies &replies)
{
    QStringList lines;
    for (const ReadBackBlock &block : RadioBlocks) {
        const QByteArray back = backBlock(replies, block);
        if (back.isEmpty())
            continue;
        const QByteArray sent = sentBlock(sentImage, block);
        for (const FirmwareOwnedBytes &range : FirmwareOwned) {
            if (range.block != RadioBlock::Any && range.block != block.block)
                continue;
            // last is inclusive: a range from 20 to 23 spans 4 bytes.
            const int length = range.last - range.first + 1;
            const QByteArray was = sent.mid(range.first, length);
            const QByteArray is = back.mid(range.first, length);
            // Names are left untranslated because these lines go to the traffic trace, not to the
            // user.
            if (was != is)
                lines << QStringLiteral("%1 %2 (bytes %3-%4): %5 -> %6")
                             .arg(QLatin1String(block.name), QLatin1String(range.name))
                             .arg(range.first)
                             .arg(range.last)
                             .arg(hexBytes(was), hexBytes(is));
        }
    }
    return lines;
}
