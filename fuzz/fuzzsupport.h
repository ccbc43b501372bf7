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
#include "model/derivedfigures.h"
#include "model/radioblocks.h"
#include "model/rangefile.h"
#include "model/paramtables.h"
#include "widgets/devicemark.h"
#include "widgets/w_chanel.h"
#include "widgets/w_pb.h"
#include "widgets/w_power.h"
#include "widgets/w_progress.h"

#include <QApplication>
#include <QByteArray>
#include <QCheckBox>
#include <QComboBox>
#include <QDial>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QHash>
#include <QGroupBox>
#include <QLabel>
#include <QLoggingCategory>
#include <QProgressBar>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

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
// A fixed run names it in DIZ_FUZZ_WORK_DIR: a random name would take the
// targets' path handling a different way each run.
inline QString workDir()
{
    static const QString fixed = qEnvironmentVariable("DIZ_FUZZ_WORK_DIR");
    if (!fixed.isEmpty())
        return fixed;
    static QTemporaryDir dir;
    return dir.path();
}

// Creates the application once, offscreen and with the diagnostics off. With
// widgets it also moves into the scratch directory, which the window writes
// to: pass the fuzzer absolute paths.
inline void initQt(int *argc, char ***argv, bool widgets)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Every look at the range file's modification time converts it to local
    // time; with the zone named, the C library stops re-reading its zone file
    // for each (a fifth of a range-file input's time).
    qputenv("TZ", "UTC");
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
    App(const AppObjects &objects) : model(objects.model), exchange(objects.exchange), window(objects.window) {}

    ConfigModel *model;
    Exchange *exchange;
    MainWindow *window;
    QString fileName; // what the "file dialog" answers
    int changes = 0;  // the model's change signals so far
    // The model every input starts from: the start-up one, as DEFAULT leaves it.
    QByteArray startImage;

    static App &instance()
    {
        static App *app = [] {
            auto *a = new App(createAppObjects());
            a->window->setFileNamePrompt([a](QWidget *, bool) { return a->fileName; });
            QObject::connect(a->model, &ConfigModel::changed, [a] { ++a->changes; });
            // Fonts and styles load on first use and stay cached; let that happen
            // before the first input, where it would look like a leak.
            QCoreApplication::processEvents();
            // Nobody looks at a fuzz run: hidden, the window paints nothing
            // (a repaint would be most of an input's time, all of it Qt's).
            a->window->hide();
            a->command("DEFAULT");
            a->startImage = a->model->image();
            a->reset(true);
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
    QString statusText() const
    {
        if (!status)
            status = window->findChild<QLabel *>(QStringLiteral("status"));
        FUZZ_CHECK(status);
        return status->text();
    }
    mutable QPointer<QLabel> status;

    // Opening a file that is not there is refused, changes nothing and
    // refreshes every panel (a command ends in a refresh): the model must come
    // out of it as it went in, without a single change signal (not even one
    // undone later), and the status bar says the file was refused.
    void refreshUnchanged()
    {
        const QByteArray before = model->image();
        const int changesBefore = changes;
        openSettings(workDir() + QStringLiteral("/no-such-file.diz"));
        FUZZ_CHECK(model->image() == before);
        FUZZ_CHECK(changes == changesBefore);
        const QString said = statusText();
        FUZZ_CHECK(said.startsWith(QStringLiteral("Not a settings file: ")));
        FUZZ_CHECK(said.endsWith(QStringLiteral("nothing changed")));
    }

    void reset(bool always = false);
    // The one instance, back at the start model. `always`: also when the
    // model is there already, for inputs that change what the panels derive
    // their ranges from (the range file).
    static App &fresh(bool always = false)
    {
        App &app = instance();
        app.reset(always);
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

// Back to the start model, so every input starts alike. Each input ends with
// a refresh of every panel, so the panels show the model the input left; the
// blocks that differ from the start model come back as a READ would bring
// them, and only what shows them is refreshed: the settings block refreshes
// every panel and takes the frame range of its serial speed, the radio and
// frequency blocks refresh the radio panel, and the transmit and receive
// blocks, which no panel shows, refresh nothing. One that left the model as
// it found it leaves nothing to do.
inline void App::reset(bool always)
{
    // No event loop runs between inputs: what the last one left to delete
    // later goes now, or memory only grows.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QByteArray left = model->image();
    if (!always && left == startImage)
        return;
    const auto differs = [&](int offset, int size) {
        return left.mid(offset, size) != startImage.mid(offset, size);
    };
    FUZZ_CHECK(model->setImage(startImage));
    const int changesBefore = changes;
    if (always || differs(ConfigModel::SettingsOffset, ConfigModel::SettingsSize)) {
        window->slSetSettings(TypeParser::ReadSettings, {startImage.mid(ConfigModel::SettingsOffset, ConfigModel::SettingsSize)});
    } else if (differs(ConfigModel::RadioSetupOffset, RadioSetupSize)) {
        window->slSetSettings(TypeParser::ReadRadioSetup, {startImage.mid(ConfigModel::RadioSetupOffset, RadioSetupSize)});
    } else if (differs(ConfigModel::FsOffset, FsSize)) {
        window->slSetSettings(TypeParser::ReadFs, {startImage.mid(ConfigModel::FsOffset, FsSize)});
    }
    FUZZ_CHECK(changes == changesBefore);
    FUZZ_CHECK(model->image() == startImage);
}

// The window's controls of a type and name. The panels keep their controls
// for good (only the channel buttons are rebuilt, and they are not looked up
// by name), so they are found once: searching six hundred widgets for each
// check would be most of an input's time.
template <typename T>
QList<T *> named(const App &app, const QString &name)
{
    static QHash<QString, QList<QPointer<T>>> found;
    auto at = found.find(name);
    bool stale = at == found.end();
    for (int i = 0; !stale && i < at->size(); ++i)
        stale = at->at(i).isNull();
    if (stale) {
        QList<QPointer<T>> controls;
        for (T *control : app.window->findChildren<T *>(name))
            controls << control;
        at = found.insert(name, controls);
    }
    QList<T *> controls;
    for (const QPointer<T> &control : std::as_const(*at))
        controls << control.data();
    return controls;
}

// What the panels show of a value: the spin boxes, lists, sliders, dials,
// check boxes and button groups of that name. A control shows it, or is
// marked exactly when it cannot hold it.
template <typename Box>
void checkBoxes(const App &app, const char *name, double value)
{
    const auto boxes = named<Box>(app, QString::fromLatin1(name));
    FUZZ_CHECK(!boxes.isEmpty());
    for (const Box *box : boxes) {
        const bool fits = std::isfinite(value) && value >= box->minimum() && value <= box->maximum();
        FUZZ_CHECK(DeviceMark::deviceText(box).isEmpty() == fits);
        FUZZ_CHECK(!fits || box->value() == value || std::fabs(box->value() - value) < 1e-9);
    }
}

// A group of value buttons: the one standing for `value` is on and no other,
// or none is on and the group is marked.
inline void checkButtonGroup(const QGroupBox *group, int value)
{
    FUZZ_CHECK(group);
    bool held = false;
    for (const W_Rb *rb : group->findChildren<W_Rb *>()) {
        FUZZ_CHECK(rb->isChecked() == (rb->value() == value));
        held = held || rb->value() == value;
    }
    FUZZ_CHECK(DeviceMark::deviceText(group).isEmpty() == held);
}

inline const QGroupBox *groupTitled(const App &app, const QString &title)
{
    // The serial-rate group carries its name as object name and, in English, as title.
    for (const QGroupBox *group : named<QGroupBox>(app, QString()))
        if (group->objectName() == title || (group->objectName().isEmpty() && group->title() == title))
            return group;
    return nullptr;
}

inline void checkList(const App &app, const char *name, int index)
{
    const auto lists = named<QComboBox>(app, QString::fromLatin1(name));
    FUZZ_CHECK(!lists.isEmpty());
    for (const QComboBox *list : lists) {
        const bool fits = index >= 0 && index < list->count();
        FUZZ_CHECK(DeviceMark::deviceText(list).isEmpty() == fits);
        FUZZ_CHECK(list->currentIndex() == (fits ? index : -1));
    }
}

// Every control of the configuration shows the model's value, or, exactly
// when it cannot hold it, is marked instead; the derived figures, the
// identification code and the "Distance %" gauge agree with the model; and
// the port is closed, so nothing may have enabled READ or WRITE or queued a
// request. `afterEdit`: the window has just taken an edit or command, after
// which the modulation-index boxes keep the index they held.
inline void checkShowsModel(const App &app, bool afterEdit = false)
{
    // The figures expected follow the range file as the window's last action took it.
    const RangeSettings &range = app.window->rangeSettings();
    const ConfigModel &m = *app.model;
    const ParamTables *tables = ParamTables::instance();
    const int rate = RadioCalc::rateOfWord(m.rateWord());
    const int deviationHz = m.deviationSteps() * RadioCalc::DeviationStepHz;

    checkBoxes<QSpinBox>(app, "Serial Timeout", m.serialTimeout());
    checkBoxes<QSpinBox>(app, "Frame size", m.frameSize());
    checkBoxes<QSpinBox>(app, "Test address", m.testAddress());
    checkBoxes<QSpinBox>(app, "Delay Tx-Rx", m.delayTxRx());
    checkBoxes<QSpinBox>(app, "Preamp bytes", m.preambleBytes());
    checkBoxes<QSpinBox>(app, "Synchro Bits", m.syncBits());
    checkBoxes<QSpinBox>(app, "Deviation", deviationHz);
    checkBoxes<QSpinBox>(app, "Radio AVG Rate", rate);
    checkBoxes<QSpinBox>(app, "Signal band", RadioCalc::signalBand(deviationHz, rate));
    checkBoxes<QSlider>(app, "Radio Delay", m.frameSize());
    // The modulation index as the boxes show it, at one decimal; after an
    // edit, an unmarked box may instead keep the index it held, whose
    // deviation at this rate the model holds (the 250 Hz deviation steps
    // make the two differ at low rates).
    const double index = rate > 0 ? 2.0 * deviationHz / rate : qInf();
    const double shownIndex = std::isfinite(index) ? QString::number(index, 'f', 1).toDouble() : index;
    const auto keptIndex = [&](const QDoubleSpinBox *box) {
        return afterEdit && DeviceMark::deviceText(box).isEmpty() && rate > 0
               && m.deviationSteps() == RadioCalc::deviationSteps(quint64(rate), box->value());
    };
    const auto indexBoxes = named<QDoubleSpinBox>(app, QStringLiteral("Modulation Index"));
    const bool indexKept = !indexBoxes.isEmpty() && std::all_of(indexBoxes.begin(), indexBoxes.end(), keptIndex);
    if (!indexKept)
        checkBoxes<QDoubleSpinBox>(app, "Modulation Index", shownIndex);
    // The identification code carries the index the boxes show.
    const double codeIndex = indexKept ? indexBoxes.first()->value() : index;

    checkList(app, "Parity", m.parity());
    checkList(app, "Stop bit", m.stopBit());
    checkList(app, "Reset Delay", m.resetDelay());
    const int speedIndex = m.speed() <= quint32(std::numeric_limits<int>::max())
                               ? tables->indexOfSpeed(int(m.speed()))
                               : -1;
    checkButtonGroup(groupTitled(app, QStringLiteral("Serial Data Rate")), speedIndex);
    checkList(app, "RX Filter",
              (m.rxBw() & 0xF0) == RadioCalc::RxBwBase ? RadioCalc::rxFilterIndex(m.rxBw()) : -1);

    const auto wdt = named<QCheckBox>(app, QStringLiteral("WDT EN"));
    FUZZ_CHECK(wdt.size() == 1 && wdt.first()->isChecked() == (m.wdtEnable() != 0));

    // The quality buttons stand for sync-word lengths.
    checkButtonGroup(named<QGroupBox>(app, QStringLiteral("Quality")).value(0), m.syncBits());

    const int powerIndex = tables->indexOfTxPower(m.txPower());
    const W_Power *power = named<W_Power>(app, QStringLiteral("Power")).value(0);
    FUZZ_CHECK(power);
    const QDial *dial = named<QDial>(app, QString()).value(0);
    FUZZ_CHECK(dial);
    FUZZ_CHECK(DeviceMark::deviceText(power).isEmpty() == (powerIndex >= 0));
    FUZZ_CHECK(powerIndex < 0 || dial->value() == powerIndex);

    // The channel: the button of the model's frequency is on, or none is and the row is marked.
    const int kHz = int(std::floor(m.fractFreq() / 65536.0 * 1000 + 0.5));
    const QString label = ParamTables::channelLabel((qint64(m.frequencyMHz()) * 1000 + kHz) / 1000.0);
    // The rows hold the plan the serial speed and frame size call for.
    const QStringList plan = DerivedFigures::of(app.window->rangeSettings(), m).channelLabels();
    const int channel = plan.indexOf(label);
    const W_Chanel *chanel = named<W_Chanel>(app, QString()).value(0);
    FUZZ_CHECK(chanel);
    const QList<W_Pb *> buttons = chanel->channelButtons();
    FUZZ_CHECK(buttons.size() == plan.size());
    for (int i = 0; i < buttons.size(); ++i) {
        FUZZ_CHECK(buttons.at(i)->isChecked() == (i == channel));
        FUZZ_CHECK(buttons.at(i)->fullText() == plan.at(i));
    }
    FUZZ_CHECK(DeviceMark::deviceText(chanel->channelGroup()).isEmpty() == (channel >= 0));

    // The identification code: serial-speed index, frame size, sync bits,
    // modulation index x 10 and channel, each as the byte the panel shows.
    const MainWindow::IdentCode &code = app.window->identificationCode();
    FUZZ_CHECK(code[0] == quint8(speedIndex));
    FUZZ_CHECK(code[1] == m.frameSize());
    FUZZ_CHECK(code[2] == quint8(m.syncBits()));
    FUZZ_CHECK(code[3] == quint8(std::isfinite(codeIndex) ? qBound(0.0, std::floor(codeIndex * 10 + 0.5), 255.0) : 255.0));
    FUZZ_CHECK(code[4] == quint8(channel));
    const QLabel *numset = named<QLabel>(app, QStringLiteral("NUMSET")).value(0);
    FUZZ_CHECK(numset);
    QStringList bytes;
    for (quint8 byte : code)
        bytes << QStringLiteral("%1").arg(uint(byte), 2, 10, QLatin1Char('0'));
    FUZZ_CHECK(numset->text() == bytes.join(QLatin1Char(' ')));

    // "Distance %" shows the estimate for the model's power and rate, held
    // to 0-100, where there is one (without one the bar stays as it was), on
    // the bar and in the readout beside it.
    int percent = 0;
    if (RadioCalc::distancePercent(range, powerIndex, rate, &percent)) {
        const W_Progress *gauge = named<W_Progress>(app, QString()).value(0);
        FUZZ_CHECK(gauge);
        const QProgressBar *bar = gauge->findChild<QProgressBar *>();
        FUZZ_CHECK(bar);
        const int shown = qBound(DerivedFigures::DistanceLowest, percent, DerivedFigures::DistanceHighest);
        FUZZ_CHECK(bar->value() == shown);
        const QLabel *readout = gauge->findChild<QLabel *>(QStringLiteral("distanceReadout"));
        FUZZ_CHECK(readout && readout->text() == QStringLiteral("%1 %").arg(shown));
    }

    for (const char *name : {"READ", "WRITE"}) {
        const QPushButton *button = named<QPushButton>(app, QString::fromLatin1(name)).value(0);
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
