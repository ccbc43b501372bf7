#ifndef REQUESTCATALOGUE_H
#define REQUESTCATALOGUE_H

#include <QByteArray>
#include <QMetaType>
#include <QVector>
#include <QtGlobal>

// Kind of a request to the modem. The value is also the command byte of the
// binary frames. The name (a request kind, though it says "parser type":
// each queued request is matched by a Parser of its kind) is the one the
// modem's documentation and its other tools use, and so is kept.
enum class TypeParser : quint8 {
    ConfigMode = 0x00,       // 01 enters, 00 leaves configuration mode
    WriteSettings = 0x01,    // device-settings block
    TestMode = 0x02,         // text command opening the stability check
    TestPoll = 0x03,         // polls one remote address
    WriteFinish = 0x04,      // closes the WRITE sequence
    ReadSettings = 0x10,     // device-settings block
    ReadFirmware = 0x11,     // firmware version
    WriteRadioSetup = 0x20,  // RF_cmdPropRadioDivSetup
    WriteFs = 0x21,          // RF_cmdFs
    WritePropTx = 0x22,      // RF_cmdPropTx
    WritePropRx = 0x23,      // RF_cmdPropRx
    WriteDone = 0x24,        // closes the block writes
    WriteSettingsAlt = 0x25, // device-settings block again, under its own command
    ReadRadioSetup = 0x30,
    ReadFs = 0x31,
    ReadPropTx = 0x32,
    ReadPropRx = 0x33,
    ReadRfVersion = 0x35,    // radio module's version text
};
Q_DECLARE_METATYPE(TypeParser)

// Registers TypeParser for queued connections and signal spies; safe to call repeatedly.
void registerTypeParser();
const char *typeParserName(TypeParser kind);

// Everything needed to send one request and recognise its reply.
//
// Reply pattern: `mask` holds one match class per `answer` byte:
//  '1' the reply byte must equal the answer byte;
//  '0' any byte at a fixed position; a run of them is captured as one field;
//  'X' a field of any length, ended by the answer byte after it (consumed, not captured).
struct RequestSpec
{
    static constexpr quint8 DefaultAttempts = 2;
    static constexpr quint16 DefaultInterval = 3000; // ms between sends

    TypeParser kind = TypeParser::ConfigMode;
    QByteArray request;
    QByteArray answer = QByteArrayLiteral("OK\r");
    QByteArray mask = QByteArrayLiteral("111");
    quint8 maxAttempts = DefaultAttempts;
    quint16 interval = DefaultInterval;
    bool keepAfterMatch = false; // stays queued after a matching reply
};

// What a request may carry besides its fixed bytes.
struct RequestInputs
{
    QByteArray argument;       // ConfigMode: 01 enter, 00 leave
    QByteArray image;          // the 148-byte configuration the write kinds carry
    int testAddress = -1;      // TestPoll: 0..255, -1 when there is none
};

// The record for one request. Write kinds copy their block from inputs.image;
// an image too short for it gives an empty payload.
RequestSpec makeRequestSpec(TypeParser kind, const RequestInputs &inputs);

// "!01" and "TEST" followed by the address as a character, UTF-8 encoded:
// one byte below 128, two bytes from 128 on.
QByteArray testPollRequest(quint8 address);
QByteArray testPollAnswer(quint8 address);

// The block of the configuration image a read kind's reply carries: where it
// lies, its size and, for a radio block, its start-up bytes (which begin with
// its command number). Null for the kinds whose reply carries no block.
struct ImageBlock {
    int offset;
    int size;
    const quint8 *initial; // null for the device settings
};
const ImageBlock *readBlockOf(TypeParser kind);

// ConfigMode's argument.
constexpr char EnterConfigMode = 0x01;
constexpr char LeaveConfigMode = 0x00;

// The request that leaves configuration mode.
QByteArray leaveConfigModeRequest();

// One request of a sequence: its kind and, for ConfigMode, the argument.
struct SequenceStep
{
    TypeParser kind;
    QByteArray argument;
};

// The READ and WRITE sequences, in the order the modem takes them. READ asks
// for what it takes over twice. WRITE reads the blocks back before it leaves
// configuration mode, so that what the modem stored can be verified.
const QVector<SequenceStep> &readSequence();
const QVector<SequenceStep> &writeSequence();
// The kinds READ takes over only when two of their replies agree: those its
// sequence asks for more than once.
const QVector<TypeParser> &readTwiceKinds();

// Number of data fields a complete reply must have to deliver its values;
// 0 for kinds whose reply delivers nothing.
int deliveredFieldCount(TypeParser kind);

#endif // REQUESTCATALOGUE_H
