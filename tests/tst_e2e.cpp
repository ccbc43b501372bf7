// The configurator against the modem simulator program, over a real
// pseudo-terminal, driven only through the window's controls.
#include "model/bytefields.h"
#include "model/configmodel.h"
#include "model/paramtables.h"
#include "model/radioblocks.h"
#include "control/mainwindow.h"
#include "model/radiocalc.h"
#include "link/exchange.h"
#include "support/appundertest.h"
#include "support/bytes.h"
#include "support/clicks.h"
#include "support/lookup.h"
#include "support/simprocess.h"
#include "support/testsettings.h"
#include "support/windowtitle.h"
#include "support/workdir.h"
#include "tools/modemsim/modemsim.h"
#include "widgets/w_pb.h"
#include "widgets/w_quality.h"
#include "widgets/w_test.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDial>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

// Offsets of the blocks in a settings image.
constexpr int RadioSetupAt = ConfigModel::SettingsSize;
constexpr int FsAt = RadioSetupAt + RadioSetupSize;

// A sequence against the unpaced simulator takes well under a second.
constexpr int QuickSequenceMs = 5000;
// Every lost send costs the 3000 ms resend interval; twenty of them at most.
constexpr int FaultySequenceMs = 60000;
constexpr int PollWindowMs = 1000;

// The bench modem: RS-485 at 9600 bit/s, even parity, 2 stop bits, Tx-Rx delay
// 1.2 ms, 20-byte frames, test address 9, reset delay 30 s, on 868.775 MHz at 10 dBm.
QByteArray makeBenchImage()
{
    QByteArray image = ModemSim::defaultImage();
    // Like the default image's, the block starts from a fresh model's: watchdog off.
    image.replace(0, ConfigModel::SettingsSize, settingsBlock(9600, 20, 1, 1, 12, 0, 3, 9, 300));
    auto *bytes = reinterpret_cast<quint8 *>(image.data());
    writeU16(bytes + RadioSetupAt, RadioSetupField::TxPower, 0x38D3); // 10 dBm
    writeU16(bytes + FsAt, FsField::Frequency, 868);
    writeU16(bytes + FsAt, FsField::FractFreq, 50790); // 0.775 MHz
    return image;
}

QByteArray benchImage()
{
    static const QByteArray image = makeBenchImage();
    return image;
}

const QStringList BenchIdentity = {"--firmware", "4.2.0", "--hardware", "DIZ-BENCH-7", "--rf-version",
                                   "CC1310/2.9"};

QString writeImage(const QTemporaryDir &dir, const QByteArray &image)
{
    const QString path = dir.filePath(QStringLiteral("bench.diz"));
    writeFile(path, image);
    return path;
}

const quint8 *radioSetupOf(const QByteArray &image)
{
    return reinterpret_cast<const quint8 *>(image.constData()) + RadioSetupAt;
}

// The channel an image's frequency block tunes to, as the channel buttons name it.
QString channelOf(const QByteArray &image)
{
    const auto *fs = reinterpret_cast<const quint8 *>(image.constData()) + FsAt;
    const int kHz = int(std::lround(readU16(fs, FsField::FractFreq) * 1000.0 / 65536));
    return QStringLiteral("%1.%2 MHz").arg(readU16(fs, FsField::Frequency)).arg(kHz, 3, 10, QLatin1Char('0'));
}

QWidget *visibleNamed(MainWindow *window, const QString &name)
{
    for (QWidget *w : window->findChildren<QWidget *>(name))
        if (w->isVisible())
            return w;
    return nullptr;
}

QAbstractButton *qualityButton(MainWindow *window, int syncBits)
{
    for (W_Rb *rb : window->findChild<W_Quality *>()->findChildren<W_Rb *>())
        if (rb->value() == syncBits)
            return rb;
    return nullptr;
}

W_Pb *channelButton(MainWindow *window, const QString &channel)
{
    for (W_Pb *pb : window->findChildren<W_Pb *>())
        if (pb->fullText() == channel)
            return pb;
    return nullptr;
}

int powerIndexOf(quint16 code)
{
    return ParamTables::instance()->indexOfTxPower(code);
}

// What the simulator's log says became of the requests of one kind.
struct Delivery
{
    int dropped = 0;
    int garbled = 0;
    int clean = 0;      // replies that arrived exactly as the modem sent them
    int undecided = 0;  // garbled inside the data only: the frame would still match
};

// A reply's fixed bytes: a block reply's command, length and "OK\r\n"; a text
// reply's key ("firmware=") and final CR. The rest is data the matcher takes as is.
bool frameIntact(const QByteArray &got, const QByteArray &sent)
{
    if (got.size() != sent.size())
        return false;
    const bool block = !sent.startsWith("firmware=") && !sent.startsWith("rf_version=");
    const int head = block ? 2 : sent.indexOf('=') + 1;
    const int tail = block ? 4 : 1;
    return got.left(head) == sent.left(head) && got.right(tail) == sent.right(tail);
}

QMap<QByteArray, Delivery> deliveries(const SimProcess &sim, const QMap<QByteArray, QByteArray> &replies)
{
    QMap<QByteArray, Delivery> result;
    QByteArray request;
    for (const SimProcess::LogEntry &e : sim.log()) {
        if (e.direction == ">>") {
            request = e.bytes;
        } else if (e.direction == "--" && e.note.endsWith(QLatin1String("dropped"))) {
            ++result[request].dropped;
        } else if (e.direction == "<<") {
            Delivery &d = result[request];
            if (!e.note.contains(QLatin1String("garbled"))) {
                ++d.clean;
            } else {
                ++d.garbled;
                if (replies.contains(request) && frameIntact(e.bytes, replies.value(request)))
                    ++d.undecided;
            }
        }
    }
    return result;
}

} // namespace

class TstE2e : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void connectShowsModem();
    void editAndWrite();
    void defaultThenWrite();
    void speedEditKeepsTheChannelOnThePlan();
    void editsWaitUntilTheWriteHasEnded();
    void settingsFileToSecondModem();
    void stabilityCheck();
    void dropsAndGarbledReplies();
    void hangUpDuringRead();

private:
    QTemporaryDir settingsDir;
    QTemporaryDir files;
};

void TstE2e::initTestCase()
{
    useTestSettings(QStringLiteral("TstE2e"), settingsDir.path());
    // The serial trace of whole sequences would bury a failure's own messages.
    QLoggingCategory::setFilterRules(QStringLiteral("diz.*.debug=false"));
    QVERIFY2(QFileInfo(SimProcess::program()).isExecutable(), qPrintable(SimProcess::program()));
    benchImage();
}

void TstE2e::connectShowsModem()
{
    TempWorkDir workDir;
    const QByteArray image = benchImage();
    SimProcess sim(BenchIdentity + QStringList{"--config", writeImage(files, image)}); // paced
    QVERIFY2(sim.isRunning(), qPrintable(sim.errorText()));
    AppUnderTest app(sim.devicePath());
    MainWindow *window = app.window();
    QVERIFY(!app.button("READ")->isEnabled());

    QElapsedTimer clock;
    clock.start();
    QVERIFY(app.connectTo(sim.devicePath()));
    QVERIFY(app.waitForSequence(QuickSequenceMs));
    qInfo("paced READ on connect: %lld ms", clock.elapsed());

    QCOMPARE(shownTitle(window),
             QStringLiteral("Diz Конфигуратор v.2.2.19   Hardware: DIZ-BENCH-7   Firmware: 4.2.0"));
    QCOMPARE(app.control<QLineEdit>("Radio module")->text(), QStringLiteral("CC1310"));
    QCOMPARE(app.control<QLineEdit>("FirmWare")->text(), QStringLiteral("2.9"));
    QVERIFY(withText<QRadioButton>(window, "9600 bps")->isChecked());
    QCOMPARE(app.control<QComboBox>("Parity")->currentText(), QStringLiteral("8-bit data, even parity"));
    QCOMPARE(app.control<QComboBox>("Stop bit")->currentText(), QStringLiteral("2"));
    QCOMPARE(app.control<QSpinBox>("Delay Tx-Rx")->value(), 12);
    QCOMPARE(app.control<QSpinBox>("Frame size")->value(), 20);
    QCOMPARE(app.control<QSlider>("Radio Delay")->value(), 20);
    QCOMPARE(qobject_cast<QSpinBox *>(visibleNamed(window, "Test address"))->value(), 9);
    QCOMPARE(qobject_cast<QSpinBox *>(visibleNamed(window, "Serial Timeout"))->value(), 300);
    QCOMPARE(app.control<QComboBox>("Reset Delay")->currentText(), QStringLiteral("30 sec"));
    QCOMPARE(window->findChild<QDial *>()->value(), powerIndexOf(0x38D3));
    QVERIFY(channelButton(window, "868.775 MHz")->isChecked());
    // Serial-speed index 3 (9600), frame size 20, then sync bits, modulation index x 10, channel.
    QVERIFY2(app.control<QLabel>("NUMSET")->text().startsWith("03 20 "),
             qPrintable(app.control<QLabel>("NUMSET")->text()));
    QVERIFY(app.button("READ")->isEnabled());
    // What was read is what the model holds for the modem's own settings.
    QCOMPARE(app.objects().model->settingsBlock().toHex(' '), image.left(ConfigModel::SettingsSize).toHex(' '));

    clock.restart();
    QVERIFY(app.runSequence("WRITE", QuickSequenceMs));
    qInfo("paced WRITE: %lld ms", clock.elapsed());
    QCOMPARE(sim.state().toHex(' '), app.model().toHex(' '));
}

void TstE2e::editAndWrite()
{
    TempWorkDir workDir;
    SimProcess sim({"--no-pace"});
    QVERIFY2(sim.isRunning(), qPrintable(sim.errorText()));
    AppUnderTest app(sim.devicePath());
    MainWindow *window = app.window();
    QVERIFY(app.connectTo(sim.devicePath()));
    QVERIFY(app.waitForSequence(QuickSequenceMs));

    // Each a different control kind; the radio rate follows from them.
    userClick(withText<QRadioButton>(window, "38400 bps"));
    QVERIFY(chooseItem(app.control<QComboBox>("Parity"), "8-bit data, odd parity"));
    QVERIFY(chooseItem(app.control<QComboBox>("Stop bit"), "2"));
    typeNumber(app.control<QSpinBox>("Delay Tx-Rx"), 37);
    typeNumber(visibleNamed(window, "Test address"), 21);
    QVERIFY(stepTo(app.control<QSlider>("Radio Delay"), 30));
    userClick(qualityButton(window, 24));
    QVERIFY(stepTo(window->findChild<QDial *>(), 9)); // 8 dBm
    const QList<W_Pb *> channels = window->findChildren<W_Pb *>();
    QVERIFY(channels.size() > 1);
    W_Pb *lastChannel = channels.last();
    const QString channel = lastChannel->fullText();
    QVERIFY(!lastChannel->isChecked());
    QTest::mouseClick(lastChannel, Qt::LeftButton);
    app.press("Freeze Protection");
    QVERIFY(app.control<QComboBox>("Reset Delay")->isVisible());
    QVERIFY(chooseItem(app.control<QComboBox>("Reset Delay"), "120 sec"));
    userClick(app.control<QCheckBox>("WDT EN"));
    const int avgRateShown = app.control<QSpinBox>("Radio AVG Rate")->value();

    QElapsedTimer clock;
    clock.start();
    QVERIFY(app.runSequence("WRITE", QuickSequenceMs));
    qInfo("unpaced WRITE: %lld ms", clock.elapsed());

    const QByteArray state = sim.state();
    QCOMPARE(state.toHex(' '), app.model().toHex(' '));
    ConfigModel written;
    QVERIFY(written.takeSettings(state.left(ConfigModel::SettingsSize)));
    QCOMPARE(written.speed(), 38400u);
    QCOMPARE(int(written.parity()), 2);
    QCOMPARE(int(written.stopBit()), 1);
    QCOMPARE(int(written.delayTxRx()), 37);
    QCOMPARE(int(written.testAddress()), 21);
    QCOMPARE(int(written.frameSize()), 30);
    QCOMPARE(int(written.resetDelay()), 12);
    QCOMPARE(int(written.wdtEnable()), 2); // the check box's "checked" state value
    QCOMPARE(int(written.serialTimeout()), 54); // the default for 38400 bit/s
    const quint8 *setup = radioSetupOf(state);
    QCOMPARE(readU16(setup, RadioSetupField::TxPower), ParamTables::instance()->txPower(9));
    QCOMPARE(setup[RadioSetupField::FormatConf] & 0x3F, 24);
    // No edit touched the preamble: the modem keeps its own.
    QCOMPARE(setup[RadioSetupField::PreamConf], radioSetupOf(benchImage())[RadioSetupField::PreamConf]);
    const quint32 rateWord = (readU32(setup, RadioSetupField::SymbolRate) >> 8) & 0x1FFFFF;
    // One step of the rate word is about 1.5 bit/s.
    QVERIFY(qAbs(RadioCalc::rateOfWord(rateWord) - avgRateShown) <= 1);
    QCOMPARE(channelOf(state), channel);

    // Reading back what was just written changes nothing.
    QVERIFY(app.runSequence("READ", QuickSequenceMs));
    QCOMPARE(app.model().toHex(' '), state.toHex(' '));
    QVERIFY(channelButton(window, channel)->isChecked());
    QCOMPARE(app.control<QComboBox>("Parity")->currentText(), QStringLiteral("8-bit data, odd parity"));
}

void TstE2e::defaultThenWrite()
{
    TempWorkDir workDir;
    SimProcess sim(QStringList{"--no-pace", "--config", writeImage(files, benchImage())});
    QVERIFY2(sim.isRunning(), qPrintable(sim.errorText()));
    AppUnderTest app(sim.devicePath());
    QVERIFY(app.connectTo(sim.devicePath()));
    QVERIFY(app.waitForSequence(QuickSequenceMs));
    QCOMPARE(app.control<QComboBox>("Parity")->currentIndex(), 1);

    const int requestsBefore = sim.requestCount(QByteArray());
    app.press("DEFAULT");
    QTest::qWait(100);
    QCOMPARE(sim.requestCount(QByteArray()), requestsBefore); // DEFAULT stays in the window
    QCOMPARE(sim.state(), benchImage());

    QVERIFY(app.runSequence("WRITE", QuickSequenceMs));
    const QByteArray state = sim.state();
    QCOMPARE(state.toHex(' '), app.model().toHex(' '));
    ConfigModel written;
    QVERIFY(written.takeSettings(state.left(ConfigModel::SettingsSize)));
    QCOMPARE(written.speed(), 19200u);
    QCOMPARE(int(written.parity()), 0);
    QCOMPARE(int(written.stopBit()), 0);
    QCOMPARE(int(written.delayTxRx()), 0);
    QCOMPARE(int(written.testAddress()), 0);
    QCOMPARE(int(written.frameSize()), 16);
    QCOMPARE(int(written.wdtEnable()), 0);
    QCOMPARE(int(written.resetDelay()), 6);
    QCOMPARE(int(written.serialTimeout()), 107);
    const quint8 *setup = radioSetupOf(state);
    QCOMPARE(readU16(setup, RadioSetupField::TxPower), quint16(0xA73F)); // 14 dBm
    QCOMPARE(setup[RadioSetupField::FormatConf] & 0x3F, 22);
    QCOMPARE(setup[RadioSetupField::PreamConf] & 0x3F, 2);
    QCOMPARE(channelOf(state), QStringLiteral("868.750 MHz"));
    // The blocks the window never edits go out as a fresh program holds them.
    QCOMPARE(state.mid(FsAt + FsSize), ConfigModel::startupImage().mid(ConfigModel::PropTxOffset));
}

// At 9600 bit/s the plan has ten channels 50 kHz apart: DEFAULT's 868.750 MHz
// lies between two of them, and the speed edit takes the first, 868.725 MHz.
void TstE2e::speedEditKeepsTheChannelOnThePlan()
{
    TempWorkDir workDir;
    SimProcess sim({"--no-pace"});
    QVERIFY2(sim.isRunning(), qPrintable(sim.errorText()));
    AppUnderTest app(sim.devicePath());
    QVERIFY(app.connectTo(sim.devicePath()));
    QVERIFY(app.waitForSequence(QuickSequenceMs));

    app.press("DEFAULT");
    userClick(withText<QRadioButton>(app.window(), "9600 bps"));
    W_Pb *shown = channelButton(app.window(), QStringLiteral("868.725 MHz"));
    QVERIFY(shown && shown->isChecked());
    QVERIFY(app.runSequence("WRITE", QuickSequenceMs));
    QCOMPARE(app.statusText(), QStringLiteral("WRITE complete \u2014 verified"));
    QCOMPARE(channelOf(sim.state()), QStringLiteral("868.725 MHz"));
}

// A WRITE sends the configuration as it stood when pressed: meanwhile the
// parameters take no edit, so "verified" is said of what the panels show.
void TstE2e::editsWaitUntilTheWriteHasEnded()
{
    TempWorkDir workDir;
    SimProcess sim({"--latency", "150"}); // a slow modem: WRITE takes seconds
    QVERIFY2(sim.isRunning(), qPrintable(sim.errorText()));
    AppUnderTest app(sim.devicePath());
    MainWindow *window = app.window();
    QVERIFY(app.connectTo(sim.devicePath()));
    QVERIFY(app.waitForSequence(FaultySequenceMs));
    const QByteArray read = app.model();

    app.press("WRITE");
    QTRY_VERIFY(app.progress()->value() > 0);
    auto *slower = withText<QRadioButton>(window, "2400 bps");
    W_Pb *otherChannel = window->findChildren<W_Pb *>().last();
    QVERIFY(!slower->isEnabled() && !otherChannel->isEnabled());
    userClick(slower);
    QTest::mouseClick(otherChannel, Qt::LeftButton);
    // Whatever reaches a control anyway is refused and put back.
    auto *delay = app.control<QSpinBox>("Delay Tx-Rx");
    const int delayShown = delay->value();
    delay->setValue(delayShown + 7);
    QVERIFY(app.statusText().startsWith(QStringLiteral("Not changed")));
    QCOMPARE(delay->value(), delayShown);
    QCOMPARE(app.model().toHex(' '), read.toHex(' '));
    QVERIFY(!slower->isChecked());

    QVERIFY(app.waitForSequence(FaultySequenceMs));
    QCOMPARE(app.statusText(), QStringLiteral("WRITE complete \u2014 verified"));
    QCOMPARE(sim.state().toHex(' '), app.model().toHex(' '));
    QVERIFY(slower->isEnabled());
    userClick(slower);
    ConfigModel edited;
    QVERIFY(edited.setImage(app.model()));
    QCOMPARE(edited.speed(), 2400u);
}

void TstE2e::settingsFileToSecondModem()
{
    TempWorkDir workDir;
    const QString file = files.filePath(QStringLiteral("saved.diz"));
    SimProcess first(QStringList{"--no-pace", "--config", writeImage(files, benchImage())});
    SimProcess second({"--no-pace"});
    QVERIFY2(first.isRunning() && second.isRunning(), qPrintable(first.errorText() + second.errorText()));
    {
        AppUnderTest app(first.devicePath());
        app.window()->setFileNamePrompt([&](QWidget *, bool forSaving) { return forSaving ? file : QString(); });
        QVERIFY(app.connectTo(first.devicePath()));
        QVERIFY(app.waitForSequence(QuickSequenceMs));
        QVERIFY(chooseItem(app.control<QComboBox>("Parity"), "8-bit data, odd parity"));
        QVERIFY(app.runSequence("WRITE", QuickSequenceMs));
        app.press("Save Settings");
    }
    const std::optional<QByteArray> fileBytes = readFile(file);
    QVERIFY(fileBytes);
    QCOMPARE(fileBytes->toHex(' '), first.state().toHex(' '));

    AppUnderTest app(second.devicePath());
    app.window()->setFileNamePrompt([&](QWidget *, bool forSaving) { return forSaving ? QString() : file; });
    QVERIFY(app.connectTo(second.devicePath()));
    QVERIFY(app.waitForSequence(QuickSequenceMs));
    app.press("Open Settings");
    QCOMPARE(app.control<QComboBox>("Parity")->currentText(), QStringLiteral("8-bit data, odd parity"));
    QVERIFY(app.runSequence("WRITE", QuickSequenceMs));
    QCOMPARE(second.state().toHex(' '), first.state().toHex(' '));
}

void TstE2e::stabilityCheck()
{
    TempWorkDir workDir;
    SimProcess sim({"--no-pace", "--remotes", "3"}); // 7 never answers
    QVERIFY2(sim.isRunning(), qPrintable(sim.errorText()));
    AppUnderTest app(sim.devicePath());
    MainWindow *window = app.window();
    QVERIFY(app.connectTo(sim.devicePath()));
    QVERIFY(app.waitForSequence(QuickSequenceMs));

    auto *panel = window->findChild<W_Test *>();
    W_Adres *answering = panel->row(0);
    W_Adres *silent = panel->row(1);
    app.pollAddresses({3, 7});
    QCOMPARE(answering->adres(), 3);
    QCOMPARE(silent->adres(), 7);

    QSignalSpy sent(app.objects().exchange, &Exchange::sgRequest);
    QPushButton *start = app.testButton();
    QTest::mouseClick(start, Qt::LeftButton);
    QCOMPARE(start->text(), QStringLiteral("STOP"));
    // One window for 3, one for 7: the second ends red, while 3 is polled again.
    QVERIFY(QTest::qWaitFor([&] { return silent->colors().at(0) == Qt::red; }, 4 * PollWindowMs));
    QCOMPARE(app.progress()->value(), 0);
    auto finished = [](const W_Adres *row) {
        QVector<Qt::GlobalColor> done;
        for (Qt::GlobalColor c : row->colors())
            if (c != Qt::gray && c != Qt::yellow)
                done << c;
        return done;
    };
    QCOMPARE(finished(answering), QVector<Qt::GlobalColor>{Qt::green});
    QCOMPARE(finished(silent), QVector<Qt::GlobalColor>{Qt::red});

    QTest::mouseClick(start, Qt::LeftButton);
    QCOMPARE(start->text(), QStringLiteral("TEST"));
    const int polls = sent.count();
    QVERIFY(polls >= 3);
    QVERIFY(!sent.wait(PollWindowMs + 500));
    QCOMPARE(sim.requestCount("!01"), polls);
    QCOMPARE(app.progress()->value(), 0);
    QCOMPARE(finished(answering), QVector<Qt::GlobalColor>{Qt::green});
}

void TstE2e::dropsAndGarbledReplies()
{
    TempWorkDir workDir;
    const QByteArray image = benchImage();
    // With this seed some requests are dropped and some replies garbled, so
    // that a block does not come back the same twice.
    SimProcess sim(BenchIdentity
                   + QStringList{"--no-pace", "--config", writeImage(files, image), "--drop-every", "4",
                                 "--garble", "0.02", "--seed", "3"});
    QVERIFY2(sim.isRunning(), qPrintable(sim.errorText()));
    AppUnderTest app(sim.devicePath());
    MainWindow *window = app.window();
    const QByteArray modelBefore = app.model();
    QVERIFY(app.connectTo(sim.devicePath()));
    QVERIFY(app.waitForSequenceEnd(FaultySequenceMs));

    ModemSim modem;
    modem.setImage(image);
    modem.setFirmware("4.2.0");
    modem.setHardware("DIZ-BENCH-7");
    modem.setRfVersion("CC1310/2.9");
    const QByteArray readSettings = hex("10 01 01"), readSetup = hex("30 01 01"), readFs = hex("31 01 01");
    const QByteArray readFirmware = hex("11 01 01"), readRfVersion = hex("35 01 01");
    QMap<QByteArray, QByteArray> replies;
    for (const QByteArray &r : {readSettings, readSetup, readFs, readFirmware, readRfVersion})
        replies.insert(r, modem.answer(r).reply);
    const QMap<QByteArray, Delivery> log = deliveries(sim, replies);

    int dropped = 0, garbled = 0;
    for (const Delivery &d : log) {
        dropped += d.dropped;
        garbled += d.garbled;
    }
    // A kind is taken once two replies agree: two clean ones (a garbled one
    // never equals another). A reply garbled inside its data still completes
    // the frame: a kind that came back that way or clean once, but never
    // clean twice, could not be read consistently, and nothing of the READ
    // is taken over.
    auto settled = [&](const QByteArray &request) { return log.value(request).clean >= 2; };
    auto cameBack = [&](const QByteArray &request) {
        return log.value(request).clean + log.value(request).undecided > 0;
    };
    QStringList inconsistent;
    const QList<QPair<QByteArray, QString>> kinds = {{readRfVersion, "radio module text"},
                                                     {readFirmware, "firmware text"},
                                                     {readSettings, "device settings block"},
                                                     {readSetup, "radio setup block"},
                                                     {readFs, "frequency block"}};
    for (const auto &kind : kinds) {
        if (cameBack(kind.first) && !settled(kind.first))
            inconsistent << kind.second;
    }
    QVERIFY2(dropped > 0 && garbled > 0,
             qPrintable(QStringLiteral("the seed no longer gives the faults: %1 dropped, %2 garbled")
                            .arg(dropped)
                            .arg(garbled)));
    qInfo("%d requests dropped, %d replies garbled; not read consistently: %s", dropped, garbled,
          qPrintable(inconsistent.join(QStringLiteral(", "))));

    if (!inconsistent.isEmpty()) {
        // Nothing was taken over, and the status names what could not be read.
        QCOMPARE(app.model().toHex(' '), modelBefore.toHex(' '));
        QCOMPARE(app.statusText(), QStringLiteral("READ: the %1 could not be read consistently; nothing was taken "
                                                  "over \u2014 press READ again")
                                       .arg(inconsistent.join(QStringLiteral(", "))));
        QVERIFY(!app.button("WRITE")->isEnabled());
        QCOMPARE(shownTitle(window), QStringLiteral("Diz Конфигуратор v.2.2.19"));
        QCOMPARE(app.control<QLineEdit>("Radio module")->text(), QString());
        return;
    }
    // A READ is taken over whole or not at all, and only what came back the same twice.
    const bool whole = settled(readSettings) && settled(readSetup) && settled(readFs);
    QCOMPARE(app.objects().model->settingsBlock(),
             (whole ? image : modelBefore).left(ConfigModel::SettingsSize));
    if (!whole)
        QCOMPARE(app.model().toHex(' '), modelBefore.toHex(' '));
    QCOMPARE(app.control<QComboBox>("Parity")->currentIndex(), whole ? 1 : 0);
    QCOMPARE(window->findChild<QDial *>()->value(), powerIndexOf(whole ? 0x38D3 : 0xA73F));
    QCOMPARE(channelOf(app.model()), channelOf(whole ? image : modelBefore));
    QCOMPARE(app.button("WRITE")->isEnabled(), whole);
    QCOMPARE(shownTitle(window),
             settled(readFirmware)
                 ? QStringLiteral("Diz Конфигуратор v.2.2.19   Hardware: DIZ-BENCH-7   Firmware: 4.2.0")
                 : QStringLiteral("Diz Конфигуратор v.2.2.19"));
    QCOMPARE(app.control<QLineEdit>("Radio module")->text(),
             settled(readRfVersion) ? QStringLiteral("CC1310") : QString());
}

void TstE2e::hangUpDuringRead()
{
    TempWorkDir workDir;
    SimProcess sim({"--no-pace", "--hangup-after", "4"});
    QVERIFY2(sim.isRunning(), qPrintable(sim.errorText()));
    AppUnderTest app(sim.devicePath());
    const QByteArray before = app.model();
    QVERIFY(app.connectTo(sim.devicePath()));
    QVERIFY(QTest::qWaitFor([&] { return app.button("pbOpen")->text() == QLatin1String("Connect"); },
                            QuickSequenceMs));
    QVERIFY(!app.button("READ")->isEnabled());
    QVERIFY(!app.button("WRITE")->isEnabled());
    QVERIFY(app.control<QComboBox>("PortName")->isEnabled());
    QVERIFY(app.progress()->value() < 100);
    QCOMPARE(sim.requestCount(QByteArray()), 4);
    // The settings block had arrived, but a READ cut short is not taken over.
    QCOMPARE(app.model().toHex(' '), before.toHex(' '));
    QVERIFY2(app.statusText().contains(QStringLiteral("went away")), qPrintable(app.statusText()));
}

QTEST_MAIN(TstE2e)
#include "tst_e2e.moc"
