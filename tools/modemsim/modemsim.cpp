/*
 * Simulates the modem's answers. answer() takes one framed request and either stores a block write
 * into the 148-byte image, returns a block of it, acknowledges, reports the identification texts,
 * or stays silent. The image starts as defaultImage() or comes from setImage() or loadImageFile(),
 * and saveImageFile() writes it back. Test polls get a reply only for addresses added with
 * addRemote(), each losing its share of polls by draws from the seeded generator.
 */
#include "tools/modemsim/modemsim.h"

#include "model/bytefields.h"
#include "model/configmodel.h"
#include "model/paramtables.h"
#include "model/radioblocks.h"
#include "tools/modemsim/modemprotocol.h"

#include <QFile>
#include <QSaveFile>

#include <cstring>

using namespace ModemProtocol;

const char *ModemSim::DefaultFirmware = "3.1.4";
const char *ModemSim::DefaultHardware = "DIZ-50868-485";
const char *ModemSim::DefaultRfVersion = "RF868-M2/1.7";

namespace {

// 868.875 MHz, the fourth channel of the 10-channel plan.
constexpr quint16 DefaultFreqMHz = 868;
// 0.875 × 65536 = 57344.
constexpr quint16 DefaultFractFreq = 57344; // 0.875 MHz in 1/65536 MHz
const char DefaultPower[] = "14"; // dBm

} // namespace

ModemSim::ModemSim()
    : config(defaultImage())
    , firmware(DefaultFirmware)
    , hardware(DefaultHardware)
    , rfVersion(DefaultRfVersion)
{
}

QByteArray ModemSim::defaultImage()
{
    // The device settings start at 19200 bit/s 8N1, serial timeout 107, frame size 16; the
    // radio blocks are a fresh program's, with the modem's own power and
    // channel. Nothing a configurator in this process has changed leaks in.
    quint8 setup[RadioSetupSize];
    quint8 fs[FsSize];
    std::memcpy(setup, InitialRadioSetup, sizeof setup);
    std::memcpy(fs, InitialFs, sizeof fs);

    // If no power entry has this label, TxPower keeps InitialRadioSetup's value; if several do,
    // the last one wins.
    for (const ParamTables::Power &p : ParamTables::instance()->powers)
        if (p.label == QLatin1String(DefaultPower))
            writeU16(setup, RadioSetupField::TxPower, p.txPower);
    writeU16(fs, FsField::Frequency, DefaultFreqMHz);
    writeU16(fs, FsField::FractFreq, DefaultFractFreq);

    // The settings come first, then the four radio blocks at the offsets in Blocks; the sizes must
    // sum to 148 (24 + 40 + 24 + 24 + 36), which the assert checks in debug builds.
    const QByteArray image = ConfigModel::startupImage().left(ConfigModel::SettingsSize) + blockBytes(setup) + blockBytes(fs)
                           + blockBytes(InitialPropTx) + blockBytes(InitialPropRx);
    Q_ASSERT(image.size() == ImageSize);
    return image;
}

ModemSim::Answer ModemSim::answer(const QByteArray &request)
{
    Answer a;
    if (request.isEmpty())
        return a;
    const quint8 command = quint8(request.at(0));
    // Tested before the block lookup, since the prefix's first byte is also WriteFs.
    if (request.startsWith(TestPollPrefix)) {
        a.reply = testPollReply(request);
        return a;
    }
    if (request == TestModeRequest) {
        a.reply = Ack;
        return a;
    }
    if (const Block *block = blockWrittenBy(command)) {
        // A write of the wrong length, e.g. 20 bytes for the 24-byte settings block, gets no reply
        // and leaves the image unchanged; mid(2) drops the command and length bytes.
        if (request.size() == 2 + block->size) {
            config.replace(block->offset, block->size, request.mid(2));
            a.stored = true;
            a.reply = Ack;
        }
        return a;
    }
    if (const Block *block = blockReadBy(command)) {
        a.reply = blockReply(*block, command);
        return a;
    }
    switch (command) {
    case ConfigMode:
    case WriteFinish:
    case WriteDone:
        a.reply = Ack;
        break;
    case ReadFirmware:
        // The reply is the prefix, the firmware text, a comma, the hardware text and CR.
        a.reply = FirmwarePrefix + firmware + ',' + hardware + '\r';
        break;
    case ReadRfVersion:
        a.reply = RfVersionPrefix + rfVersion + "\r\n";
        break;
    default:
        break;
    }
    return a;
}

QByteArray ModemSim::blockReply(const Block &block, quint8 command) const
{
    QByteArray reply;
    // E.g. a settings read gives the command byte, length byte 31 (24 + 7), the 24 block bytes and
    // the four-byte end: 30 bytes in all.
    reply += char(command);
    reply += char(block.size + BlockReplyLengthExtra);
    reply += config.mid(block.offset, block.size);
    reply += BlockReplyEnd;
    return reply;
}

QByteArray ModemSim::testPollReply(const QByteArray &request)
{
    // The remote echoes the address character exactly as it was sent.
    const QByteArray address = request.mid(int(qstrlen(TestPollPrefix)));
    if (address.isEmpty())
        return QByteArray();
    // Decoded as UTF-8, so a two-byte address such as C3 88 looks up remote 200.
    const int code = QString::fromUtf8(address).at(0).unicode();
    const auto remote = remotes.constFind(code);
    if (remote == remotes.constEnd())
        return QByteArray();
    // A ratio of 0 never loses a poll and draws no number, so loss-free remotes do not shift the
    // seeded sequence.
    if (remote.value() > 0 && random.generateDouble() < remote.value())
        return QByteArray();
    return TestPollReply + address;
}

bool ModemSim::setImage(const QByteArray &image)
{
    if (image.size() != ImageSize)
        return false;
    config = image;
    return true;
}

bool ModemSim::loadImageFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    // One byte more than needed tells a long file from a whole one.
    const QByteArray bytes = file.read(ImageSize + 1);
    // A file of 149 bytes or more gives 149 bytes here and is refused too; the message reports the
    // file's full size.
    if (!setImage(bytes)) {
        *error = QStringLiteral("%1 is not a settings file: %2 bytes where %3 are needed")
                     .arg(path)
                     .arg(file.size())
                     .arg(ImageSize);
        return false;
    }
    return true;
}

bool ModemSim::saveImageFile(const QString &path, QString *error) const
{
    // Written aside and renamed, so a reader never sees half an image.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(config) != config.size() || !file.commit()) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

void ModemSim::addRemote(int address, double lossRatio)
{
    // A second call for the same address replaces its ratio.
    remotes.insert(address, lossRatio);
}
