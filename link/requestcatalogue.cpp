/*
 * Describes every request the link sends: a table of kinds with their fixed head, where the rest
 * of the request comes from, the reply pattern and the retry timing. makeRequestSpec() turns an
 * entry and the caller's inputs into a RequestSpec for a parser. The read and write sequences fix
 * the order of the requests, and readTwiceKinds() and readBlockOf() tell the agreement checks
 * which kinds are read twice and what their blocks look like. Lookups by kind scan the table and
 * fall back to empty or zero values for a kind it lacks.
 */
#include "link/requestcatalogue.h"

#include "model/radioblocks.h"
#include "model/configmodel.h"

#include <QString>
#include <QVector>

#include <algorithm>

void registerTypeParser()
{
    // Registered under its name so that a TypeParser can travel in queued signal connections and
    // in a QVariant.
    qRegisterMetaType<TypeParser>("TypeParser");
}

namespace {

// Where the bytes after a request's fixed head come from.
enum class Payload { None, Argument, DeviceSettings, RadioSetup, Fs, PropTx, PropRx, TestAddress };

struct Pattern
{
    QByteArray answer;
    QByteArray mask;
};

struct Entry
{
    TypeParser kind;
    const char *name;
    QByteArray head; // fixed bytes: command byte and length, or a text command
    Payload payload;
    Pattern reply;
    // Zero for replies that are only "OK\r", whose pattern captures nothing.
    int fields = 0; // fields a complete reply delivers
    quint8 attempts = RequestSpec::DefaultAttempts;
    quint16 interval = RequestSpec::DefaultInterval;
    bool keepAfterMatch = false;
};

// A poll is sent once: an address that stays silent is not retried.
constexpr quint8 TestPollAttempts = 1;
constexpr quint16 TestPollInterval = 1000; // one polling window per address
constexpr int TestPollCompared = 5;        // "TEST" and the first byte of the address

// fromHex() skips the spaces between the pairs.
QByteArray hex(const char *bytes) { return QByteArray::fromHex(bytes); }

// Every byte is compared literally and nothing is captured.
Pattern ok() { return {QByteArrayLiteral("OK\r"), QByteArrayLiteral("111")}; }

// Command byte, block size + 7, the block, "OK\r\n". The block is captured by
// its size: a terminator would cut a block that contains 'O'.
Pattern blockReply(TypeParser kind, int size)
{
    Pattern p;
    // For size 10 the answer is 16 bytes and its second byte is 17; the mask is "11", ten '0' and
    // "1111". Each '0' captures whatever byte arrives, and consecutive ones fill the same field,
    // so the block comes out as a single field of exactly 10 bytes.
    p.answer = QByteArray(1, char(kind)) + char(size + 7) + QByteArray(size, '0') + "OK\r\n";
    p.mask = "11" + QByteArray(size, '0') + "1111";
    return p;
}

const QVector<Entry> &catalogue()
{
    using T = TypeParser;
    // Built once on first use and never changed, so the pointers find() returns stay valid. Rows
    // that omit the last columns take Entry's defaults; only TestPoll sets its own attempts,
    // interval and keepAfterMatch, and its answer holds only the common "TEST", the address being
    // added by makeRequestSpec().
    static const QVector<Entry> table = {
        // kind                name                head              payload                  reply                                             fields
        {T::ConfigMode,       "ConfigMode",       hex("00"),        Payload::Argument,       ok()},
        {T::WriteSettings,    "WriteSettings",    hex("01 18"),     Payload::DeviceSettings, ok()},
        {T::TestMode,         "TestMode",         "XMwn\r",         Payload::None,           ok()},
        {T::TestPoll,         "TestPoll",         "!01",            Payload::TestAddress,    {"TEST", QByteArray(TestPollCompared, '1')}, 0,
         TestPollAttempts, TestPollInterval, true},
        {T::WriteFinish,      "WriteFinish",      hex("04"),        Payload::None,           ok()},
        {T::ReadSettings,     "ReadSettings",     hex("10 01 01"),  Payload::None,           blockReply(T::ReadSettings, ConfigModel::SettingsSize), 1},
        {T::ReadFirmware,     "ReadFirmware",     hex("11 01 01"),  Payload::None,           {"firmware=X,X\r", "111111111X1X1"},          2},
        {T::WriteRadioSetup,  "WriteRadioSetup",  hex("20 28"),     Payload::RadioSetup,     ok()},
        {T::WriteFs,          "WriteFs",          hex("21 18"),     Payload::Fs,             ok()},
        {T::WritePropTx,      "WritePropTx",      hex("22 18"),     Payload::PropTx,         ok()},
        {T::WritePropRx,      "WritePropRx",      hex("23 24"),     Payload::PropRx,         ok()},
        {T::WriteDone,        "WriteDone",        hex("24 01 01"),  Payload::None,           ok()},
        {T::WriteSettingsAlt, "WriteSettingsAlt", hex("25 18"),     Payload::DeviceSettings, ok()},
        {T::ReadRadioSetup,   "ReadRadioSetup",   hex("30 01 01"),  Payload::None,           blockReply(T::ReadRadioSetup, RadioSetupSize), 1},
        {T::ReadFs,           "ReadFs",           hex("31 01 01"),  Payload::None,           blockReply(T::ReadFs, FsSize),                 1},
        {T::ReadPropTx,       "ReadPropTx",       hex("32 01 01"),  Payload::None,           blockReply(T::ReadPropTx, PropTxSize),         1},
        {T::ReadPropRx,       "ReadPropRx",       hex("33 01 01"),  Payload::None,           blockReply(T::ReadPropRx, PropRxSize),         1},
        {T::ReadRfVersion,    "ReadRfVersion",    hex("35 01 01"),  Payload::None,           {"rf_version=X\r\n", "11111111111X11"},       1},
    };
    return table;
}

const Entry *find(TypeParser kind)
{
    // A linear scan; nullptr for a kind the table lacks.
    for (const Entry &e : catalogue()) {
        if (e.kind == kind)
            return &e;
    }
    return nullptr;
}

QByteArray blockOf(const QByteArray &image, int offset, int size)
{
    // An image too short for the block gives an empty payload, so the request is the head alone.
    return image.size() >= offset + size ? image.mid(offset, size) : QByteArray();
}

QByteArray payloadBytes(Payload payload, const RequestInputs &inputs)
{
    switch (payload) {
    case Payload::None:
    case Payload::TestAddress: // added to request and answer alike, see makeRequestSpec
        return {};
    case Payload::Argument:
        return inputs.argument;
    case Payload::DeviceSettings:
        return blockOf(inputs.image, ConfigModel::SettingsOffset, ConfigModel::SettingsSize);
    case Payload::RadioSetup:
        return blockOf(inputs.image, ConfigModel::RadioSetupOffset, RadioSetupSize);
    case Payload::Fs:
        return blockOf(inputs.image, ConfigModel::FsOffset, FsSize);
    case Payload::PropTx:
        return blockOf(inputs.image, ConfigModel::PropTxOffset, PropTxSize);
    case Payload::PropRx:
        return blockOf(inputs.image, ConfigModel::PropRxOffset, PropRxSize);
    }
    return {};
}

QByteArray addressCharacter(quint8 address)
{
    // The address as a Unicode code point in UTF-8: one byte up to 0x7F and two bytes from 0x80 to
    // 0xFF, e.g. 0x41 gives "A".
    return QString(QChar(ushort(address))).toUtf8();
}

} // namespace

const QVector<SequenceStep> &readSequence()
{
    // Enters config mode, reads every block, reads five of the kinds again and leaves config mode;
    // the steps are sent in this order.
    static const QVector<SequenceStep> steps = {
        {TypeParser::ConfigMode, QByteArray(1, EnterConfigMode)},
        {TypeParser::ReadRfVersion, {}},
        {TypeParser::ReadFirmware, {}},
        {TypeParser::ReadSettings, {}},
        {TypeParser::ReadRadioSetup, {}},
        {TypeParser::ReadFs, {}},
        {TypeParser::ReadPropTx, {}},
        {TypeParser::ReadPropRx, {}},
        // What READ takes over is read a second time: a byte garbled on the
        // line is only found by a reply that disagrees.
        {TypeParser::ReadRfVersion, {}},
        {TypeParser::ReadFirmware, {}},
        {TypeParser::ReadSettings, {}},
        {TypeParser::ReadRadioSetup, {}},
        {TypeParser::ReadFs, {}},
        {TypeParser::ConfigMode, QByteArray(1, LeaveConfigMode)},
    };
    return steps;
}

const QVector<TypeParser> &readTwiceKinds()
{
    // Computed once, from readSequence(): each kind that occurs again later, in order of first
    // occurrence. Here that is ReadRfVersion, ReadFirmware, ReadSettings, ReadRadioSetup and
    // ReadFs, but not the two Prop blocks, which are read only once.
    static const QVector<TypeParser> kinds = [] {
        QVector<TypeParser> twice;
        const QVector<SequenceStep> &steps = readSequence();
        for (int i = 0; i < steps.size(); ++i) {
            const TypeParser kind = steps.at(i).kind;
            const auto later = std::find_if(steps.cbegin() + i + 1, steps.cend(),
                                            [kind](const SequenceStep &s) { return s.kind == kind; });
            // ConfigMode appears twice but is left out: its two sends carry different arguments
            // and are no reads.
            if (kind != TypeParser::ConfigMode && later != steps.cend() && !twice.contains(kind))
                twice << kind;
        }
        return twice;
    }();
    return kinds;
}

const QVector<SequenceStep> &writeSequence()
{
    // Sends both settings commands and every block, reads the blocks back, leaves config mode and
    // sends WriteFinish last.
    static const QVector<SequenceStep> steps = {
        {TypeParser::ConfigMode, QByteArray(1, EnterConfigMode)},
        {TypeParser::WriteSettings, {}},
        {TypeParser::WriteSettingsAlt, {}},
        {TypeParser::WriteRadioSetup, {}},
        {TypeParser::WriteFs, {}},
        {TypeParser::WritePropTx, {}},
        {TypeParser::WritePropRx, {}},
        {TypeParser::WriteDone, {}},
        // Read back what the modem stored, to verify it against what was sent.
        {TypeParser::ReadSettings, {}},
        {TypeParser::ReadRadioSetup, {}},
        {TypeParser::ReadFs, {}},
        {TypeParser::ReadPropTx, {}},
        {TypeParser::ReadPropRx, {}},
        {TypeParser::ConfigMode, QByteArray(1, LeaveConfigMode)},
        {TypeParser::WriteFinish, {}},
    };
    return steps;
}

const ImageBlock *readBlockOf(TypeParser kind)
{
    struct KindBlock {
        TypeParser kind;
        ImageBlock block;
    };
    // ReadSettings has no initial, so plausibleBlock() checks only its size.
    static const KindBlock Blocks[] = {
        {TypeParser::ReadSettings, {ConfigModel::SettingsOffset, ConfigModel::SettingsSize, nullptr}},
        {TypeParser::ReadRadioSetup, {ConfigModel::RadioSetupOffset, RadioSetupSize, InitialRadioSetup}},
        {TypeParser::ReadFs, {ConfigModel::FsOffset, FsSize, InitialFs}},
        {TypeParser::ReadPropTx, {ConfigModel::PropTxOffset, PropTxSize, InitialPropTx}},
        {TypeParser::ReadPropRx, {ConfigModel::PropRxOffset, PropRxSize, InitialPropRx}},
    };
    for (const KindBlock &b : Blocks)
        if (b.kind == kind)
            return &b.block;
    return nullptr;
}

QByteArray leaveConfigModeRequest()
{
    RequestInputs inputs;
    inputs.argument = QByteArray(1, LeaveConfigMode);
    // The same request the read and write sequences end with: the ConfigMode head followed by the
    // LeaveConfigMode argument.
    return makeRequestSpec(TypeParser::ConfigMode, inputs).request;
}

const char *typeParserName(TypeParser kind)
{
    const Entry *e = find(kind);
    return e ? e->name : "unknown";
}

RequestSpec makeRequestSpec(TypeParser kind, const RequestInputs &inputs)
{
    RequestSpec spec;
    spec.kind = kind;
    const Entry *e = find(kind);
    // An unknown kind yields a spec with only its kind set; everything else keeps RequestSpec's
    // defaults.
    if (!e)
        return spec;

    spec.request = e->head + payloadBytes(e->payload, inputs);
    spec.answer = e->reply.answer;
    spec.mask = e->reply.mask;
    spec.maxAttempts = e->attempts;
    spec.interval = e->interval;
    spec.keepAfterMatch = e->keepAfterMatch;

    // Without a valid address the answer is "TEST" and the mask is cut to four bytes. Address 0x41
    // makes the answer five bytes, all five compared. From 0x80 up the answer is six bytes, and
    // only the first five, "TEST" and the address's first UTF-8 byte, are compared.
    if (e->payload == Payload::TestAddress) {
        // An address outside 0 to 255 leaves the bare head and the bare "TEST" answer.
        if (inputs.testAddress >= 0 && inputs.testAddress <= 0xFF) {
            spec.request = testPollRequest(quint8(inputs.testAddress));
            spec.answer = testPollAnswer(quint8(inputs.testAddress));
        }
        // Never compare past the answer's end, even without an address.
        spec.mask.truncate(spec.answer.size());
    }
    return spec;
}

QByteArray testPollRequest(quint8 address)
{
    // Reads the head from the TestPoll row of the table.
    return find(TypeParser::TestPoll)->head + addressCharacter(address);
}

QByteArray testPollAnswer(quint8 address)
{
    return find(TypeParser::TestPoll)->reply.answer + addressCharacter(address);
}

int deliveredFieldCount(TypeParser kind)
{
    const Entry *e = find(kind);
    // Zero for a kind not in the table, so plausibleReply() rejects any reply of that kind that
    // has fields.
    return e ? e->fields : 0;
}
