// What the modem reports during READ, applied to the main window.
//
// Two modes, chosen by the first byte:
//  - replies: the rest is the modem's byte stream, cut into chunks like the
//    reply matcher's target; the READ sequence's read kinds match it in turn
//    with the device link's matcher, and every complete reply with the right
//    field count goes to slSetSettings, as the device link delivers it;
//  - payloads: records of (kind, fields of any count and size) handed to
//    slSetSettings directly, sizes the device link never delivers included.
// After each delivery: the model keeps its block sizes and every byte the
// window never edits, a settings block keeps its serial speed, the window
// title and the module texts show exactly what was reported, and the WRITE
// frames carry the model.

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

QString fieldText(const QByteArray &field)
{
    const int zero = field.indexOf('\0');
    return QString::fromLatin1(zero < 0 ? field : field.left(zero));
}

QString lineText(MainWindow *window, const char *name)
{
    const auto *edit = window->findChild<QLineEdit *>(QString::fromLatin1(name));
    FUZZ_CHECK(edit);
    return edit->text();
}

void deliver(fuzz::App &app, TypeParser kind, const QByteArrayList &fields)
{
    const fuzz::Model before = fuzz::Model::capture(*app.data);
    const QString moduleBefore = lineText(app.window, "Radio module");
    const QString firmwareBefore = lineText(app.window, "FirmWare");
    const QString titleBefore = app.window->windowTitle();

    app.window->slSetSettings(kind, fields);

    fuzz::Model source = before;
    const bool settingsBlock = kind == TypeParser::ReadSettings && fields.size() == 1
                            && fields.first().size() == ConfigModel::SettingsSize;
    if (settingsBlock)
        source.settings = fields.first();
    fuzz::checkUntouched(fuzz::Model::capture(*app.data), source);
    if (settingsBlock) {
        // Refreshing the panels may not replace the speed the modem reported.
        Data reported;
        reported.setSettings(fields.first());
        FUZZ_CHECK(app.data->speed() == reported.speed());
    }

    // The title shows the reported texts as they are, whatever they contain.
    QString title = titleBefore;
    if (kind == TypeParser::ReadFirmware && fields.size() == 2) {
        QString hardware = fieldText(fields.at(1)).remove(QStringLiteral("pp="));
        if (hardware == QLatin1String("DIZ-50868-485[ZAVU_v5]") || hardware == QLatin1String("DIZ-50868-485"))
            hardware = QStringLiteral("Diz-50868-485 [ZAVU_v5]");
        title = QStringLiteral("Diz Конфигуратор ") + MainWindow::Version + QStringLiteral("   Hardware: ")
              + hardware + QStringLiteral("   Firmware: ") + fieldText(fields.at(0));
    }
    FUZZ_CHECK(app.window->windowTitle() == title);

    QString module = moduleBefore, firmware = firmwareBefore;
    if (kind == TypeParser::ReadRfVersion && fields.size() == 1) {
        const QByteArrayList parts = fields.first().split('/');
        module = fieldText(parts.size() == 2 ? parts.at(0) : fields.first());
        if (parts.size() == 2)
            firmware = fieldText(parts.at(1));
    }
    FUZZ_CHECK(lineText(app.window, "Radio module") == module);
    FUZZ_CHECK(lineText(app.window, "FirmWare") == firmware);

    fuzz::checkWriteFrames(*app.exchange, *app.data);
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
    if (in.byte() & 1)
        runPayloads(app, in);
    else
        runReplies(app, in);
    return 0;
}
