#include "model/configmodel.h"
#include "model/radioblocks.h"
#include "link/exchange.h"
#include "link/writereadback.h"
#include "support/bytes.h"
#include "support/fakemodem.h"
#include "support/pty.h"
#include "support/storingmodem.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <memory>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

// Tests that wait through timeouts shrink the protocol's intervals (3000 ms
// per ordinary send, 1000 ms per poll window); the others keep them.
constexpr int OrdinaryInterval = 3000;

// A radio block begins with its command number; the rest counts up from `first`.
QByteArray block(int size, char first, const char *command = "")
{
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char(first + i);
    const QByteArray number = hex(command);
    return b.replace(0, number.size(), number);
}

// The modem's configuration as the READ test serves it; each block holds 0x4F.
const QByteArray Settings = block(24, 0x40);
const QByteArray RadioSetup = block(40, 0x30, "07 38");
const QByteArray Fs = block(24, 0x45, "03 08");
const QByteArray PropTx = block(24, 0x4A, "01 38");
const QByteArray PropRx = block(36, 0x2A, "02 38");

void answerRead(FakeModem &modem)
{
    modem.answer(hex("00 01"), "OK\r");
    modem.answer(hex("00 00"), "OK\r");
    modem.answer(hex("35 01 01"), "rf_version=DIZ-50868-485\r\n");
    QByteArrayList firmware; // byte by byte
    for (char c : QByteArray("firmware=1.2,345\r"))
        firmware.append(QByteArray(1, c));
    modem.answer(hex("11 01 01"), firmware);
    modem.answer(hex("10 01 01"), hex("10 1F") + Settings + "OK\r\n");
    const QByteArray setup = hex("30 2F") + RadioSetup + "OK\r\n";
    modem.answer(hex("30 01 01"), QByteArrayList{setup.left(1), setup.mid(1, 20), setup.mid(21)});
    modem.answer(hex("31 01 01"), hex("31 1F") + Fs + "OK\r\n");
    modem.answer(hex("32 01 01"), hex("32 1F") + PropTx + "OK\r\n");
    modem.answer(hex("33 01 01"), hex("33 2B") + PropRx + "OK\r\n");
}

QList<int> progressValues(const QSignalSpy &spy)
{
    QList<int> values;
    for (const QList<QVariant> &args : spy)
        values.append(args.at(0).toInt());
    return values;
}

bool lastProgressIs(const QSignalSpy &spy, int percent)
{
    return !spy.isEmpty() && spy.last().at(0).toInt() == percent;
}

// What the modem on the line does other than store and report its blocks.
using ModemHabit = std::function<void(StoringModem &)>;

// Resends 10 times sooner than on a real line: a request left unanswered costs 600 ms.
constexpr double QuickScale = 0.1;
constexpr int QuickSequenceMs = 10000;

// How a sequence ended, as far as what it delivers goes.
enum class Ending { Complete, Incomplete, Inconsistent, Silent, Cut };

Ending endingOf(const Exchange::Outcome &outcome)
{
    if (outcome.silent)
        return Ending::Silent;
    if (outcome.cut)
        return Ending::Cut;
    if (!outcome.inconsistent.isEmpty())
        return Ending::Inconsistent;
    return outcome.complete() ? Ending::Complete : Ending::Incomplete;
}

// The requests of READ up to its last of `kind`.
int readRequestsThrough(TypeParser kind)
{
    const QVector<SequenceStep> &steps = readSequence();
    for (int i = steps.size() - 1; i >= 0; --i)
        if (steps.at(i).kind == kind)
            return i + 1;
    return 0;
}

} // namespace

Q_DECLARE_METATYPE(ModemHabit)
Q_DECLARE_METATYPE(Ending)
Q_DECLARE_METATYPE(WriteReadBack::Verdict)

class TstExchange : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void readOnOpen();
    void requestLeavesAtOnce();
    void writeSendsCurrentBlocks();
    void silentModemResendsThenGivesUp();
    void givingUpLeavesConfigMode_data();
    void givingUpLeavesConfigMode();
    void stabilityCheckCyclesAddresses();
    void stabilityCheckWithUnusableList();
    void progressWithoutSequence_data();
    void progressWithoutSequence();
    void closingPortEmptiesQueue();
    void cancelStopsOnlyARead_data();
    void cancelStopsOnlyARead();
    void hangUpReportsPortClosed();
    void readOutcomeIsWholeOrNothing_data();
    void readOutcomeIsWholeOrNothing();
    void writeOutcomeSaysWhatTheModemHolds_data();
    void writeOutcomeSaysWhatTheModemHolds();

private:
    bool open();
    void openAfterRead();
    void openAndAwaitRead(StoringModem &storing, QSignalSpy &finished);

    std::unique_ptr<FakeModem> modem;
    std::unique_ptr<ConfigModel> data;
    std::unique_ptr<Exchange> exchange;
    std::unique_ptr<QSignalSpy> progress;
    std::unique_ptr<QSignalSpy> portState;
};

void TstExchange::init()
{
    modem = std::make_unique<FakeModem>();
    QVERIFY(modem->pty.isOpen());
    data = std::make_unique<ConfigModel>();
    exchange = std::make_unique<Exchange>(data.get());
    progress = std::make_unique<QSignalSpy>(exchange.get(), &Exchange::sgSetProgres);
    portState = std::make_unique<QSignalSpy>(exchange.get(), &Exchange::sgPortOpen);
}

void TstExchange::cleanup()
{
    progress.reset();
    portState.reset();
    exchange.reset();
    data.reset();
    modem.reset();
}

bool TstExchange::open()
{
    return exchange->portOpen(modem->pty.slavePath());
}

void TstExchange::openAfterRead()
{
    answerRead(*modem);
    QVERIFY(open());
    QTRY_VERIFY_WITH_TIMEOUT(lastProgressIs(*progress, 100), 3000);
    modem->pty.takeReceived();
    progress->clear();
}

void TstExchange::readOnOpen()
{
    answerRead(*modem);
    QSignalSpy settings(exchange.get(), &Exchange::sgGetSetting);
    // The next request is already on its way when a reply's values are delivered.
    QList<int> queuedAtDelivery;
    connect(exchange.get(), &Exchange::sgGetSetting, this,
            [&] { queuedAtDelivery << exchange->countParsers(); });

    QVERIFY(open());
    QCOMPARE(portState->count(), 1);
    QCOMPARE(portState->first().at(0).toBool(), true);
    QTRY_VERIFY_WITH_TIMEOUT(lastProgressIs(*progress, 100), 3000);

    QCOMPARE(modem->pty.received().toHex(' '), ReadRequests.toHex(' '));
    QList<int> expectedProgress;
    for (int done = 0; done <= 14; ++done)
        expectedProgress << done * 100 / 14;
    QCOMPARE(progressValues(*progress), expectedProgress);

    // What READ takes over is delivered once its second reply agrees.
    using T = TypeParser;
    const QList<QPair<T, QByteArrayList>> expected = {
        {T::ReadPropTx, {PropTx}},
        {T::ReadPropRx, {PropRx}},
        {T::ReadRfVersion, {"DIZ-50868-485"}},
        {T::ReadFirmware, {"1.2", "345"}},
        {T::ReadSettings, {Settings}},
        {T::ReadRadioSetup, {RadioSetup}},
        {T::ReadFs, {Fs}},
    };
    QCOMPARE(settings.count(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        QCOMPARE(settings.at(i).at(0).value<TypeParser>(), expected.at(i).first);
        QCOMPARE(settings.at(i).at(1).value<QByteArrayList>(), expected.at(i).second);
    }
    QCOMPARE(queuedAtDelivery, (QList<int>{7, 6, 5, 4, 3, 2, 1}));
    QCOMPARE(exchange->countParsers(), 0);
}

// A started request is on the line before the event loop runs again, so that
// nothing queued meanwhile (a repaint of the panels after a reply) holds it back.
// No event loop runs here; the modem's end is read directly.
void TstExchange::requestLeavesAtOnce()
{
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    QVERIFY(master >= 0);
    const auto closeMaster = qScopeGuard([master] { ::close(master); });
    QVERIFY(::grantpt(master) == 0 && ::unlockpt(master) == 0);

    QVERIFY(exchange->portOpen(QString::fromLocal8Bit(::ptsname(master))));
    pollfd line = {master, POLLIN, 0};
    QByteArray sent(64, '\0');
    const ssize_t n = ::poll(&line, 1, 500) == 1 ? ::read(master, sent.data(), size_t(sent.size())) : 0;
    sent.truncate(int(qMax<ssize_t>(n, 0)));
    QCOMPARE(sent.toHex(' '), hex("00 01").toHex(' ')); // enter configuration mode
    exchange.reset(); // closes the port before the line goes
}

void TstExchange::writeSendsCurrentBlocks()
{
    // Edits made before WRITE are what the modem must receive.
    QByteArray image = data->image();
    image[ConfigModel::FsOffset + FsField::Frequency] = 0x65;
    image[ConfigModel::RadioSetupOffset + RadioSetupField::TxPower] = 0x4F;
    image[ConfigModel::PropTxOffset + 15] = 0x30;
    image[ConfigModel::PropRxOffset + 20] = 0x40;
    QVERIFY(data->setImage(image));
    data->setSpeed(115200);

    const QByteArrayList writes = {
        hex("00 01"),
        hex("01 18") + data->settingsBlock(),
        hex("25 18") + data->settingsBlock(),
        hex("20 28") + data->radioSetupBlock(),
        hex("21 18") + data->fsBlock(),
        hex("22 18") + data->propTxBlock(),
        hex("23 24") + data->propRxBlock(),
        hex("24 01 01"),
        hex("00 00"),
        hex("04"),
    };
    for (const QByteArray &w : writes)
        modem->answer(w, "OK\r");
    openAfterRead(); // answers the read-back too

    QSignalSpy finished(exchange.get(), &Exchange::sgSequenceFinished);
    QVERIFY(exchange->writeSettings());
    QTRY_VERIFY_WITH_TIMEOUT(lastProgressIs(*progress, 100), 3000);
    // The blocks, then what the modem stored is read back before leaving
    // configuration mode. This modem keeps serving the READ's blocks: each
    // differs from what was sent, so it is read again, and the two agree.
    const QByteArray readBack = hex("10 01 01  10 01 01  30 01 01  30 01 01  31 01 01  31 01 01"
                                    "32 01 01  32 01 01  33 01 01  33 01 01");
    QCOMPARE(modem->pty.received().toHex(' '),
             (writes.mid(0, 8).join() + readBack + writes.mid(8).join()).toHex(' '));
    // The reads made again join the sequence as it goes; its progress never goes back.
    QList<int> expectedProgress = {0};
    for (int done = 1; done <= 8; ++done)
        expectedProgress << done * 100 / 15;
    for (int block = 0; block < 5; ++block) {
        const int total = 16 + block, done = 9 + 2 * block;
        expectedProgress << done * 100 / total << (done + 1) * 100 / total;
    }
    expectedProgress << 19 * 100 / 20 << 100;
    QCOMPARE(progressValues(*progress), expectedProgress);
    QCOMPARE(finished.count(), 1);
    QVERIFY(qvariant_cast<Exchange::Outcome>(finished.at(0).at(0)).complete());
}

void TstExchange::silentModemResendsThenGivesUp()
{
    const double scale = 0.1;
    exchange->setIntervalScale(scale);
    const int interval = int(OrdinaryInterval * scale);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(open());
    QVERIFY(modem->pty.waitForReceived(2, 1000));
    QCOMPARE(modem->pty.received(), hex("00 01"));

    QVERIFY(modem->pty.waitForReceived(4, 5 * interval));
    QVERIFY(clock.elapsed() >= interval * 9 / 10);
    QCOMPARE(modem->pty.received(), hex("00 01 00 01"));

    // Given up after the second interval: a modem that does not answer the
    // first request is not there, so nothing else of the READ is sent; only
    // the leave request, in case it did enter configuration mode.
    QSignalSpy finished(exchange.get(), &Exchange::sgSequenceFinished);
    QVERIFY(finished.wait(5 * interval));
    QVERIFY(clock.elapsed() >= 2 * interval * 9 / 10);
    const Exchange::Outcome outcome = qvariant_cast<Exchange::Outcome>(finished.at(0).at(0));
    QVERIFY(outcome.silent);
    QVERIFY(!outcome.complete());
    QCOMPARE(outcome.unanswered, QList<TypeParser>{TypeParser::ConfigMode});
    QCOMPARE(exchange->countParsers(), 0);
    QVERIFY(exchange->isOpen()); // the user may power the modem and READ again
    QVERIFY(!modem->pty.waitForReceived(7, 2 * interval));
    QCOMPARE(modem->pty.received().toHex(' '), hex("00 01 00 01 00 00").toHex(' '));
    QCOMPARE(progressValues(*progress), (QList<int>{0}));
}

// A modem that entered configuration mode but whose answers are lost: giving
// up leaves configuration mode with one request, neither resent nor counted.
void TstExchange::givingUpLeavesConfigMode_data()
{
    QTest::addColumn<bool>("write");
    QTest::newRow("READ") << false;
    QTest::newRow("WRITE") << true;
}

void TstExchange::givingUpLeavesConfigMode()
{
    QFETCH(bool, write);
    const double scale = 0.05;
    const int interval = int(OrdinaryInterval * scale);
    if (write) {
        openAfterRead();
        modem->clearAnswers(); // from here on nothing the modem says arrives
    }
    exchange->setIntervalScale(scale);
    QSignalSpy finished(exchange.get(), &Exchange::sgSequenceFinished);
    QVERIFY(write ? exchange->writeSettings() : open());

    QVERIFY(finished.wait(10 * interval));
    QVERIFY(modem->pty.waitForReceived(6, 1000));
    QVERIFY(!modem->pty.waitForReceived(7, 3 * interval)); // no resend follows
    QCOMPARE(modem->pty.received().toHex(' '), hex("00 01 00 01 00 00").toHex(' '));
    const Exchange::Outcome outcome = qvariant_cast<Exchange::Outcome>(finished.at(0).at(0));
    QVERIFY(outcome.silent);
    QCOMPARE(outcome.answered, 0);
    QCOMPARE(outcome.unanswered, QList<TypeParser>{TypeParser::ConfigMode});
    QCOMPARE(progressValues(*progress), (QList<int>{0}));
    QCOMPARE(exchange->countParsers(), 0);
    QVERIFY(!exchange->isSequenceRunning());
}

void TstExchange::stabilityCheckCyclesAddresses()
{
    modem->answer("XMwn\r", "OK\r");
    modem->answer("!01A", "TESTA");
    modem->answer(hex("21 30 31 C3 88"), hex("54 45 53 54 C3 88"));
    // 'B' stays silent; READ is left unanswered and must be dropped by the test.

    QStringList log;
    auto record = [&log](const char *what) {
        return [&log, what](uchar count, TypeParser kind, const QByteArray &request) {
            QCOMPARE(count, uchar(1));
            QCOMPARE(kind, TypeParser::TestPoll);
            log.append(QString::fromLatin1(what) + ' ' + QString::fromLatin1(request.toHex(' ')));
        };
    };
    connect(exchange.get(), &Exchange::sgRequest, this, record("request"));
    connect(exchange.get(), &Exchange::sgOk, this, record("ok"));
    connect(exchange.get(), &Exchange::sgTimeOut, this, record("timeout"));

    exchange->setIntervalScale(0.25); // 250 ms polling windows
    QVERIFY(open());
    exchange->clearParsers(); // the READ of connecting; the check waits for a free line
    QVERIFY(exchange->startTest(hex("41 42 C8")));
    QTRY_VERIFY_WITH_TIMEOUT(log.size() >= 7, 3000);
    exchange->clearParsers();

    const QStringList expected = {
        "request 21 30 31 41", "ok 21 30 31 41",
        "request 21 30 31 42", "timeout 21 30 31 42",
        "request 21 30 31 c3 88", "ok 21 30 31 c3 88",
        "request 21 30 31 41",
    };
    QCOMPARE(log, expected);
    QCOMPARE(modem->pty.received().toHex(' '),
             (hex("00 01") + "XMwn\r" + "!01A!01B" + hex("21 30 31 C3 88") + "!01A").toHex(' '));

    // Stopped: no further windows, no further sends.
    QSignalSpy requests(exchange.get(), &Exchange::sgRequest);
    QVERIFY(!requests.wait(300));
    QCOMPARE(exchange->countParsers(), 0);
}

void TstExchange::stabilityCheckWithUnusableList()
{
    modem->answer("XMwn\r", "OK\r");
    QSignalSpy requests(exchange.get(), &Exchange::sgRequest);
    QSignalSpy timeouts(exchange.get(), &Exchange::sgTimeOut);
    exchange->setIntervalScale(0.1);
    QVERIFY(open());
    exchange->clearParsers(); // the READ of connecting

    QVERIFY(exchange->startTest("ABC"));
    QTRY_VERIFY_WITH_TIMEOUT(timeouts.count() >= 2, 3000); // the index now points at 'C'

    // A shorter list than the kept index polls from its first address.
    exchange->startTest("P");
    QVERIFY(requests.wait(1000));
    QCOMPARE(requests.last().at(2).toByteArray(), QByteArray("!01P"));
    QTRY_VERIFY_WITH_TIMEOUT(modem->pty.received().endsWith("!01P"), 1000);

    // No addresses: nothing queued, nothing sent.
    exchange->startTest(QByteArray());
    QCOMPARE(exchange->countParsers(), 0);
    modem->pty.takeReceived();
    requests.clear();
    QVERIFY(!requests.wait(300));
    QCOMPARE(modem->pty.received(), QByteArray());
}

void TstExchange::progressWithoutSequence_data()
{
    QTest::addColumn<int>("sequence");
    QTest::addColumn<int>("addedAfter");
    QTest::newRow("no sequence started yet") << 0 << 1;
    QTest::newRow("queue longer than the sequence") << 2 << 3;
}

void TstExchange::progressWithoutSequence()
{
    QFETCH(int, sequence);
    QFETCH(int, addedAfter);

    // Port closed: the requests' bytes are lost, which does not matter here.
    if (sequence > 0) {
        for (int i = 0; i < sequence; ++i)
            exchange->addParser(TypeParser::ReadFs);
        exchange->start(true);
    }
    for (int i = 0; i < addedAfter; ++i)
        exchange->addParser(TypeParser::ReadFs);
    progress->clear();
    exchange->start(false);
    QCOMPARE(progressValues(*progress), QList<int>{0});
}

void TstExchange::closingPortEmptiesQueue()
{
    const double scale = 0.05;
    exchange->setIntervalScale(scale);
    QVERIFY(open());
    QCOMPARE(exchange->countParsers(), 14);

    QCOMPARE(open(), false); // a second call closes
    QCOMPARE(portState->count(), 2);
    QCOMPARE(portState->last().at(0).toBool(), false);
    QCOMPARE(exchange->countParsers(), 0);

    // Nothing left to time out: a leftover request would report progress when given up.
    progress->clear();
    QVERIFY(!progress->wait(int(2 * OrdinaryInterval * scale) + 200));
}

void TstExchange::cancelStopsOnlyARead_data()
{
    QTest::addColumn<bool>("byClosing"); // else cancelRead() with the port left open
    QTest::newRow("cancelled") << false;
    QTest::newRow("port closed") << true;
}

void TstExchange::cancelStopsOnlyARead()
{
    QFETCH(bool, byClosing);
    // A modem that enters configuration mode, then says nothing more.
    modem->answer(hex("00 01"), "OK\r");
    QSignalSpy finished(exchange.get(), &Exchange::sgSequenceFinished);
    QVERIFY(open());
    QVERIFY(modem->pty.waitForReceived(5, 3000)); // the enter request, then the next one

    if (byClosing)
        QVERIFY(!open());
    else
        QVERIFY(exchange->cancelRead());
    QCOMPARE(finished.count(), 1);
    const Exchange::Outcome outcome = qvariant_cast<Exchange::Outcome>(finished.at(0).at(0));
    QVERIFY(outcome.cut);
    QVERIFY(!outcome.portLost);
    QVERIFY(!outcome.read.hasConfiguration());
    QVERIFY(!exchange->isSequenceRunning());
    QCOMPARE(exchange->countParsers(), 0);
    // The modem is told to leave configuration mode before the port closes.
    QVERIFY(modem->pty.waitForReceived(7, 3000));
    QVERIFY2(modem->pty.received().endsWith(hex("00 00")), qPrintable(modem->pty.received().toHex(' ')));
    QCOMPARE(exchange->isOpen(), !byClosing);
    if (byClosing)
        return;

    // Nothing cuts a WRITE short.
    modem->pty.takeReceived();
    QVERIFY(exchange->writeSettings());
    QVERIFY(!exchange->cancelRead());
    QVERIFY(exchange->isSequenceRunning());
    QCOMPARE(finished.count(), 1);
}

void TstExchange::hangUpReportsPortClosed()
{
    // Real intervals: no resend may reach the dead line first, so it is the
    // reading side that has to notice the hang-up.
    QVERIFY(open());
    QVERIFY(modem->pty.waitForReceived(2, 1000));

    modem->pty.hangUp();
    QVERIFY(portState->wait(1000));
    QCOMPARE(portState->count(), 2);
    QCOMPARE(portState->last().at(0).toBool(), false);
    QCOMPARE(exchange->countParsers(), 0);
}

// What a READ hands over: the modem's texts once every reply agreed, its
// configuration only when the READ is whole; never part of one.
void TstExchange::readOutcomeIsWholeOrNothing_data()
{
    QTest::addColumn<ModemHabit>("habit");
    QTest::addColumn<Ending>("ending");
    QTest::addColumn<bool>("texts");
    QTest::addColumn<bool>("configuration");
    QTest::newRow("every reply agrees") << ModemHabit([](StoringModem &) {}) << Ending::Complete << true << true;
    // Not taken over, and not needed: the configuration is all there.
    QTest::newRow("transmit block unanswered")
        << ModemHabit([](StoringModem &m) { m.leaveUnanswered(hex("32")); }) << Ending::Incomplete << true << true;
    QTest::newRow("settings block unanswered")
        << ModemHabit([](StoringModem &m) { m.leaveUnanswered(hex("10")); }) << Ending::Incomplete << true << false;
    QTest::newRow("radio setup never the same twice")
        << ModemHabit([](StoringModem &m) { m.garbleReplies(hex("30")); }) << Ending::Inconsistent << false << false;
    // The blocks read once so far never came back the same twice.
    QTest::newRow("line gone after the texts")
        << ModemHabit([](StoringModem &m) { m.hangUpAfter(readRequestsThrough(TypeParser::ReadFirmware)); })
        << Ending::Cut << false << false;
    QTest::newRow("line gone before leaving configuration mode")
        << ModemHabit([](StoringModem &m) { m.hangUpAfter(readRequestsThrough(TypeParser::ReadFs)); })
        << Ending::Cut << true << false;
    QTest::newRow("no answer at all")
        << ModemHabit([](StoringModem &m) { m.leaveUnanswered(hex("00")); }) << Ending::Silent << false << false;
}

// Opens the port to `storing`, with quick resends, and waits for the READ that opening makes.
void TstExchange::openAndAwaitRead(StoringModem &storing, QSignalSpy &finished)
{
    exchange->setIntervalScale(QuickScale);
    QVERIFY(exchange->portOpen(storing.pty.slavePath()));
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, QuickSequenceMs);
}

void TstExchange::readOutcomeIsWholeOrNothing()
{
    QFETCH(ModemHabit, habit);
    QFETCH(Ending, ending);
    QFETCH(bool, texts);
    QFETCH(bool, configuration);
    StoringModem storing;
    habit(storing);
    QSignalSpy finished(exchange.get(), &Exchange::sgSequenceFinished);
    openAndAwaitRead(storing, finished);
    if (QTest::currentTestFailed())
        return;

    const Exchange::Outcome outcome = qvariant_cast<Exchange::Outcome>(finished.first().at(0));
    QCOMPARE(outcome.sequence, Exchange::Sequence::Read);
    QCOMPARE(endingOf(outcome), ending);
    const Exchange::ReadBlocks &read = outcome.read;
    const QByteArrayList firmware = {ModemSim::DefaultFirmware, ModemSim::DefaultHardware};
    QCOMPARE(read.firmware, texts ? firmware : QByteArrayList());
    QCOMPARE(read.rfVersion, texts ? QByteArrayList{ModemSim::DefaultRfVersion} : QByteArrayList());
    QCOMPARE(read.hasConfiguration(), configuration);
    const QByteArray held = storing.sim.image();
    const auto taken = [&](int offset, int size) { return configuration ? held.mid(offset, size) : QByteArray(); };
    QCOMPARE(read.settings.toHex(' '), taken(ConfigModel::SettingsOffset, ConfigModel::SettingsSize).toHex(' '));
    QCOMPARE(read.radioSetup.toHex(' '), taken(ConfigModel::RadioSetupOffset, RadioSetupSize).toHex(' '));
    QCOMPARE(read.fs.toHex(' '), taken(ConfigModel::FsOffset, FsSize).toHex(' '));
}

// A WRITE's outcome says what its read-back shows the modem holds, against
// the bytes that went out.
void TstExchange::writeOutcomeSaysWhatTheModemHolds_data()
{
    QTest::addColumn<ModemHabit>("habit");
    QTest::addColumn<WriteReadBack::Verdict>("verdict");
    QTest::addColumn<QString>("said");
    using V = WriteReadBack::Verdict;
    const QString verified = QStringLiteral("WRITE complete \u2014 verified");
    QTest::newRow("stored as sent") << ModemHabit([](StoringModem &) {}) << V::Verified << verified;
    QTest::newRow("firmware keeps its own addresses")
        << ModemHabit([](StoringModem &m) { m.keepOwnAddresses(); }) << V::Verified << verified;
    QTest::newRow("a transmit byte stored otherwise")
        << ModemHabit([](StoringModem &m) { m.storeOtherByte(0x22, 15, 0x99); }) << V::Different
        << QStringLiteral("WRITE complete, but the modem reports different: "
                          "transmit block: byte 15 differs (0x14 \u2192 0x99)");
    QTest::newRow("no read-back answered")
        << ModemHabit([](StoringModem &m) { m.loseReadBacks(hex("10 30 31 32 33")); }) << V::NotVerified
        << QStringLiteral("WRITE sent; not verified (no answer to the read-back)");
    QTest::newRow("settings never read back the same twice")
        << ModemHabit([](StoringModem &m) { m.garbleReplies(hex("10")); }) << V::NotVerified
        << QStringLiteral("WRITE sent; not verified (the device settings block could not be read back consistently)");
}

void TstExchange::writeOutcomeSaysWhatTheModemHolds()
{
    QFETCH(ModemHabit, habit);
    QFETCH(WriteReadBack::Verdict, verdict);
    QFETCH(QString, said);
    StoringModem storing;
    habit(storing);
    QSignalSpy finished(exchange.get(), &Exchange::sgSequenceFinished);
    openAndAwaitRead(storing, finished);
    if (QTest::currentTestFailed())
        return;
    const QByteArray sent = data->image();
    QVERIFY(storing.sim.image() != sent); // the modem holds something else until WRITE

    QVERIFY(exchange->writeSettings());
    // What is checked is what went out, not what the model holds by the end.
    data->setSpeed(115200);
    QVERIFY(data->image() != sent);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, QuickSequenceMs);

    const Exchange::Outcome outcome = qvariant_cast<Exchange::Outcome>(finished.last().at(0));
    QCOMPARE(outcome.sequence, Exchange::Sequence::Write);
    QCOMPARE(outcome.readBack.text, said);
    QCOMPARE(outcome.readBack.verdict, verdict);
    // Every write was acknowledged: the read-back alone decides.
    QVERIFY(outcome.everyWriteAcknowledged());
}

QTEST_GUILESS_MAIN(TstExchange)
#include "tst_exchange.moc"
