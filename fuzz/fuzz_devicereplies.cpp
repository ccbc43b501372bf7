// What the modem reports during READ, applied to the main window.
//
// Three modes, chosen by the first byte:
//  - replies: the rest is the modem's byte stream, cut into chunks like the
//    reply matcher's target; the READ sequence's read kinds match it in turn
//    with the device link's matcher, and every complete reply with the right
//    field count goes to slSetSettings, as the device link delivers it;
//  - payloads: records of (kind, fields of any count and size) handed to
//    slSetSettings directly, sizes the device link never delivers included;
//  - a READ as the window sees it: the sequence starts, the stream answers
//    the READ's ten requests in turn (a request the stream runs out before
//    is given up), the sequence ends complete, given up or cut. The window
//    takes the configuration over whole, from the last reply of each block,
//    or not at all, and says which; WRITE then sends exactly what the
//    replies carried.
// After each delivery: the model's fields a reply takes over hold the
// reply's bits and every other byte is as before (a block of the wrong size,
// the transmit and receive blocks and the texts change nothing), with one
// change signal at most and none from showing it; every control shows the
// model or is marked because it cannot; the window title and the module
// texts show exactly what was reported; and the WRITE frames carry the
// model. At the end a refresh leaves the model as it is.

#include "fuzzsupport.h"

#include "link/parser.h"

#include <QLineEdit>

#include <memory>

namespace {

// The read kinds of the READ sequence, in its order.
const QVector<TypeParser> &readKinds()
{
    static const QVector<TypeParser> kinds = [] {
        QVector<TypeParser> k;
        for (const SequenceStep &step : readSequence())
            if (step.kind != TypeParser::ConfigMode)
                k << step.kind;
        return k;
    }();
    return kinds;
}
constexpr int MaxCuts = 32;
constexpr int MaxRecords = 16;
constexpr int MaxFields = 3;

// Which bits of each block byte a READ reply takes over, written out from
// the field layout rather than from the model's code.
struct TakenBits
{
    int offset; // in the block
    quint8 mask;
};
constexpr TakenBits RadioSetupTaken[] = {
    {RadioSetupField::Modulation, 0xF8},     // deviation, bits 3-7; the type (bits 0-2) stays
    {RadioSetupField::Modulation + 1, 0xFF}, // deviation, bits 8-15
    {RadioSetupField::SymbolRate + 1, 0xFF}, // rate word, bits 8-28; the prescaler byte stays
    {RadioSetupField::SymbolRate + 2, 0xFF},
    {RadioSetupField::SymbolRate + 3, 0x1F},
    {RadioSetupField::RxBw, 0xFF},
    {RadioSetupField::PreamConf, 0x3F}, // preamble bytes; bits 6-7 stay
    {RadioSetupField::FormatConf, 0x3F}, // sync-word bits; bits 6-7 and the next byte stay
    {RadioSetupField::TxPower, 0xFF},
    {RadioSetupField::TxPower + 1, 0xFF},
};
constexpr TakenBits FsTaken[] = {
    {FsField::Frequency, 0xFF}, {FsField::Frequency + 1, 0xFF},
    {FsField::FractFreq, 0xFF}, {FsField::FractFreq + 1, 0xFF},
};

template <size_t N>
void takeBits(QByteArray *image, int blockOffset, const QByteArray &reply, const TakenBits (&bits)[N])
{
    for (const TakenBits &b : bits) {
        const int at = blockOffset + b.offset;
        (*image)[at] = char((quint8(image->at(at)) & ~b.mask) | (quint8(reply.at(b.offset)) & b.mask));
    }
}

// The model after a delivery: only a single field of a block's exact size is taken over.
QByteArray expectedAfterReply(QByteArray image, TypeParser kind, const QByteArrayList &fields)
{
    if (fields.size() != 1)
        return image;
    const QByteArray &reply = fields.first();
    if (kind == TypeParser::ReadSettings && reply.size() == ConfigModel::SettingsSize)
        image.replace(ConfigModel::SettingsOffset, ConfigModel::SettingsSize, reply);
    else if (kind == TypeParser::ReadRadioSetup && reply.size() == RadioSetupSize)
        takeBits(&image, ConfigModel::RadioSetupOffset, reply, RadioSetupTaken);
    else if (kind == TypeParser::ReadFs && reply.size() == FsSize)
        takeBits(&image, ConfigModel::FsOffset, reply, FsTaken);
    return image;
}

QString fieldText(const QByteArray &field)
{
    const int zero = field.indexOf('\0');
    return QString::fromLatin1(zero < 0 ? field : field.left(zero));
}

QString lineText(const fuzz::App &app, const char *name)
{
    const QLineEdit *edit = fuzz::named<QLineEdit>(app, QString::fromLatin1(name)).value(0);
    FUZZ_CHECK(edit);
    return edit->text();
}

void deliver(fuzz::App &app, TypeParser kind, const QByteArrayList &fields)
{
    const QByteArray before = app.model->image();
    const int changesBefore = app.changes;
    const QString moduleBefore = lineText(app, "Radio module");
    const QString firmwareBefore = lineText(app, "FirmWare");
    const QString titleBefore = app.window->windowTitle();

    app.window->slSetSettings(kind, fields);

    const QByteArray expected = expectedAfterReply(before, kind, fields);
    FUZZ_CHECK(app.model->image() == expected);
    // Taking the reply over is one change; showing it is none.
    FUZZ_CHECK(app.changes - changesBefore == (expected != before ? 1 : 0));
    fuzz::checkShowsModel(app);

    // The title shows the reported texts as they are, whatever they contain.
    QString title = titleBefore;
    if (kind == TypeParser::ReadFirmware && fields.size() == 2) {
        QString hardware = fieldText(fields.at(1)).remove(QStringLiteral("pp="));
        if (hardware == QLatin1String("DIZ-50868-485[ZAVU_v5]") || hardware == QLatin1String("DIZ-50868-485"))
            hardware = QStringLiteral("Diz-50868-485 [ZAVU_v5]");
        title = MainWindow::titleText() + QStringLiteral("   Hardware: ")
              + hardware + QStringLiteral("   Firmware: ") + fieldText(fields.at(0)) + QStringLiteral("[*]");
    }
    FUZZ_CHECK(app.window->windowTitle() == title);

    QString module = moduleBefore, firmware = firmwareBefore;
    if (kind == TypeParser::ReadRfVersion && fields.size() == 1) {
        const QByteArrayList parts = fields.first().split('/');
        module = fieldText(parts.size() == 2 ? parts.at(0) : fields.first());
        if (parts.size() == 2)
            firmware = fieldText(parts.at(1));
    }
    FUZZ_CHECK(lineText(app, "Radio module") == module);
    FUZZ_CHECK(lineText(app, "FirmWare") == firmware);

    fuzz::checkWriteFrames(*app.exchange, expected);
}

void runReplies(fuzz::App &app, fuzz::Input &in)
{
    const QByteArrayList chunks = in.chunks(MaxCuts);

    RequestInputs none;
    int head = 0;
    const QVector<TypeParser> &kinds = readKinds();
    auto parser = std::make_unique<Parser>(makeRequestSpec(kinds.at(head), none));
    for (const QByteArray &chunk : chunks) {
        QByteArrayList fields;
        if (!parser->match(chunk, &fields))
            continue;
        const TypeParser kind = kinds.at(head);
        if (fields.size() == deliveredFieldCount(kind))
            deliver(app, kind, fields);
        if (++head == kinds.size())
            return;
        parser = std::make_unique<Parser>(makeRequestSpec(kinds.at(head), none));
    }
}

// The read kinds with the ConfigMode steps around them, as the READ sequence sends them.
void runReadSequence(fuzz::App &app, fuzz::Input &in)
{
    const bool cutShort = in.byte() & 1; // the port goes away before the end
    const QByteArrayList chunks = in.chunks(MaxCuts);
    const QVector<SequenceStep> &steps = readSequence();

    const QByteArray before = app.model->image();
    const int changesBefore = app.changes;
    app.window->slSequenceStarted(Exchange::Sequence::Read);

    Exchange::Outcome outcome;
    outcome.sequence = Exchange::Sequence::Read;
    outcome.requests = steps.size();
    QMap<TypeParser, QByteArrayList> last; // the block replies that arrived, the last of each kind
    QMap<TypeParser, QByteArrayList> texts; // the firmware and radio-module replies
    int step = 0;
    RequestInputs inputs;
    inputs.argument = steps.at(0).argument;
    auto parser = std::make_unique<Parser>(makeRequestSpec(steps.at(0).kind, inputs));
    for (const QByteArray &chunk : chunks) {
        QByteArrayList fields;
        if (step >= steps.size() || !parser->match(chunk, &fields))
            continue;
        const TypeParser kind = steps.at(step).kind;
        ++outcome.answered;
        if (fields.size() == deliveredFieldCount(kind) && fields.size() > 0) {
            app.window->slSetSettings(kind, fields);
            if (kind == TypeParser::ReadSettings || kind == TypeParser::ReadRadioSetup || kind == TypeParser::ReadFs)
                last.insert(kind, fields);
            if (kind == TypeParser::ReadFirmware || kind == TypeParser::ReadRfVersion)
                texts.insert(kind, fields);
        }
        // Nothing is taken over while the sequence runs.
        FUZZ_CHECK(app.model->image() == before);
        if (++step < steps.size()) {
            inputs.argument = steps.at(step).argument;
            parser = std::make_unique<Parser>(makeRequestSpec(steps.at(step).kind, inputs));
        }
    }
    if (cutShort && step < steps.size()) {
        outcome.cut = true;
        outcome.portLost = true;
    } else if (step == 0) {
        outcome.silent = true; // the first request unanswered ends the sequence
        outcome.unanswered << steps.at(0).kind;
    } else {
        for (int i = step; i < steps.size(); ++i)
            outcome.unanswered << steps.at(i).kind;
    }
    // The link hands over what arrived, the configuration only when the READ is whole.
    const bool whole = last.contains(TypeParser::ReadSettings) && last.contains(TypeParser::ReadRadioSetup)
                    && last.contains(TypeParser::ReadFs);
    const bool takenOver = whole && !outcome.cut;
    outcome.read.firmware = texts.value(TypeParser::ReadFirmware);
    outcome.read.rfVersion = texts.value(TypeParser::ReadRfVersion);
    if (takenOver) {
        outcome.read.settings = last.value(TypeParser::ReadSettings).value(0);
        outcome.read.radioSetup = last.value(TypeParser::ReadRadioSetup).value(0);
        outcome.read.fs = last.value(TypeParser::ReadFs).value(0);
    }
    app.window->slSequenceFinished(outcome);

    QByteArray expected = before;
    if (takenOver) {
        for (TypeParser kind : {TypeParser::ReadSettings, TypeParser::ReadRadioSetup, TypeParser::ReadFs})
            expected = expectedAfterReply(expected, kind, last.value(kind));
    }
    FUZZ_CHECK(app.model->image() == expected);
    FUZZ_CHECK(app.changes - changesBefore <= 3);
    FUZZ_CHECK((app.changes != changesBefore) == (expected != before));

    // The status bar says whether the configuration was taken over.
    const QString said = app.statusText();
    if (outcome.silent)
        FUZZ_CHECK(said.startsWith(QStringLiteral("The modem on ")) && said.contains(QStringLiteral(" does not answer ")));
    else
        FUZZ_CHECK(said.contains(QStringLiteral("nothing was taken over")) == !takenOver);
    if (outcome.complete())
        FUZZ_CHECK(said.startsWith(QStringLiteral("READ complete")));
    fuzz::checkShowsModel(app);
    // A WRITE now sends the model as READ left it.
    fuzz::checkWriteFrames(*app.exchange, expected);
}

void runPayloads(fuzz::App &app, fuzz::Input &in)
{
    for (int record = 0; record < MaxRecords && !in.atEnd(); ++record) {
        const TypeParser kind = readKinds().at(in.byte() % readKinds().size());
        const int count = in.byte() % (MaxFields + 1);
        QByteArrayList fields;
        for (int i = 0; i < count; ++i)
            fields.append(in.take(in.byte()));
        deliver(app, kind, fields);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    return fuzz::initWindowTarget(argc, argv);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::App &app = fuzz::App::fresh();
    fuzz::Input in(data, size);
    switch (in.byte() % 3) {
    case 0:
        runReplies(app, in);
        break;
    case 1:
        runPayloads(app, in);
        break;
    default:
        runReadSequence(app, in);
        break;
    }
    app.refreshUnchanged();
    return 0;
}
