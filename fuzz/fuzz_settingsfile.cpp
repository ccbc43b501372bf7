// A settings file of any size and content loaded through "Open Settings",
// then what a WRITE would send and what "Save Settings" writes.
//
// The input is the file. The rules a file must meet are written out here
// from the file format, not taken from the loader: of a longer file only the
// first 148 bytes count, and the status bar says how many bytes past them
// were ignored; an empty file, one larger than 64 KB, one holding no whole
// block and one whose whole radio block does not begin with that block's
// command number are refused, say so in the status bar and change nothing.
// Otherwise the model holds the file's whole blocks and keeps the rest, with
// one change signal at most and none from showing it. Then: every control
// shows the model or is marked because it
// cannot; the WRITE frames carry the model behind the right command and
// length bytes, and WRITE on the closed port sends nothing; a saved file is
// the model, and reopening it changes nothing.

#include "fuzzsupport.h"

namespace {

struct FileBlock
{
    int offset, size;
    quint16 commandNumber; // the first two bytes of a radio block; 0 for the device settings
};
constexpr FileBlock FileBlocks[] = {
    {ConfigModel::SettingsOffset, ConfigModel::SettingsSize, 0},
    {ConfigModel::RadioSetupOffset, RadioSetupSize, 0x3807},
    {ConfigModel::FsOffset, FsSize, 0x0803},
    {ConfigModel::PropTxOffset, PropTxSize, 0x3801},
    {ConfigModel::PropRxOffset, PropRxSize, 0x3802},
};

// A settings file larger than this is no settings file at all.
constexpr int LargestFile = 64 * 1024;

// The model after opening `wholeFile`, or nothing when the file is refused.
std::optional<QByteArray> expectedAfterLoad(const QByteArray &before, const QByteArray &wholeFile)
{
    if (wholeFile.isEmpty() || wholeFile.size() > LargestFile)
        return std::nullopt;
    const QByteArray file = wholeFile.left(ConfigModel::ImageSize);
    QByteArray image = before;
    int whole = 0;
    for (const FileBlock &b : FileBlocks) {
        if (file.size() < b.offset + b.size)
            break;
        const quint16 number = quint16(quint8(file.at(b.offset)) | quint8(file.at(b.offset + 1)) << 8);
        if (b.commandNumber != 0 && number != b.commandNumber)
            return std::nullopt;
        image.replace(b.offset, b.size, file.mid(b.offset, b.size));
        ++whole;
    }
    if (whole == 0)
        return std::nullopt;
    return image;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    return fuzz::initWindowTarget(argc, argv);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::App &app = fuzz::App::fresh();
    const QByteArray before = app.model->image();

    const QByteArray file(reinterpret_cast<const char *>(data), int(size));
    const QString loaded = fuzz::workDir() + QStringLiteral("/loaded.diz");
    fuzz::writeFile(loaded, file);
    int changes = app.changes;
    app.openSettings(loaded);
    const std::optional<QByteArray> accepted = expectedAfterLoad(before, file);
    const QByteArray expected = accepted.value_or(before);
    FUZZ_CHECK(app.model->image() == expected);
    FUZZ_CHECK(app.changes - changes == (expected != before ? 1 : 0));
    const QString said = app.statusText();
    if (!accepted) {
        FUZZ_CHECK(said.startsWith(QStringLiteral("Not a settings file: ")) && said.endsWith(QStringLiteral("nothing changed")));
        // The refused file's command refreshed every panel: the model is as it was and shown.
        fuzz::checkShowsModel(app);
        return 0;
    }
    FUZZ_CHECK(said.startsWith(QStringLiteral("Opened settings ")));
    // A short file says what it held and that the rest stayed; a long one how much was left unread.
    FUZZ_CHECK(said.endsWith(QStringLiteral("the rest is as it was")) == (file.size() < ConfigModel::ImageSize));
    const int past = file.size() - ConfigModel::ImageSize;
    FUZZ_CHECK(said.endsWith(QStringLiteral("(bytes past the settings ignored: %1)").arg(past)) == (past > 0));
    fuzz::checkShowsModel(app);
    fuzz::checkWriteFrames(*app.exchange, expected);

    // An opened file makes WRITE a command the window takes, but not over a closed port.
    app.command("WRITE");
    FUZZ_CHECK(app.exchange->countParsers() == 0);
    FUZZ_CHECK(app.model->image() == expected);

    const QString saved = fuzz::workDir() + QStringLiteral("/saved.diz");
    app.saveSettings(saved);
    FUZZ_CHECK(fuzz::readFile(saved) == expected);
    // Showing a value never changes it, so the saved file reloads as it was
    // saved: a refresh of every panel that must leave the model alone.
    changes = app.changes;
    app.openSettings(saved);
    FUZZ_CHECK(app.model->image() == expected);
    FUZZ_CHECK(app.changes == changes);
    FUZZ_CHECK(app.statusText().startsWith(QStringLiteral("Opened settings ")));
    fuzz::checkShowsModel(app);
    return 0;
}
