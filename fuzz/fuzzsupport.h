#ifndef FUZZ_FUZZSUPPORT_H
#define FUZZ_FUZZSUPPORT_H

// Shared by the fuzz targets: a headless Qt in a scratch working directory,
// input slicing, the program's objects reset to the start-up model between
// inputs, and the checks of what a WRITE would send and what the window shows.

#include "app/startup.h"
#include "control/mainwindow.h"
#include "model/radiocalc.h"
#include "link/exchange.h"
#include "link/requestcatalogue.h"
#include "model/configmodel.h"
#include "model/radioblocks.h"
#include "widgets/devicemark.h"

#include <QApplication>
#include <QByteArray>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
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

// The requests that carry the configuration: their command and length bytes,
// and the part of the 148-byte image behind them (none for the closing frames).
struct WriteFrame
{
    TypeParser kind;
    const char *headHex;
    int offset, size;
};
constexpr WriteFrame WriteFrames[] = {
    {TypeParser::WriteSettings, "0118", ConfigModel::SettingsOffset, ConfigModel::SettingsSize},
    {TypeParser::WriteSettingsAlt, "2518", ConfigModel::SettingsOffset, ConfigModel::SettingsSize},
    {TypeParser::WriteRadioSetup, "2028", ConfigModel::RadioSetupOffset, RadioSetupSize},
    {TypeParser::WriteFs, "2118", ConfigModel::FsOffset, FsSize},
    {TypeParser::WritePropTx, "2218", ConfigModel::PropTxOffset, PropTxSize},
    {TypeParser::WritePropRx, "2324", ConfigModel::PropRxOffset, PropRxSize},
    {TypeParser::WriteDone, "240101", 0, 0},
    {TypeParser::WriteFinish, "04", 0, 0},
};

inline const WriteFrame *writeFrame(TypeParser kind)
{
    for (const WriteFrame &f : WriteFrames)
        if (f.kind == kind)
            return &f;
    return nullptr;
}

// The request for a write kind built from `image`: an image too short for
// the block leaves the block out.
inline QByteArray expectedWriteRequest(const WriteFrame &f, const QByteArray &image)
{
    QByteArray request = QByteArray::fromHex(f.headHex);
    if (f.size > 0 && image.size() >= f.offset + f.size)
        request += image.mid(f.offset, f.size);
    return request;
}

// The requests WRITE would queue now carry `image` byte for byte, behind
// their command and length bytes, and expect a plain "OK\r".
inline void checkWriteFrames(const Exchange &exchange, const QByteArray &image)
{
    FUZZ_CHECK(image.size() == ConfigModel::ImageSize);
    for (const WriteFrame &f : WriteFrames) {
        const RequestSpec spec = exchange.buildRequest(f.kind);
        FUZZ_CHECK(spec.kind == f.kind);
        FUZZ_CHECK(spec.request == expectedWriteRequest(f, image));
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
    ConfigModel *model;
    Exchange *exchange;
    MainWindow *window;
    QString fileName; // what the "file dialog" answers
    int changes = 0;  // the model's change signals so far

    static App &instance()
    {
        static App *app = [] {
            const AppObjects objects = createAppObjects();
            auto *a = new App{objects.model, objects.exchange, objects.window, QString()};
            a->window->setFileNamePrompt([a](QWidget *, bool) { return a->fileName; });
            QObject::connect(a->model, &ConfigModel::changed, [a] { ++a->changes; });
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

    // Opening a file that is not there loads nothing and refreshes every
    // panel: the model must come out of it as it went in, without a single
    // change signal (not even one undone later).
    void refreshUnchanged()
    {
        const QByteArray before = model->image();
        const int changesBefore = changes;
        openSettings(workDir() + QStringLiteral("/no-such-file.diz"));
        FUZZ_CHECK(model->image() == before);
        FUZZ_CHECK(changes == changesBefore);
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
    FUZZ_CHECK(model->setImage(ConfigModel::startupImage()));
    refreshUnchanged();
    FUZZ_CHECK(model->image() == ConfigModel::startupImage());
}

// Every control of the device settings and of the radio figures kept as
// they are shows the model's value, or, exactly when it cannot hold it, is
// marked instead; and the port is closed, so nothing may have enabled
// READ or WRITE or queued a request.
inline void checkShowsModel(const App &app)
{
    const ConfigModel &m = *app.model;
    struct Shown
    {
        const char *name;
        int value;
    };
    const Shown spins[] = {
        {"Serial Timeout", m.serialTimeout()}, {"Frame size", m.frameSize()},
        {"Test address", m.testAddress()},     {"Delay Tx-Rx", m.delayTxRx()},
        {"Preamp bytes", m.preambleBytes()},   {"Synchro Bits", m.syncBits()},
        {"Deviation", m.deviationSteps() * RadioCalc::DeviationStepHz},
    };
    for (const Shown &s : spins) {
        const auto boxes = app.window->findChildren<QSpinBox *>(QString::fromLatin1(s.name));
        FUZZ_CHECK(!boxes.isEmpty());
        for (const QSpinBox *box : boxes) {
            const bool fits = s.value >= box->minimum() && s.value <= box->maximum();
            FUZZ_CHECK(DeviceMark::deviceText(box).isEmpty() == fits);
            FUZZ_CHECK(!fits || box->value() == s.value);
        }
    }
    const Shown combos[] = {
        {"Parity", m.parity()}, {"Stop bit", m.stopBit()}, {"Reset Delay", m.resetDelay()},
    };
    for (const Shown &s : combos) {
        const auto lists = app.window->findChildren<QComboBox *>(QString::fromLatin1(s.name));
        FUZZ_CHECK(!lists.isEmpty());
        for (const QComboBox *list : lists) {
            const bool fits = s.value < list->count();
            FUZZ_CHECK(DeviceMark::deviceText(list).isEmpty() == fits);
            FUZZ_CHECK(!fits || list->currentIndex() == s.value);
        }
    }
    const auto *wdt = app.window->findChild<QCheckBox *>(QStringLiteral("WDT EN"));
    FUZZ_CHECK(wdt && wdt->isChecked() == (m.wdtEnable() != 0));

    for (const char *name : {"READ", "WRITE"}) {
        const auto *button = app.window->findChild<QPushButton *>(QString::fromLatin1(name));
        FUZZ_CHECK(button && !button->isEnabled());
    }
    FUZZ_CHECK(!app.exchange->isOpen() && !app.exchange->isSequenceRunning());
    FUZZ_CHECK(app.exchange->countParsers() == 0);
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
