#include "link/writereadback.h"

#include "model/configfields.h"
#include "model/configmodel.h"
#include "model/radioblocks.h"

#include <QCoreApplication>

namespace {

// Bytes 2 and 3 of a radio command block are its status, which the radio
// controller fills in when it runs the command: they may differ on any modem.
constexpr int StatusFirst = 2;
constexpr int StatusLast = 3;

struct RadioBlock {
    TypeParser kind;
    const char *name;
    int offset;
    int size;
};

const RadioBlock RadioBlocks[] = {
    {TypeParser::ReadRadioSetup, QT_TRANSLATE_NOOP("WriteReadBack", "radio setup block"), ConfigModel::RadioSetupOffset, RadioSetupSize},
    {TypeParser::ReadFs, QT_TRANSLATE_NOOP("WriteReadBack", "frequency block"), ConfigModel::FsOffset, FsSize},
    {TypeParser::ReadPropTx, QT_TRANSLATE_NOOP("WriteReadBack", "transmit block"), ConfigModel::PropTxOffset, PropTxSize},
    {TypeParser::ReadPropRx, QT_TRANSLATE_NOOP("WriteReadBack", "receive block"), ConfigModel::PropRxOffset, PropRxSize},
};

QString blockName(const RadioBlock &block)
{
    return QCoreApplication::translate("WriteReadBack", block.name);
}

QString hexByte(char c)
{
    return QStringLiteral("0x") + QString::number(quint8(c), 16).toUpper().rightJustified(2, QLatin1Char('0'));
}

// "transmit block: 20 bytes differ, the first at byte 4 (0x00 → 0xA5)", or
// nothing when the block came back as it was sent.
QString blockDifference(const RadioBlock &block, const QByteArray &sent, const QByteArray &back)
{
    if (back.size() != block.size)
        return QCoreApplication::translate("WriteReadBack", "%1 not read back").arg(blockName(block));
    int count = 0;
    int first = -1;
    for (int i = 0; i < block.size; ++i) {
        if ((i >= StatusFirst && i <= StatusLast) || sent[i] == back[i])
            continue;
        ++count;
        if (first < 0)
            first = i;
    }
    if (count == 0)
        return QString();
    const QString change = QStringLiteral("%1 \u2192 %2").arg(hexByte(sent[first]), hexByte(back[first]));
    if (count == 1)
        return QCoreApplication::translate("WriteReadBack", "%1: byte %2 differs (%3)").arg(blockName(block)).arg(first).arg(change);
    return QCoreApplication::translate("WriteReadBack", "%1: %2 bytes differ, the first at byte %3 (%4)")
        .arg(blockName(block))
        .arg(count)
        .arg(first)
        .arg(change);
}

} // namespace

const QVector<TypeParser> &WriteReadBack::kinds()
{
    static const QVector<TypeParser> read = {TypeParser::ReadSettings, TypeParser::ReadRadioSetup, TypeParser::ReadFs,
                                             TypeParser::ReadPropTx, TypeParser::ReadPropRx};
    return read;
}

QStringList WriteReadBack::differences(const QByteArray &sentImage, const QMap<TypeParser, QByteArrayList> &replies)
{
    ConfigModel sent;
    sent.setImage(sentImage);
    ConfigModel reported;
    reported.setImage(sentImage);
    QStringList found;
    if (!reported.takeSettings(replies.value(TypeParser::ReadSettings).value(0)))
        found << QCoreApplication::translate("WriteReadBack", "device settings not read back");
    reported.takeRadioSetup(replies.value(TypeParser::ReadRadioSetup).value(0));
    reported.takeFs(replies.value(TypeParser::ReadFs).value(0));
    found << fieldDifferences(sent, reported);

    // The named fields say it in the user's terms; the bytes of a radio
    // block that no field names are said only when those all agree, so one
    // cause is not said twice.
    const bool namedAgree = found.isEmpty();
    for (const RadioBlock &block : RadioBlocks) {
        const bool named = block.kind == TypeParser::ReadRadioSetup || block.kind == TypeParser::ReadFs;
        const QString difference = blockDifference(block, sentImage.mid(block.offset, block.size),
                                                   replies.value(block.kind).value(0));
        if (!difference.isEmpty() && (namedAgree || !named))
            found << difference;
    }
    return found;
}
