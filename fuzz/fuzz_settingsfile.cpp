// A settings file of any size and content loaded through "Open Settings",
// then what a WRITE would send and what "Save Settings" writes.
//
// The input is the file. Checks: the model holds the file's bytes exactly
// (a file of 148 bytes or more: its first 148; a shorter one: the blocks it
// holds whole, the rest as before), with one change signal at most and none
// from showing it; every control shows the model or is marked because it
// cannot; the WRITE frames carry the model behind the right command and
// length bytes, and WRITE on the closed port sends nothing; a saved file is
// the model, and reopening it changes nothing.

#include "fuzzsupport.h"

namespace {

// Whole blocks in file order; the first incomplete one ends the loading.
QByteArray expectedAfterLoad(const QByteArray &before, const QByteArray &file)
{
    const int sizes[] = {ConfigModel::SettingsSize, RadioSetupSize, FsSize, PropTxSize, PropRxSize};
    QByteArray image = before;
    int offset = 0;
    for (int size : sizes) {
        if (file.size() < offset + size)
            break;
        image.replace(offset, size, file.mid(offset, size));
        offset += size;
    }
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
    const QByteArray expected = expectedAfterLoad(before, file);
    FUZZ_CHECK(app.model->image() == expected);
    if (file.size() >= ConfigModel::ImageSize)
        FUZZ_CHECK(app.model->image() == file.left(ConfigModel::ImageSize));
    FUZZ_CHECK(app.changes - changes == (expected != before ? 1 : 0));
    fuzz::checkShowsModel(app);
    fuzz::checkWriteFrames(*app.exchange, expected);

    // An opened file makes WRITE a command the window takes, but not over a closed port.
    app.command("WRITE");
    FUZZ_CHECK(app.exchange->countParsers() == 0);
    FUZZ_CHECK(app.model->image() == expected);

    const QString saved = fuzz::workDir() + QStringLiteral("/saved.diz");
    app.saveSettings(saved);
    FUZZ_CHECK(fuzz::readFile(saved) == expected);
    // Showing a value never changes it, so the saved file reloads as it was saved.
    changes = app.changes;
    app.openSettings(saved);
    FUZZ_CHECK(app.model->image() == expected);
    FUZZ_CHECK(app.changes == changes);
    fuzz::checkShowsModel(app);
    app.refreshUnchanged();
    return 0;
}
