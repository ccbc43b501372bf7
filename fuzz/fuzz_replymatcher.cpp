// The reply matcher of every request kind, fed any byte stream cut into any chunks.
//
// Input: kind selector, test address, number of cuts k, k chunk lengths, then
// the stream (the last chunk takes what is left). Every chunk goes through
// Parser::match and through a plain reference of the matching rules; both
// must agree on completion, captured fields and the matched flag after every
// chunk, and a completed block reply must carry exactly its block. A write
// kind's request carries its block of the configuration image the selector
// and address make (a short one leaves the block out).

#include "fuzzsupport.h"

#include "model/configmodel.h"
#include "link/parser.h"

namespace {

const TypeParser Kinds[] = {
    TypeParser::ConfigMode,     TypeParser::WriteSettings,   TypeParser::TestMode,
    TypeParser::TestPoll,       TypeParser::WriteFinish,     TypeParser::ReadSettings,
    TypeParser::ReadFirmware,   TypeParser::WriteRadioSetup, TypeParser::WriteFs,
    TypeParser::WritePropTx,    TypeParser::WritePropRx,     TypeParser::WriteDone,
    TypeParser::WriteSettingsAlt, TypeParser::ReadRadioSetup, TypeParser::ReadFs,
    TypeParser::ReadPropTx,     TypeParser::ReadPropRx,      TypeParser::ReadRfVersion,
    TypeParser(0x7F), // no such kind: the default "OK\r" record
};
constexpr int KindCount = int(sizeof Kinds / sizeof Kinds[0]);
constexpr int MaxCuts = 32;

// Size of the block a read kind's reply carries, 0 for the others.
int blockSize(TypeParser kind)
{
    switch (kind) {
    case TypeParser::ReadSettings: return ConfigModel::SettingsSize;
    case TypeParser::ReadRadioSetup: return RadioSetupSize;
    case TypeParser::ReadFs: return FsSize;
    case TypeParser::ReadPropTx: return PropTxSize;
    case TypeParser::ReadPropRx: return PropRxSize;
    default: return 0;
    }
}

// The matching rules written out independently of Parser: a reply is the
// pattern walked from the earliest byte (since the last reply) at which the
// walk completes; a walk fails at a byte that does not fit, and then the byte
// after its first is tried as the start. Once a reply has completed it stays
// matched, and the rest of its chunk is dropped.
struct ReferenceMatcher
{
    enum class Step { Going, Failed, Complete };

    // The pattern walked from one start.
    struct Walk
    {
        const QByteArray *answer = nullptr, *mask = nullptr;
        int index = 0; // mask and answer advance together
        char prevClass = '1';
        QByteArrayList fields;

        void collect(char ch)
        {
            if (prevClass == '1')
                fields.append(QByteArray());
            fields.last().append(ch);
        }

        Step feed(char ch)
        {
            const char c = mask->at(index);
            if (c == 'X') {
                const char terminator = answer->at(index + 1);
                if (ch == terminator) {
                    index += 2;
                    prevClass = '1';
                } else {
                    // No field of a reply is longer than a frame's length byte can say.
                    if (prevClass == 'X' && fields.last().size() >= Parser::MaxFieldBytes)
                        return Step::Failed;
                    collect(ch);
                    prevClass = 'X';
                }
            } else if (c == '0') {
                collect(ch);
                prevClass = '0';
                ++index;
            } else if (ch != answer->at(index)) {
                return Step::Failed;
            } else {
                prevClass = c;
                ++index;
            }
            return index >= mask->size() ? Step::Complete : Step::Going;
        }
    };

    ReferenceMatcher(const QByteArray &answer, const QByteArray &mask) : answer(answer), mask(mask) {}

    QByteArray answer, mask;
    QByteArray pending; // the bytes from the current start on
    Walk walk{&answer, &mask, 0, '1', {}};
    bool matched = false;

    bool match(const QByteArray &chunk, QByteArrayList *out)
    {
        for (const char ch : chunk) {
            pending.append(ch);
            Step step = walk.feed(ch);
            // A failed start gives way to the next byte; its walk goes over the pending bytes again.
            while (step == Step::Failed) {
                pending.remove(0, 1);
                walk = Walk{&answer, &mask, 0, '1', {}};
                step = Step::Going;
                int used = 0;
                while (used < pending.size() && step == Step::Going)
                    step = walk.feed(pending.at(used++));
            }
            if (step == Step::Complete) {
                *out = walk.fields;
                pending.clear();
                walk = Walk{&answer, &mask, 0, '1', {}};
                matched = true;
                return true;
            }
        }
        return false;
    }
};

// The pattern itself must be one the matcher can walk without reading past its ends.
void checkPattern(const RequestSpec &spec)
{
    FUZZ_CHECK(!spec.mask.isEmpty());
    FUZZ_CHECK(spec.mask.size() <= spec.answer.size());
    for (int i = 0; i < spec.mask.size(); ++i) {
        const char c = spec.mask.at(i);
        FUZZ_CHECK(c == '0' || c == '1' || c == 'X');
        FUZZ_CHECK(c != 'X' || (i + 1 < spec.mask.size() && spec.mask.at(i + 1) == '1'));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::initQt(argc, argv, false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Input in(data, size);
    const quint8 selector = in.byte();
    const TypeParser kind = Kinds[selector % KindCount];
    const quint8 address = in.byte();

    RequestInputs inputs;
    inputs.argument = QByteArray(1, char(selector >> 7));
    // Every byte of the image differs from its neighbours, so a block taken
    // from the wrong place shows; some images are too short for the later blocks.
    const int imageSize = (selector & 0x20) ? address % ConfigModel::ImageSize : ConfigModel::ImageSize;
    for (int i = 0; i < imageSize; ++i)
        inputs.image.append(char(address + i));
    inputs.testAddress = (selector & 0x40) ? -1 : address; // a poll may run without an address
    const RequestSpec spec = makeRequestSpec(kind, inputs);
    checkPattern(spec);
    FUZZ_CHECK(spec.kind == kind);
    if (const fuzz::WriteFrame *frame = fuzz::writeFrame(kind))
        FUZZ_CHECK(spec.request == fuzz::expectedWriteRequest(*frame, inputs.image));

    const QByteArrayList chunks = in.chunks(MaxCuts);

    Parser parser(spec);
    ReferenceMatcher reference(spec.answer, spec.mask);
    const int block = blockSize(kind);
    for (const QByteArray &chunk : chunks) {
        QByteArrayList got{QByteArray("untouched")};
        QByteArrayList want{QByteArray("untouched")};
        const bool done = parser.match(chunk, &got);
        FUZZ_CHECK(done == reference.match(chunk, &want));
        FUZZ_CHECK(got == want);
        FUZZ_CHECK(parser.matched() == reference.matched);
        if (!done)
            continue;
        if (block > 0) {
            // A block reply carries exactly its block, whatever bytes it holds.
            FUZZ_CHECK(got.size() == 1 && got.first().size() == block);
        } else if (kind == TypeParser::ReadFirmware || kind == TypeParser::ReadRfVersion) {
            FUZZ_CHECK(got.size() <= deliveredFieldCount(kind));
            // Empty fields produce no element; a terminator is never captured:
            // the firmware text ends at the comma, the hardware and version texts at CR.
            for (const QByteArray &field : got)
                FUZZ_CHECK(!field.isEmpty());
            if ((kind == TypeParser::ReadRfVersion && !got.isEmpty()) || got.size() == 2)
                FUZZ_CHECK(!got.last().contains('\r'));
            if (got.size() == 2)
                FUZZ_CHECK(!got.first().contains(','));
            if (kind == TypeParser::ReadFirmware && got.size() == 1)
                FUZZ_CHECK(!(got.first().contains(',') && got.first().contains('\r')));
        } else {
            FUZZ_CHECK(got.isEmpty());
        }
    }
    return 0;
}
