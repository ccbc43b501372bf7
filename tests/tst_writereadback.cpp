// What WRITE's read-back calls verified: the modem holds what was sent,
// every radio block included, whatever its firmware keeps in the bytes it
// owns (status, start time, buffer pointers).

#include "link/writereadback.h"
#include "model/configmodel.h"
#include "model/radioblocks.h"
#include "support/bytes.h"

#include <QtTest>

namespace {

// One read-back reply per kind, each the block as it was sent.
QMap<TypeParser, QByteArrayList> storedAsSent(const QByteArray &image)
{
    // Each reply is the sent image cut at that block's offset and size, so all five kinds come
    // back identical to what was sent. The tests then change element 0 of a kind's list to play a
    // modem that stored something else.
    return {
        {TypeParser::ReadSettings, {image.mid(ConfigModel::SettingsOffset, ConfigModel::SettingsSize)}},
        {TypeParser::ReadRadioSetup, {image.mid(ConfigModel::RadioSetupOffset, RadioSetupSize)}},
        {TypeParser::ReadFs, {image.mid(ConfigModel::FsOffset, FsSize)}},
        {TypeParser::ReadPropTx, {image.mid(ConfigModel::PropTxOffset, PropTxSize)}},
        {TypeParser::ReadPropRx, {image.mid(ConfigModel::PropRxOffset, PropRxSize)}},
    };
}

// `at` is an index inside the block's reply, not inside the whole image, and `value` is the byte
// the modem returns there instead.
struct ByteChange {
    TypeParser block;
    int at;
    quint8 value;
};

} // namespace

// QTest columns and QFETCH can only carry types known to the meta-type system.
Q_DECLARE_METATYPE(QVector<ByteChange>)
Q_DECLARE_METATYPE(WriteReadBack::Verdict)

class TstWriteReadBack : public QObject
{
    Q_OBJECT
private slots:
    void differences_data();
    void differences();
    void missingBlocksAreNotVerified_data();
    void missingBlocksAreNotVerified();
    void firmwareOwnedBytes_data();
    void firmwareOwnedBytes();
    void verdicts_data();
    void verdicts();
};

// Each row gives the bytes the modem changes and the exact lines expected back. An empty list
// means the changed bytes are ones the controller owns. Several changed bytes in one block become
// one line with a count and the first index, and a named settings field is said in the user's
// words ahead of the block lines.
void TstWriteReadBack::differences_data()
{
    QTest::addColumn<QVector<ByteChange>>("changes");
    QTest::addColumn<QStringList>("said");
    using T = TypeParser;
    QTest::newRow("stored as sent") << QVector<ByteChange>{} << QStringList{};
    QTest::newRow("status words are the controller's")
        << QVector<ByteChange>{{T::ReadPropTx, 2, 0x01}, {T::ReadPropRx, 3, 0x04}, {T::ReadRadioSetup, 2, 0x80}}
        << QStringList{};
    QTest::newRow("one transmit byte kept") << QVector<ByteChange>{{T::ReadPropTx, 15, 0x99}}
                                            << QStringList{QString::fromUtf8("transmit block: byte 15 differs (0x14 → 0x99)")};
    QTest::newRow("receive block kept")
        << QVector<ByteChange>{{T::ReadPropRx, 20, 0x00}, {T::ReadPropRx, 21, 0x00}, {T::ReadPropRx, 27, 0x07}}
        << QStringList{QString::fromUtf8("receive block: 3 bytes differ, the first at byte 20 (0xFF → 0x00)")};
    QTest::newRow("unnamed radio setup byte") << QVector<ByteChange>{{T::ReadRadioSetup, 16, 0x0E}}
                                              << QStringList{QString::fromUtf8("radio setup block: byte 16 differs (0x0F → 0x0E)")};
    // 1/65536 MHz apart: the same channel label, but not what was sent.
    QTest::newRow("frequency under a kHz off") << QVector<ByteChange>{{T::ReadFs, FsField::FractFreq, 0x01}}
                                               << QStringList{QString::fromUtf8("frequency block: byte 16 differs (0x00 → 0x01)")};
    // Said once, in the user's terms, with the blocks that no field names.
    QTest::newRow("named field and its bytes")
        << QVector<ByteChange>{{T::ReadSettings, ConfigModel::ParityOffset, 0x01}, {T::ReadRadioSetup, 16, 0x0E},
                               {T::ReadPropTx, 12, 0x01}}
        << QStringList{QString::fromUtf8("parity none (8-bit data, no parity) → even (8-bit data, even parity)"),
                       QString::fromUtf8("transmit block: byte 12 differs (0x00 → 0x01)")};
}

// This relies on storedAsSent filling all five kinds, so `replies[change.block][0]` exists before
// it is written.
void TstWriteReadBack::differences()
{
    QFETCH(QVector<ByteChange>, changes);
    QFETCH(QStringList, said);
    const QByteArray sent = ConfigModel::startupImage();
    QMap<TypeParser, QByteArrayList> replies = storedAsSent(sent);
    for (const ByteChange &change : changes)
        replies[change.block][0][change.at] = char(change.value);
    QCOMPARE(WriteReadBack::differences(sent, replies), said);
}

void TstWriteReadBack::missingBlocksAreNotVerified_data()
{
    QTest::addColumn<TypeParser>("missing");
    QTest::addColumn<QString>("said");
    QTest::newRow("settings") << TypeParser::ReadSettings << "device settings not read back";
    QTest::newRow("radio setup") << TypeParser::ReadRadioSetup << "radio setup block not read back";
    QTest::newRow("frequency") << TypeParser::ReadFs << "frequency block not read back";
    QTest::newRow("transmit") << TypeParser::ReadPropTx << "transmit block not read back";
    QTest::newRow("receive") << TypeParser::ReadPropRx << "receive block not read back";
}

// A block with no reply and a block with too short a reply must both give the same single "not
// read back" line, not a byte difference.
void TstWriteReadBack::missingBlocksAreNotVerified()
{
    QFETCH(TypeParser, missing);
    QFETCH(QString, said);
    const QByteArray sent = ConfigModel::startupImage();
    QMap<TypeParser, QByteArrayList> replies = storedAsSent(sent);
    replies.remove(missing);
    QCOMPARE(WriteReadBack::differences(sent, replies), QStringList{said});
    replies.insert(missing, {QByteArray(3, '\0')}); // a short block is no block
    QCOMPARE(WriteReadBack::differences(sent, replies), QStringList{said});
}

// A modem whose firmware keeps its own addresses, start time or status in a
// block holds what was written all the same; the trace says what it keeps.
// The bytes next to the firmware's, and a block's bytes where only another
// block keeps a pointer, are the configurator's and still compared.
void TstWriteReadBack::firmwareOwnedBytes_data()
{
    QTest::addColumn<TypeParser>("block");
    QTest::addColumn<int>("at");
    QTest::addColumn<QByteArray>("back");
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("traced");
    using T = TypeParser;
    // Rows with no difference but a trace: the firmware's own regions are left out of
    // differences() and reported by firmwareOwnedChanges, as hex bytes from sent to returned.
    QTest::newRow("radio setup next operation") << T::ReadRadioSetup << 4 << hex("40 1c 00 20") << QString()
        << "radio setup block next operation pointer (bytes 4-7): 00 00 00 00 -> 40 1c 00 20";
    QTest::newRow("frequency start time") << T::ReadFs << 8 << hex("40 e2 01 00") << QString()
        << "frequency block start time (bytes 8-11): 00 00 00 00 -> 40 e2 01 00";
    QTest::newRow("transmit status") << T::ReadPropTx << 2 << hex("00 04") << QString()
        << "transmit block status word (bytes 2-3): 00 00 -> 00 04";
    QTest::newRow("radio setup overrides") << T::ReadRadioSetup << 28 << hex("00 0a 00 20") << QString()
        << "radio setup block override pointer (bytes 28-31): c0 80 43 00 -> 00 0a 00 20";
    QTest::newRow("transmit packet") << T::ReadPropTx << 20 << hex("00 21 00 20") << QString()
        << "transmit block packet pointer (bytes 20-23): 00 00 00 00 -> 00 21 00 20";
    QTest::newRow("receive queue") << T::ReadPropRx << 28 << hex("00 30 00 20") << QString()
        << "receive block receive queue pointer (bytes 28-31): 00 00 00 00 -> 00 30 00 20";
    QTest::newRow("receive output") << T::ReadPropRx << 32 << hex("00 34 00 20") << QString()
        << "receive block output pointer (bytes 32-35): 00 00 00 00 -> 00 34 00 20";

    // Rows with a difference and no trace: bytes next to an owned region, or pointer bytes that
    // only some blocks own, are still compared. For example, the override pointer covers 28-31, so
    // byte 32 differs.
    QTest::newRow("frequency byte 1") << T::ReadFs << 1 << hex("09")
        << QString::fromUtf8("frequency block: byte 1 differs (0x08 → 0x09)") << QString();
    QTest::newRow("frequency byte 12") << T::ReadFs << 12 << hex("01")
        << QString::fromUtf8("frequency block: byte 12 differs (0x00 → 0x01)") << QString();
    QTest::newRow("frequency byte 20, a pointer only when transmitting") << T::ReadFs << 20 << hex("01")
        << QString::fromUtf8("frequency block: byte 20 differs (0x00 → 0x01)") << QString();
    QTest::newRow("radio setup byte 32") << T::ReadRadioSetup << 32 << hex("65")
        << QString::fromUtf8("radio setup block: byte 32 differs (0x64 → 0x65)") << QString();
    QTest::newRow("radio setup byte 35, a pointer only when receiving") << T::ReadRadioSetup << 35 << hex("81")
        << QString::fromUtf8("radio setup block: byte 35 differs (0x80 → 0x81)") << QString();
    QTest::newRow("transmit byte 19") << T::ReadPropTx << 19 << hex("94")
        << QString::fromUtf8("transmit block: byte 19 differs (0x93 → 0x94)") << QString();
    QTest::newRow("receive byte 27") << T::ReadPropRx << 27 << hex("01")
        << QString::fromUtf8("receive block: byte 27 differs (0x00 → 0x01)") << QString();
}

// `replace` overwrites back.size() bytes starting at `at`. The three checks must agree: a
// difference means Different, no difference means Verified, and the trace is separate from both.
void TstWriteReadBack::firmwareOwnedBytes()
{
    QFETCH(TypeParser, block);
    QFETCH(int, at);
    QFETCH(QByteArray, back);
    QFETCH(QString, said);
    QFETCH(QString, traced);
    const QByteArray sent = ConfigModel::startupImage();
    QMap<TypeParser, QByteArrayList> replies = storedAsSent(sent);
    replies[block][0].replace(at, back.size(), back);
    // QStringList{QString()} would hold one empty string, so an empty `said` has to become an
    // empty list.
    const QStringList saidList = said.isEmpty() ? QStringList() : QStringList{said};
    QCOMPARE(WriteReadBack::differences(sent, replies), saidList);
    QCOMPARE(WriteReadBack::verdict(sent, replies),
             said.isEmpty() ? WriteReadBack::Verdict::Verified : WriteReadBack::Verdict::Different);
    QCOMPARE(WriteReadBack::firmwareOwnedChanges(sent, replies), traced.isEmpty() ? QStringList() : QStringList{traced});
}

// A block that did not come back leaves the WRITE unverified, unless what
// did come back already differs.
void TstWriteReadBack::verdicts_data()
{
    QTest::addColumn<QList<TypeParser>>("lost");
    QTest::addColumn<bool>("parityKept");
    QTest::addColumn<WriteReadBack::Verdict>("verdict");
    using T = TypeParser;
    using V = WriteReadBack::Verdict;
    // A lost block alone gives NotVerified, but once a returned block differs the verdict is
    // Different, even with a block lost.
    QTest::newRow("all back, as sent") << QList<T>{} << false << V::Verified;
    QTest::newRow("all back, parity kept") << QList<T>{} << true << V::Different;
    QTest::newRow("receive block lost") << QList<T>{T::ReadPropRx} << false << V::NotVerified;
    // The list is built from WriteReadBack::kinds(), so it stays complete if a kind is added.
    QTest::newRow("every block lost") << QList<T>(WriteReadBack::kinds().cbegin(), WriteReadBack::kinds().cend())
                                      << false << V::NotVerified;
    QTest::newRow("receive block lost, parity kept") << QList<T>{T::ReadPropRx} << true << V::Different;
}

void TstWriteReadBack::verdicts()
{
    QFETCH(QList<TypeParser>, lost);
    QFETCH(bool, parityKept);
    QFETCH(WriteReadBack::Verdict, verdict);
    const QByteArray sent = ConfigModel::startupImage();
    QMap<TypeParser, QByteArrayList> replies = storedAsSent(sent);
    for (TypeParser kind : lost)
        replies.remove(kind);
    // The test writes a parity byte other than the one sent, so the settings reply differs.
    if (parityKept)
        replies[TypeParser::ReadSettings][0][ConfigModel::ParityOffset] = 0x02;
    QCOMPARE(WriteReadBack::verdict(sent, replies), verdict);
}

// Only static functions are tested, so no widget application is needed.
QTEST_GUILESS_MAIN(TstWriteReadBack)
#include "tst_writereadback.moc"
