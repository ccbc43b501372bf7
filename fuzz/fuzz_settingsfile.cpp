// A settings file of any size and content loaded through "Open Settings",
// then what a WRITE would send and what "Save Settings" writes.
//
// The input is the file. Checks: the blocks the file holds whole are loaded
// (the bytes the window never edits are the file's, the rest keep theirs),
// every block keeps its size, the WRITE frames carry the model behind the
// right command and length bytes, and a saved file is the 148-byte model.

#include "fuzzsupport.h"

namespace {

// Blocks in file order; a short read ends the loading.
fuzz::Model expectedAfterLoad(const fuzz::Model &before, const QByteArray &file)
{
    fuzz::Model m = before;
    QByteArray *blocks[] = {&m.settings, &m.setup, &m.fs, &m.tx, &m.rx};
    int offset = 0;
    for (QByteArray *block : blocks) {
        const int size = block->size();
        if (file.size() < offset + size)
            break;
        *block = file.mid(offset, size);
        offset += size;
    }
    return m;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    return fuzz::initWindowTarget(argc, argv);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::App &app = fuzz::App::fresh();
    const fuzz::Model before = fuzz::Model::capture(*app.data);

    const QByteArray file(reinterpret_cast<const char *>(data), int(size));
    const QString loaded = fuzz::workDir() + QStringLiteral("/loaded.diz");
    fuzz::writeFile(loaded, file);
    app.openSettings(loaded);
    const fuzz::Model after = fuzz::Model::capture(*app.data);
    fuzz::checkUntouched(after, expectedAfterLoad(before, file));
    fuzz::checkWriteFrames(*app.exchange, *app.data);

    const QString saved = fuzz::workDir() + QStringLiteral("/saved.diz");
    app.saveSettings(saved);
    FUZZ_CHECK(fuzz::readFile(saved) == after.image());
    // Reloading the saved file is not checked to give the same model: a value
    // beyond a panel's range (a deviation above 200 kHz) is clamped or kept
    // depending on what the panel showed before.
    app.openSettings(saved);
    fuzz::checkUntouched(fuzz::Model::capture(*app.data), after);
    return 0;
}
