// What WRITE's read-back calls verified: the modem holds what was sent,
// every radio block included, whatever it writes into the blocks' status.

#include "link/writereadback.h"
#include "model/configmodel.h"
#include "model/radioblocks.h"

#include <QtTest>

namespace {

// One read-back reply per kind, each the block as it was sent.
QMap<TypeParser, QByteArrayList> storedAsSent(const QByteArray &image)
{
    return {
        {TypeParser::ReadSettings, {image.mid(ConfigModel::SettingsOffset, ConfigModel::SettingsSize)}},
        {TypeParser::ReadRadioSetup, {image.mid(ConfigModel::RadioSetupOffset, RadioSetupSize)}},
        {TypeParser::ReadFs, {image.mid(ConfigModel::FsOffset, FsSize)}},
        {TypeParser::ReadPropTx, {image.mid(ConfigModel::PropTxOffset, PropTxSize)}},
        {TypeParser::ReadPropRx, {image.mid(ConfigModel::PropRxOffset, PropRxSize)}},
    };
}

struct ByteChange {
    TypeParser block;
    int at;
    quint8 value;
};

} // namespace

Q_DECLARE_METATYPE(QVector<ByteChange>)

class TstWriteReadBack : public QObject
{
    Q_OBJECT
private slots:
    void differences_data();
    void differences();
    void missingBlocksAreNotVerified_data();
    void missingBlocksAreNotVerified();
};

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
        << QVector<ByteChange>{{T::ReadPropRx, 20, 0x00}, {T::ReadPropRx, 21, 0x00}, {T::ReadPropRx, 35, 0x07}}
        << QStringList{QString::fromUtf8("receive block: 3 bytes differ, the first at byte 20 (0xFF → 0x00)")};
    QTest::newRow("unnamed radio setup byte") << QVector<ByteChange>{{T::ReadRadioSetup, 16, 0x0E}}
                                              << QStringList{QString::fromUtf8("radio setup block: byte 16 differs (0x0F → 0x0E)")};
    // 1/65536 MHz apart: the same channel label, but not what was sent.
    QTest::newRow("frequency under a kHz off") << QVector<ByteChange>{{T::ReadFs, FsField::FractFreq, 0x01}}
                                               << QStringList{QString::fromUtf8("frequency block: byte 16 differs (0x00 → 0x01)")};
    // Said once, in the user's terms, with the blocks that no field names.
    QTest::newRow("named field and its bytes")
        << QVector<ByteChange>{{T::ReadSettings, ConfigModel::ParityOffset, 0x01}, {T::ReadRadioSetup, 16, 0x0E},
                               {T::ReadPropTx, 4, 0x01}}
        << QStringList{QString::fromUtf8("parity 0 → 1"), QString::fromUtf8("transmit block: byte 4 differs (0x00 → 0x01)")};
}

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

QTEST_GUILESS_MAIN(TstWriteReadBack)
#include "tst_writereadback.moc"
