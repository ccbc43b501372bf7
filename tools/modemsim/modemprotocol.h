#ifndef MODEMPROTOCOL_H
#define MODEMPROTOCOL_H

#include <QByteArray>
#include <QtGlobal>

// The modem's side of the serial protocol: command bytes, the blocks they
// address inside the 148-byte configuration image, and the fixed texts.
namespace ModemProtocol {

enum Command : quint8 {
    ConfigMode = 0x00,
    WriteSettings = 0x01,
    WriteFinish = 0x04,
    ReadSettings = 0x10,
    ReadFirmware = 0x11,
    WriteRadioSetup = 0x20,
    WriteFs = 0x21,
    WritePropTx = 0x22,
    WritePropRx = 0x23,
    WriteDone = 0x24,
    WriteSettingsAlt = 0x25,
    ReadRadioSetup = 0x30,
    ReadFs = 0x31,
    ReadPropTx = 0x32,
    ReadPropRx = 0x33,
    ReadRfVersion = 0x35,
};

// One configuration block: where it sits in the image and which commands
// write and read it. Blocks without a second write command repeat the first.
struct Block {
    quint8 write;
    quint8 writeAlt;
    quint8 read;
    int offset;
    int size;
};

constexpr Block Blocks[] = {
    {WriteSettings, WriteSettingsAlt, ReadSettings, 0, 24},
    {WriteRadioSetup, WriteRadioSetup, ReadRadioSetup, 24, 40},
    {WriteFs, WriteFs, ReadFs, 64, 24},
    {WritePropTx, WritePropTx, ReadPropTx, 88, 24},
    {WritePropRx, WritePropRx, ReadPropRx, 112, 36},
};

constexpr int ImageSize = 148;

// The block a command writes or reads, or nullptr.
const Block *blockWrittenBy(quint8 command);
const Block *blockReadBy(quint8 command);

// Three-byte requests: the command byte followed by these two bytes.
constexpr char ShortRequestTail[] = "\x01\x01";
bool isShortRequest(quint8 command);

constexpr char TestModeRequest[] = "XMwn\r";
constexpr char TestPollPrefix[] = "!01";
constexpr char TestPollReply[] = "TEST";
constexpr char Ack[] = "OK\r";
constexpr char BlockReplyEnd[] = "OK\r\n";
constexpr char FirmwarePrefix[] = "firmware=";
constexpr char RfVersionPrefix[] = "rf_version=";
// A block reply's length byte is the block size plus this.
constexpr int BlockReplyLengthExtra = 7;

// Diagnostic name of a whole request.
const char *requestName(const QByteArray &request);

} // namespace ModemProtocol

#endif // MODEMPROTOCOL_H
