// The modem gets exactly what the user saw and meant: READ, a refresh or a
// settings file never change the configuration behind the user's back, and
// a sequence cannot be cut short or overtaken. Run against the modem
// simulator over a real pseudo-terminal, through the program's own wiring.

#include "control/mainwindow.h"
#include "link/exchange.h"
#include "model/configmodel.h"
#include "model/paramtables.h"
#include "support/appundertest.h"
#include "support/bytes.h"
#include "support/clicks.h"
#include "support/lookup.h"
#include "support/pty.h"
#include "support/testsettings.h"
#include "support/unusualimage.h"
#include "support/workdir.h"
#include "tools/modemsim/simsession.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLoggingCategory>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Timeout in milliseconds for each single wait in waitForSequence. The timer restarts after every
// recorded signal, so waiting for two sequences can take up to twice this long.
constexpr int SequenceMs = 15000;
// Number of random images added after the four fixed rows, so each image-driven test runs 204 rows
// in all.
constexpr int RandomImages = 200;
// A fixed seed gives the same random images on every run, so a failing "random N" row can be rerun
// and studied by its number.
constexpr quint32 RandomSeed = 20261213;

// Short aliases for where the radio setup and FS blocks start in the image. The mask and the Span
// tables below are built on them.
constexpr int SetupAt = ConfigModel::RadioSetupOffset;
constexpr int FsAt = ConfigModel::FsOffset;

// Bits of each image byte that READ takes over from the modem. WRITE sends
// every other bit from the window's own blocks.
QByteArray takenOverBits()
{
    // Every byte starts at zero, meaning it belongs to the window. The settings block, the first
    // SettingsSize bytes, is then taken over from the modem in full.
    QByteArray mask(ConfigModel::ImageSize, '\0');
    for (int i = 0; i < ConfigModel::SettingsSize; ++i)
        mask[i] = char(0xFF);
    // Each entry is an absolute image offset plus the bits of that byte that READ adopts. A
    // partial mask such as 0x3F leaves the top two bits to the window.
    const struct { int at; quint8 bits; } radio[] = {
        {SetupAt + RadioSetupField::Modulation, 0xF8},     // deviation, not the modulation type
        {SetupAt + RadioSetupField::Modulation + 1, 0xFF},
        {SetupAt + RadioSetupField::SymbolRate + 1, 0xFF}, // the 21-bit rate word
        {SetupAt + RadioSetupField::SymbolRate + 2, 0xFF},
        {SetupAt + RadioSetupField::SymbolRate + 3, 0x1F},
        {SetupAt + RadioSetupField::RxBw, 0xFF},
        {SetupAt + RadioSetupField::PreamConf, 0x3F},
        {SetupAt + RadioSetupField::FormatConf, 0x3F},
        {SetupAt + RadioSetupField::TxPower, 0xFF},
        {SetupAt + RadioSetupField::TxPower + 1, 0xFF},
        {FsAt + FsField::Frequency, 0xFF},
        {FsAt + FsField::Frequency + 1, 0xFF},
        {FsAt + FsField::FractFreq, 0xFF},
        {FsAt + FsField::FractFreq + 1, 0xFF},
    };
    // Plain assignment, not OR, so an entry replaces whatever the settings loop put at that
    // offset.
    for (const auto &field : radio)
        mask[field.at] = char(field.bits);
    return mask;
}

// What a modem holding `modem` holds after READ then WRITE from a window whose
// own blocks are `window`.
QByteArray afterReadWrite(const QByteArray &modem, const QByteArray &window)
{
    // Where a mask bit is 1 the modem's bit is kept, where it is 0 the window's bit is used. For
    // example, with mask 0xF8, modem 0xAB and window 0x05: (0xAB & 0xF8) = 0xA8, (0x05 & 0x07) =
    // 0x05, so the result is 0xAD.
    const QByteArray mask = takenOverBits();
    QByteArray expected(ConfigModel::ImageSize, '\0');
    // Both inputs must hold at least ImageSize bytes, because they are indexed up to
    // expected.size().
    for (int i = 0; i < expected.size(); ++i)
        expected[i] = char((modem[i] & mask[i]) | (window[i] & ~mask[i]));
    return expected;
}

// Random bytes everywhere but the radio blocks' command numbers, which a
// settings file must carry.
QByteArray randomImage(QRandomGenerator &random)
{
    // Each byte is drawn uniformly from 0 to 255 by the seeded generator, so the contents depend
    // only on how many images were drawn before.
    QByteArray image(ConfigModel::ImageSize, '\0');
    for (int i = 0; i < image.size(); ++i)
        image[i] = char(random.bounded(256));
    const QByteArray start = ConfigModel::startupImage();
    // Only the first two bytes of each of the four blocks are restored from the start-up image;
    // everything after them stays random. A two-byte replacement keeps the image at ImageSize.
    for (int offset : {SetupAt, FsAt, int(ConfigModel::PropTxOffset), int(ConfigModel::PropRxOffset)})
        image.replace(offset, 2, start.mid(offset, 2));
    return image;
}

// Builds the rows shared by both image tests. The generator is created here, so every call of a
// _data function yields the same random images in the same order.
void addImageRows()
{
    QTest::addColumn<QByteArray>("image");
    QTest::newRow("start-up image") << ConfigModel::startupImage();
    QTest::newRow("simulator's own") << ModemSim::defaultImage();
    QTest::newRow("unusual values") << unusualImage();
    QTest::newRow("strange values") << strangeImage();
    QRandomGenerator random(RandomSeed);
    for (int i = 0; i < RandomImages; ++i)
        QTest::addRow("random %d", i) << randomImage(random);
}

// Returns the path only if the file opened and every byte was written; otherwise it returns an
// empty string. QFile closes and flushes the file when it goes out of scope, before the caller
// uses the path.
QString saveImage(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

// One simulated modem on a pseudo-terminal in this process, unpaced.
class Modem
{
public:
    // An empty configFile is how the tests ask for the simulator's own configuration. Callers must
    // check started, and report error, before using path() or image().
    explicit Modem(const QString &configFile)
    {
        SimOptions options;
        options.configFile = configFile;
        options.pace = false;
        session = std::make_unique<SimSession>(options);
        started = session->start(&error);
    }
    bool started = false;
    QString error;
    std::unique_ptr<SimSession> session;
    // Reads the simulated modem's memory at the time of the call, so a comparison after WRITE sees
    // exactly what the modem received.
    QByteArray image() const { return session->modem().image(); }
    QString path() const { return session->devicePath(); }
};

// Waits until the spy holds count signals in total, earlier ones included. For example, with count
// 2 and one signal already recorded, it waits for only one more. Returns false on the first wait
// that times out.
bool waitForSequence(QSignalSpy &finished, int count)
{
    while (finished.count() < count)
        if (!finished.wait(SequenceMs))
            return false;
    return true;
}

} // namespace

// QtTest runs the private slots in declaration order, and each _data function supplies the rows
// for the slot of the same name.
class TstInvariants : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void readThenWriteKeepsModem_data() { addImageRows(); }
    void readThenWriteKeepsModem();
    void openThenWriteSendsFile_data() { addImageRows(); }
    void openThenWriteSendsFile();
    void editsChangeOnlyWhatTheyDerive_data();
    void editsChangeOnlyWhatTheyDerive();
    void unshowableValuesAreMarked();

    void writeWaitsForASeenConfiguration();
    void testCannotCutWrite();
    void closingPortStopsTest();

private:
    // settingsDir holds the test settings and files holds the .diz images the tests write. Both
    // live as long as the test object, and fixed file names are overwritten by each row.
    QTemporaryDir settingsDir;
    QTemporaryDir files;
};

void TstInvariants::initTestCase()
{
    // settingsDir lives as long as the test object, so the path handed over here stays valid for
    // every test slot.
    useTestSettings(QStringLiteral("TstInvariants"), settingsDir.path());
    // Turns off debug output for categories matching diz.*; warnings and errors still appear.
    QLoggingCategory::setFilterRules(QStringLiteral("diz.*.debug=false"));
    registerTypeParser();
}

// The row's image becomes the modem's configuration. Connecting runs READ as the first sequence
// and pressing WRITE runs the second. The modem must then hold its own taken-over bits plus the
// window's bits everywhere else.
void TstInvariants::readThenWriteKeepsModem()
{
    QFETCH(QByteArray, image);
    TempWorkDir workDir;
    Modem modem(saveImage(files.filePath(QStringLiteral("modem.diz")), image));
    QVERIFY2(modem.started, qPrintable(modem.error));
    AppUnderTest app(modem.path());
    // Captured before connecting, so it holds the window's own blocks before READ has merged
    // anything into them.
    const QByteArray windowOwn = app.model();
    QSignalSpy finished(app.objects().exchange, &Exchange::sgSequenceFinished);

    QVERIFY(app.connectTo(modem.path()));
    QVERIFY(waitForSequence(finished, 1));
    // The first argument of sgSequenceFinished carries the Outcome, and complete() must hold for
    // the whole sequence.
    QVERIFY(qvariant_cast<Exchange::Outcome>(finished.last().at(0)).complete());
    QVERIFY(app.button(QStringLiteral("WRITE"))->isEnabled());
    app.press(QStringLiteral("WRITE"));
    QVERIFY(waitForSequence(finished, 2));
    QVERIFY(qvariant_cast<Exchange::Outcome>(finished.last().at(0)).complete());

    // Comparing hex strings with spaces makes a failure print a readable byte-by-byte difference.
    QCOMPARE(modem.image().toHex(' '), afterReadWrite(image, windowOwn).toHex(' '));
}

// Starts from the simulator's own configuration, loads the row's image from a file, writes it, and
// saves it again. The modem and the saved file must both match the opened file exactly.
void TstInvariants::openThenWriteSendsFile()
{
    QFETCH(QByteArray, image);
    TempWorkDir workDir;
    const QString opened = saveImage(files.filePath(QStringLiteral("opened.diz")), image);
    const QString saved = files.filePath(QStringLiteral("saved.diz"));
    Modem modem{QString()}; // the simulator's own configuration
    QVERIFY2(modem.started, qPrintable(modem.error));
    AppUnderTest app(modem.path());
    // Replaces the file dialog with fixed paths: saving gets saved.diz and opening gets
    // opened.diz, so no dialog blocks the test.
    app.window()->setFileNamePrompt([&](QWidget *, bool forSaving) { return forSaving ? saved : opened; });
    QSignalSpy finished(app.objects().exchange, &Exchange::sgSequenceFinished);
    QVERIFY(app.connectTo(modem.path()));
    // Open Settings is disabled while the connecting READ runs, so this wait must come before the
    // button is pressed.
    QVERIFY(waitForSequence(finished, 1));

    app.press(QStringLiteral("Open Settings"));
    QCOMPARE(app.model().toHex(' '), image.toHex(' '));
    app.press(QStringLiteral("WRITE"));
    QVERIFY(waitForSequence(finished, 2));
    QVERIFY(qvariant_cast<Exchange::Outcome>(finished.last().at(0)).complete());
    // Unlike after READ, no bits are masked here: every byte of a loaded file must reach the
    // modem.
    QCOMPARE(modem.image().toHex(' '), image.toHex(' '));

    app.press(QStringLiteral("Save Settings"));
    QFile file(saved);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll().toHex(' '), image.toHex(' '));
}

namespace {

// Byte ranges [from, to) of the image.
struct Span {
    // A half-open range, so Speed{0, 4} covers bytes 0 to 3.
    int from, to;
};
using Spans = QVector<Span>;

// Absolute offsets of settings fields. Bytes 4 to 7, 9 and 18 lie in no span, so any edit that
// changes them fails the check.
const Span Speed{0, 4}, TestAddress{8, 9}, SerialTimeout{10, 12}, DelayTxRx{12, 14}, Parity{14, 15},
    StopBit{15, 16}, Wdt{16, 17}, ResetDelay{17, 18}, FrameSize{19, 20};
// Radio spans are relative to their block starts: Modulation covers two bytes, SymbolRate and
// Frequency four each.
const Span Modulation{SetupAt + 14, SetupAt + 16}, SymbolRate{SetupAt + 16, SetupAt + 20},
    RxBw{SetupAt + 20, SetupAt + 21}, FormatConf{SetupAt + 22, SetupAt + 23}, TxPower{SetupAt + 26, SetupAt + 28},
    Frequency{FsAt + 14, FsAt + 18};
// What a radio-rate change derives: the rate word, the deviation, the filter
// and, for a frequency off the filter's channel plan, the nearest channel.
const Spans RateChain{SymbolRate, Modulation, RxBw, Frequency};

// Returns the space-separated offsets of bytes that differ but lie in no allowed span, for example
// "5 18". An empty string means only allowed bytes changed. `after` must be at least as long as
// `before`.
QString changedOutside(const QByteArray &before, const QByteArray &after, const Spans &allowed)
{
    QStringList changed;
    for (int i = 0; i < before.size(); ++i) {
        if (before[i] == after[i])
            continue;
        bool ok = false;
        for (const Span &span : allowed)
            ok = ok || (i >= span.from && i < span.to);
        if (!ok)
            changed << QString::number(i);
    }
    return changed.join(QLatin1Char(' '));
}

} // namespace

// Lets Spans travel through QTest::addColumn and QFETCH, which store row data as QVariant.
Q_DECLARE_METATYPE(Spans)

void TstInvariants::editsChangeOnlyWhatTheyDerive_data()
{
    // kind selects which slot is invoked and with which argument type.
    QTest::addColumn<QString>("kind"); // "int", "double" or "text"
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<Spans>("allowed");

    // Each row lists the bytes the edit may touch: the field's own span plus anything the edit
    // derives from it.
    auto row = [](const char *label, const char *kind, const char *name, QVariant value, Spans allowed) {
        QTest::newRow(label) << QString::fromLatin1(kind) << QString::fromLatin1(name) << value << allowed;
    };
    // Each value must differ from what the unusual image holds for that field; otherwise the check
    // that the image changed fails.
    row("parity", "int", "Parity", 2, {Parity});
    row("stop bit", "int", "Stop bit", 1, {StopBit});
    row("delay", "int", "Delay Tx-Rx", 37, {DelayTxRx});
    row("test address", "int", "Test address", 21, {TestAddress});
    row("serial timeout", "int", "Serial Timeout", 500, {SerialTimeout});
    row("watchdog", "int", "WDT EN", 2, {Wdt});
    row("reset delay", "int", "Reset Delay", 12, {ResetDelay});
    row("power", "int", "Power", 3, {TxPower});
    row("rx filter", "int", "RX Filter", 5, {RxBw});
    row("channel", "text", "Chanel", QStringLiteral("868.775 MHz"), {Frequency});
    row("modulation index", "double", "Modulation Index", 0.7, {Modulation, RxBw, Frequency});
    // QVector's + joins the spans, so frame size may also move the whole rate chain.
    row("frame size", "int", "Frame size", 30, Spans{FrameSize} + RateChain);
    row("radio rate", "int", "Radio Data Rate", 1, RateChain);
    // The frame of 100 bytes is beyond the slider's range for any speed: the slider moves into it.
    row("serial rate", "int", "Serial Data Rate", 2, Spans{Speed, SerialTimeout, FrameSize} + RateChain);
    row("quality", "int", "Quality", 24, Spans{FormatConf} + RateChain);
}

// Loads the unusual image through the window's own Open Settings handler, confirms the model
// matches it exactly, then applies a single edit by slot name. Some byte must change, and none
// outside the row's spans.
void TstInvariants::editsChangeOnlyWhatTheyDerive()
{
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(QVariant, value);
    QFETCH(Spans, allowed);

    TempWorkDir workDir;
    ConfigModel model;
    MainWindow window(&model);
    // The prompt rewrites u.diz on every call and ignores whether it is asked for saving.
    window.setFileNamePrompt([&](QWidget *, bool) { return saveImage(files.filePath(QStringLiteral("u.diz")), unusualImage()); });
    // invokeMethod returns false if no slot matches the name and argument types, so a renamed slot
    // fails here rather than passing silently.
    QVERIFY(QMetaObject::invokeMethod(&window, "slValueChange", Q_ARG(QString, QStringLiteral("Open Settings")),
                                      Q_ARG(int, 0)));
    const QByteArray before = model.image();
    QCOMPARE(before, unusualImage());

    if (kind == QLatin1String("int"))
        QVERIFY(QMetaObject::invokeMethod(&window, "slValueChange", Q_ARG(QString, name), Q_ARG(int, value.toInt())));
    else if (kind == QLatin1String("double"))
        QVERIFY(QMetaObject::invokeMethod(&window, "slValueChange", Q_ARG(QString, name),
                                          Q_ARG(double, value.toDouble())));
    else
        QVERIFY(QMetaObject::invokeMethod(&window, "slTextChange", Q_ARG(QString, name),
                                          Q_ARG(QString, value.toString())));

    QVERIFY(model.image() != before);
    QCOMPARE(changedOutside(before, model.image(), allowed), QString());
}

// Feeds the unusual image block by block, as READ replies would arrive. Controls that cannot show
// a value must clear themselves or read "device" instead of snapping to a neighbouring value,
// while the model keeps the exact bytes.
void TstInvariants::unshowableValuesAreMarked()
{
    TempWorkDir workDir;
    ConfigModel model;
    MainWindow window(&model);
    window.slSetSettings(TypeParser::ReadSettings, {unusualImage().left(ConfigModel::SettingsSize)});
    window.slSetSettings(TypeParser::ReadRadioSetup, {unusualImage().mid(SetupAt, RadioSetupSize)});
    window.slSetSettings(TypeParser::ReadFs, {unusualImage().mid(FsAt, FsSize)});
    // The model holds the bytes unchanged even though the widgets cannot show them, so display
    // limits never clamp the configuration.
    QCOMPARE(model.image(), unusualImage());

    // A list without the value selects nothing rather than a neighbour.
    QCOMPARE(window.findChild<QComboBox *>(QStringLiteral("Parity"))->currentIndex(), -1);
    QCOMPARE(window.findChild<QComboBox *>(QStringLiteral("Stop bit"))->currentIndex(), -1);
    QCOMPARE(window.findChild<QComboBox *>(QStringLiteral("Reset Delay"))->currentIndex(), -1);
    // A box without room for it says what the modem holds.
    QCOMPARE(window.findChild<QSpinBox *>(QStringLiteral("Frame size"))->text(), QStringLiteral("100"));
    QVERIFY(withText<QLabel>(&window, QStringLiteral("Delay: device")));
    QCOMPARE(window.findChild<QSpinBox *>(QStringLiteral("Delay Tx-Rx"))->text(), QStringLiteral("device"));
    QVERIFY(window.findChild<QSpinBox *>(QStringLiteral("Delay Tx-Rx"))->toolTip().contains(QStringLiteral("holds 300,")));
    // Several spin boxes share this object name, and every one of them must show "device".
    for (QSpinBox *box : window.findChildren<QSpinBox *>(QStringLiteral("Test address")))
        QCOMPARE(box->text(), QStringLiteral("device"));
    for (QSpinBox *box : window.findChildren<QSpinBox *>(QStringLiteral("Serial Timeout")))
        QCOMPARE(box->text(), QStringLiteral("device"));
    // The twins agree: 32 sync bits fit the hidden box, not the Quality row's.
    QStringList syncTexts;
    for (QSpinBox *box : window.findChildren<QSpinBox *>(QStringLiteral("Synchro Bits")))
        syncTexts << box->text();
    syncTexts.sort();
    QCOMPARE(syncTexts, (QStringList{"32", "device"}));
    // The modulation index the modem holds (2 x 25 kHz / 24,660 bit/s) is beyond the boxes.
    for (QDoubleSpinBox *box : window.findChildren<QDoubleSpinBox *>(QStringLiteral("Modulation Index")))
        QVERIFY(box->text() == QStringLiteral("device") && box->toolTip().contains(QStringLiteral("holds 2.03,")));
    QVERIFY(withText<QLabel>(&window, QStringLiteral("Channel: device")));
    for (QPushButton *channel : window.findChild<QGroupBox *>(QStringLiteral("Chanel"))->findChildren<QPushButton *>())
        QVERIFY(!channel->isChecked());
    // The shown figures are the modem's.
    QCOMPARE(window.findChild<QSpinBox *>(QStringLiteral("Deviation"))->value(), 25000);
    QCOMPARE(window.findChild<QComboBox *>(QStringLiteral("RX Filter"))->currentIndex(), 4);
    QCOMPARE(window.findChild<QSpinBox *>(QStringLiteral("Preamp bytes"))->value(), 4);

    // The user's own choice takes the mark off and is what the model then holds.
    QVERIFY(QMetaObject::invokeMethod(&window, "slValueChange", Q_ARG(QString, QStringLiteral("Parity")), Q_ARG(int, 1)));
    QCOMPARE(int(model.parity()), 1);
    QCOMPARE(window.findChild<QComboBox *>(QStringLiteral("Parity"))->currentIndex(), 1);
    QVERIFY(!window.findChild<QComboBox *>(QStringLiteral("Parity"))->toolTip().contains(QStringLiteral("The modem holds")));
    // Stop bit was not touched, so the model still holds 3 even though its list shows no
    // selection. Editing one field leaves other unshowable values alone.
    QCOMPARE(int(model.stopBit()), 3);
}

// WRITE must stay disabled until the connected modem's configuration has been read, or until the
// user picks DEFAULT.
void TstInvariants::writeWaitsForASeenConfiguration()
{
    TempWorkDir workDir;
    Modem modemA{QString()};
    // A pseudo-terminal with no simulator behind it, so a READ sent to B never gets an answer.
    PtyPeer silentB;
    QVERIFY2(modemA.started, qPrintable(modemA.error));
    AppUnderTest app(modemA.path());
    QSignalSpy finished(app.objects().exchange, &Exchange::sgSequenceFinished);
    QSignalSpy writes(app.window(), &MainWindow::sgWrite);
    QAbstractButton *write = app.button(QStringLiteral("WRITE"));

    QVERIFY(app.connectTo(modemA.path()));
    // While the READ of connecting runs nothing can overtake it, by button or by name.
    QVERIFY(!write->isEnabled());
    QVERIFY(!app.button(QStringLiteral("READ"))->isEnabled());
    QVERIFY(!app.button(QStringLiteral("DEFAULT"))->isEnabled());
    QVERIFY(!app.button(QStringLiteral("Open Settings"))->isEnabled());
    QVERIFY(!app.testButton()->isEnabled());
    // Invoking the handler by name bypasses the disabled button; sgWrite staying at zero shows the
    // handler itself refuses.
    QVERIFY(QMetaObject::invokeMethod(app.window(), "slValueChange", Q_ARG(QString, QStringLiteral("WRITE")),
                                      Q_ARG(int, 0)));
    QCOMPARE(writes.count(), 0);
    QVERIFY(waitForSequence(finished, 1));
    QVERIFY(write->isEnabled());

    // Another modem that does not answer: what the panels show is A's, and B must not get it.
    app.press(QStringLiteral("pbOpen"));
    QVERIFY(!write->isEnabled());
    // Adds B's path to the port list; QTRY polls for up to 3000 ms while the combo box refreshes.
    qputenv("DIZ_EXTRA_PORTS", silentB.slavePath().toLocal8Bit());
    QTRY_VERIFY_WITH_TIMEOUT(app.control<QComboBox>(QStringLiteral("PortName"))->findText(silentB.slavePath()) >= 0,
                             3000);
    QVERIFY(app.connectTo(silentB.slavePath()));
    // The panels still show A's configuration, so WRITE stays disabled and its tool tip explains
    // why.
    QVERIFY(!write->isEnabled());
    QVERIFY(!write->toolTip().isEmpty());
    // DEFAULT is a configuration the user has seen; it may be written once the line is free.
    app.objects().exchange->clearParsers();
    QVERIFY(app.button(QStringLiteral("DEFAULT"))->isEnabled());
    app.press(QStringLiteral("DEFAULT"));
    QVERIFY(write->isEnabled());
}

void TstInvariants::testCannotCutWrite()
{
    TempWorkDir workDir;
    Modem modem{QString()};
    QVERIFY2(modem.started, qPrintable(modem.error));
    AppUnderTest app(modem.path());
    QSignalSpy finished(app.objects().exchange, &Exchange::sgSequenceFinished);
    QSignalSpy tests(app.window(), &MainWindow::sgStartTest);
    QVERIFY(app.connectTo(modem.path()));
    QVERIFY(waitForSequence(finished, 1));
    // The test polls address 3, and the same address is the single byte passed to startTest below.
    app.pollAddresses({3});

    app.press(QStringLiteral("WRITE"));
    QVERIFY(!app.testButton()->isEnabled());
    // Even a start that reaches the link is refused while the WRITE runs.
    QVERIFY(!app.objects().exchange->startTest(QByteArray(1, 3)));
    app.objects().exchange->stopTest();
    QCOMPARE(tests.count(), 0);
    QVERIFY(waitForSequence(finished, 2));
    QVERIFY(qvariant_cast<Exchange::Outcome>(finished.last().at(0)).complete());
    // Progress at 100 and the modem matching the whole model show that WRITE ran to its end
    // despite the test calls.
    QCOMPARE(app.progress()->value(), 100);
    QCOMPARE(modem.image().toHex(' '), app.model().toHex(' '));
    QVERIFY(app.testButton()->isEnabled());
}

// Starts a test, disconnects, and requires the test button to be reset. A fresh READ must then
// complete on reconnecting, so the stopped test leaves the link free.
void TstInvariants::closingPortStopsTest()
{
    TempWorkDir workDir;
    Modem modem{QString()};
    QVERIFY2(modem.started, qPrintable(modem.error));
    AppUnderTest app(modem.path());
    QSignalSpy finished(app.objects().exchange, &Exchange::sgSequenceFinished);
    QVERIFY(app.connectTo(modem.path()));
    QVERIFY(waitForSequence(finished, 1));
    app.pollAddresses({3});
    // A real mouse click, so the checkable test button toggles exactly as it would for a user.
    QTest::mouseClick(app.testButton(), Qt::LeftButton);
    QVERIFY(app.testButton()->isChecked());

    app.press(QStringLiteral("pbOpen")); // Disconnect
    QVERIFY(!app.testButton()->isChecked());
    QCOMPARE(app.testButton()->text(), QStringLiteral("TEST"));
    QVERIFY(!app.testButton()->isEnabled());

    QVERIFY(app.connectTo(modem.path()));
    QVERIFY(waitForSequence(finished, 2));
    QCOMPARE(app.progress()->value(), 100);
}

// QTEST_MAIN provides main() and the application object the widgets need. The moc include is
// required because a Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TstInvariants)
#include "tst_invariants.moc"
