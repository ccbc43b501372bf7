#ifndef FUZZ_FUZZSUPPORT_H
#define FUZZ_FUZZSUPPORT_H

// Shared by the fuzz targets: a headless Qt in a scratch working directory,
// input slicing, a snapshot of the configuration model, and the checks of what
// a WRITE would send.

#include "model/configmodel.h"
#include "app/startup.h"
#include "control/mainwindow.h"
#include "model/radioblocks.h"
#include "link/exchange.h"
#include "link/requestcatalogue.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstdint>

// A failed invariant is a crash for libFuzzer, with the reason on stderr.
#define FUZZ_CHECK(cond)                                                                      \
    do {                                                                                      \
        if (!(cond)) {                                                                        \
            std::fprintf(stderr, "%s:%d: invariant failed: %s\n", __FILE__, __LINE__, #cond); \
            std::abort();                                                                     \
        }                                                                                     \
    } while (0)

namespace fuzz {

// The scratch working directory: "diz.ini", "test_diz" and settings files live
// there, and the application settings store ("PortName") too. Removed at exit.
inline QString workDir()
{
    static QTemporaryDir dir;
    return dir.path();
}

// Creates the application once, offscreen and with the diagnostics off. With
// widgets it also moves into the scratch directory, which the window writes
// to: pass the fuzzer absolute paths.
inline void initQt(int *argc, char ***argv, bool widgets)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLoggingCategory::setFilterRules(QStringLiteral("diz.*=false"));
    registerTypeParser();
    if (!widgets) {
        new QCoreApplication(*argc, *argv);
        return;
    }
    new QApplication(*argc, *argv);
    QCoreApplication::setOrganizationName(QStringLiteral("DizFuzz"));
    QCoreApplication::setApplicationName(QStringLiteral("DizFuzz"));
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, workDir());
    QDir::setCurrent(workDir());
}

// Reads the fuzzer's input front to back; past the end it yields zeros and empty slices.
class Input
{
public:
    Input(const uint8_t *data, size_t size) : bytes(reinterpret_cast<const char *>(data), int(size)) {}

    bool atEnd() const { return pos >= bytes.size(); }
    quint8 byte() { return atEnd() ? 0 : quint8(bytes.at(pos++)); }
    QByteArray take(int n)
    {
        const QByteArray part = bytes.mid(pos, n);
        pos += part.size();
        return part;
    }
    QByteArray rest() { return take(bytes.size() - pos); }

    // The rest of the input cut into up to `maxCuts` + 1 chunks: one byte
    // gives the number of cuts, one byte each the length of a chunk, and the
    // last chunk is whatever remains.
    QByteArrayList chunks(int maxCuts)
    {
        const int cuts = byte() % (maxCuts + 1);
        QList<int> lengths;
        for (int i = 0; i < cuts; ++i)
            lengths.append(byte());
        QByteArrayList parts;
        for (int len : lengths)
            parts.append(take(len));
        parts.append(rest());
        return parts;
    }

private:
    QByteArray bytes;
    int pos = 0;
};

// The whole configuration model, as a settings file holds it.
struct Model
{
    QByteArray settings, setup, fs, tx, rx;

    static Model capture(const Data &data)
    {
        return {data.settings(), M->radioSetupBlock(), M->fsBlock(),
                M->propTxBlock(), M->propRxBlock()};
    }
    QByteArray image() const { return settings + setup + fs + tx + rx; }
};

// Byte positions of a block that the main window never writes: they must
// hold whatever was loaded or read last.
struct Span { int from, to; }; // [from, to)
constexpr Span SettingsUntouched[] = {{4, 8}, {9, 10}, {18, 19}, {20, 24}};
constexpr Span SetupUntouched[] = {{0, 14}, {23, 26}, {28, 40}};
constexpr Span FsUntouched[] = {{0, 14}, {18, 24}};

template <size_t N>
bool sameOutside(const QByteArray &a, const QByteArray &b, const Span (&spans)[N])
{
    if (a.size() != b.size())
        return false;
    for (const Span &s : spans)
        if (a.mid(s.from, s.to - s.from) != b.mid(s.from, s.to - s.from))
            return false;
    return true;
}

// Every block keeps its size, and what the window never edits stays as it was set.
inline void checkUntouched(const Model &now, const Model &source)
{
    FUZZ_CHECK(now.settings.size() == ConfigModel::SettingsSize);
    FUZZ_CHECK(now.image().size() == 148);
    FUZZ_CHECK(sameOutside(now.settings, source.settings, SettingsUntouched));
    FUZZ_CHECK(sameOutside(now.setup, source.setup, SetupUntouched));
    // Preamble and sync-word lengths are six-bit fields; the rate word keeps the symbol-rate word's other bits.
    const auto bits = [](const QByteArray &block, int offset, quint8 mask) { return quint8(block.at(offset)) & mask; };
    FUZZ_CHECK(bits(now.setup, RadioSetupField::PreamConf, 0xC0) == bits(source.setup, RadioSetupField::PreamConf, 0xC0));
    FUZZ_CHECK(bits(now.setup, RadioSetupField::FormatConf, 0xC0) == bits(source.setup, RadioSetupField::FormatConf, 0xC0));
    FUZZ_CHECK(bits(now.setup, RadioSetupField::SymbolRate, 0xF0) == bits(source.setup, RadioSetupField::SymbolRate, 0xF0));
    FUZZ_CHECK(bits(now.setup, RadioSetupField::SymbolRate + 3, 0xE0) == bits(source.setup, RadioSetupField::SymbolRate + 3, 0xE0));
    FUZZ_CHECK(sameOutside(now.fs, source.fs, FsUntouched));
    FUZZ_CHECK(now.tx == source.tx);
    FUZZ_CHECK(now.rx == source.rx);
}

// The requests WRITE would queue now carry the model byte for byte, behind
// their command and length bytes, and expect a plain "OK\r".
inline void checkWriteFrames(const Exchange &exchange, const Data &data)
{
    const Model m = Model::capture(data);
    struct Frame {
        TypeParser kind;
        QByteArray expected;
    };
    const Frame frames[] = {
        {TypeParser::WriteSettings, QByteArray::fromHex("0118") + m.settings},
        {TypeParser::WriteSettingsAlt, QByteArray::fromHex("2518") + m.settings},
        {TypeParser::WriteRadioSetup, QByteArray::fromHex("2028") + m.setup},
        {TypeParser::WriteFs, QByteArray::fromHex("2118") + m.fs},
        {TypeParser::WritePropTx, QByteArray::fromHex("2218") + m.tx},
        {TypeParser::WritePropRx, QByteArray::fromHex("2324") + m.rx},
        {TypeParser::WriteDone, QByteArray::fromHex("240101")},
        {TypeParser::WriteFinish, QByteArray::fromHex("04")},
    };
    for (const Frame &f : frames) {
        const RequestSpec spec = exchange.buildRequest(f.kind);
        FUZZ_CHECK(spec.kind == f.kind);
        FUZZ_CHECK(spec.request == f.expected);
        FUZZ_CHECK(quint8(spec.request.at(0)) == quint8(f.kind));
        // The length byte counts the payload that follows it.
        FUZZ_CHECK(spec.request.size() < 3 || quint8(spec.request.at(1)) == spec.request.size() - 2
                   || f.kind == TypeParser::WriteDone);
        FUZZ_CHECK(spec.answer == "OK\r" && spec.mask == "111");
        FUZZ_CHECK(spec.maxAttempts == RequestSpec::DefaultAttempts);
    }
    FUZZ_CHECK(exchange.buildRequest(TypeParser::ConfigMode, QByteArray(1, '\x01')).request
               == QByteArray::fromHex("0001"));
    FUZZ_CHECK(exchange.buildRequest(TypeParser::ConfigMode, QByteArray(1, '\x00')).request
               == QByteArray::fromHex("0000"));
}

// The program's own objects and wiring, with the file dialogs replaced by a
// name the target chooses. Made once: building a window is costly.
struct App
{
    Data *data;
    Exchange *exchange;
    MainWindow *window;
    QString fileName; // what the "file dialog" answers

    static App &instance()
    {
        static App *app = [] {
            const AppObjects objects = createAppObjects();
            auto *a = new App{objects.data, objects.exchange, objects.window, QString()};
            a->window->setFileNamePrompt([a](QWidget *, bool) { return a->fileName; });
            // Fonts and styles load on first use and stay cached; let that happen
            // before the first input, where it would look like a leak.
            QCoreApplication::processEvents();
            a->reset();
            a->command("DEFAULT");
            QCoreApplication::processEvents();
            return a;
        }();
        return *app;
    }

    // A command of the command bar or the panels, as the window receives it.
    void command(const char *name, int value = 0)
    {
        QMetaObject::invokeMethod(window, "slValueChange", Q_ARG(QString, QString::fromLatin1(name)),
                                  Q_ARG(int, value));
    }
    void openSettings(const QString &path)
    {
        fileName = path;
        command("Open Settings");
    }
    void saveSettings(const QString &path)
    {
        fileName = path;
        command("Save Settings");
    }

    void reset();
    // The one instance, back at the start-up model.
    static App &fresh()
    {
        App &app = instance();
        app.reset();
        return app;
    }
};

// LLVMFuzzerInitialize of the targets that drive the window: Qt with widgets,
// and the window built before the first input.
inline int initWindowTarget(int *argc, char ***argv)
{
    initQt(argc, argv, true);
    App::instance();
    return 0;
}

// Back to the start-up model, panels refreshed, so every input starts alike.
inline void App::reset()
{
    // No event loop runs between inputs: what the last one left to delete
    // later (the channel buttons it rebuilt) goes now, or memory only grows.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    resetRadioBlocks();
    data->setSettings(Data().settings());
    openSettings(workDir() + QStringLiteral("/no-such-file.diz")); // loads nothing, refreshes all
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(f.write(bytes) == bytes.size());
}

inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace fuzz

#endif // FUZZ_FUZZSUPPORT_H
