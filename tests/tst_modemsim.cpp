/*
 * Tests the modem simulator at three levels: ModemSim's answers and its stored image called
 * directly, RequestFramer cutting a raw byte stream into whole requests, and SimSession or the
 * built program spoken to over a real serial line. The line tests go through SimClient, which
 * starts a session in this process, opens its device at 9600 8N1 and gathers every readyRead into
 * one inbox. Each test builds its own simulator, temporary directory and port, so no state carries
 * over between tests or data rows. Expected replies are built with blockReply and pattern, so a
 * changed reply layout shows up in every test at once.
 */
#include "support/bytes.h"
#include "support/simprocess.h"
#include "support/workdir.h"
#include "tools/modemsim/modemsim.h"
#include "tools/modemsim/requestframer.h"
#include "tools/modemsim/simoptions.h"
#include "tools/modemsim/simsession.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

// The built-in modem's blocks, as the configurator would read them.
const char DefaultSettingsHex[] = "004b0000 00000000 00006b00 00000000 00060010 00000000";
const char DefaultRadioSetupHex[] = "07380000000000000000000000012103 0f008000 2404a000 08003fa7 c0804300 64030080 05000000";
const char DefaultFsHex[] = "03080000000000000000000000016403 00e00000 00000000"; // 868.875 MHz
const char DefaultPropTxHex[] = "01380000000000000000000000011814 de510b93 00000000";
const char DefaultPropRxHex[] = "02380000000000000000000000011888 de510b93 ffaabb01 00000000 00000000 00000000";

QByteArray blockReply(quint8 command, const QByteArray &block)
{
    // Frames a block read reply as the command byte, a length byte of block size plus 7, the
    // block, then "OK\r\n". For the 24-byte settings block the length byte is 31 and the whole
    // reply is 1 + 1 + 24 + 4 = 30 bytes.
    return QByteArray(1, char(command)) + char(block.size() + 7) + block + "OK\r\n";
}

// Builds deterministic test contents where byte i is (i * 37 + seed) & 0xFF. For seed 5 the first
// bytes are 5, 42 and 79. Different seeds give blocks that differ from each other and from the
// default image.
QByteArray pattern(int size, int seed)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 37 + seed) & 0xFF);
    return bytes;
}

// Prepends a program name because the parser takes a full argv-style list. A refused list only
// logs a warning; the options are still returned as the parser left them, so the test carries on
// and fails on its own checks.
SimOptions optionsFrom(const QStringList &args)
{
    SimOptions o;
    SimOptionsParser parser;
    const auto result = parser.parse(QStringList{"diz-modem-sim"} + args, &o);
    if (result != SimOptionsParser::Result::Run)
        qWarning("options refused: %s", qPrintable(parser.errorText()));
    return o;
}

// A simulator session in this process and the configurator's end of its line.
class SimClient
{
public:
    // Starts the session before touching the port, because the device path exists only after start
    // succeeds. On failure the port stays unopened, which the tests detect through port.isOpen().
    explicit SimClient(const QStringList &args)
        : session(optionsFrom(args))
    {
        QString error;
        if (!session.start(&error)) {
            qWarning("session: %s", qPrintable(error));
            return;
        }
        port.setPortName(session.devicePath());
        port.setBaudRate(QSerialPort::Baud9600);
        port.setDataBits(QSerialPort::Data8);
        port.setParity(QSerialPort::NoParity);
        port.setStopBits(QSerialPort::OneStop);
        port.setFlowControl(QSerialPort::NoFlowControl);
        // This handler is connected before any waitFor handler, and Qt runs slots in connection
        // order, so inbox and chunks are already updated when a waitFor condition is tested.
        QObject::connect(&port, &QSerialPort::readyRead, [this] {
            inbox += port.readAll();
            ++chunks;
        });
        port.open(QIODevice::ReadWrite);
    }

    // Sends a request and collects the reply until `expect` bytes or the
    // timeout. Wakes on every chunk (qWaitFor would sleep between polls and
    // join them), so `chunks` counts the pieces as they arrived.
    QByteArray ask(const QByteArray &request, int expect, int timeoutMs = 1000)
    {
        inbox.clear();
        chunks = 0;
        port.write(request);
        waitFor([&] { return inbox.size() >= expect; }, timeoutMs);
        return inbox;
    }

    // Runs a local event loop that ends on the first readyRead after which done() holds, or when
    // the timer fires. The timer is tied to the loop object, so a timer left over from an earlier
    // call cannot end a later loop.
    void waitFor(const std::function<bool()> &done, int timeoutMs)
    {
        QEventLoop loop;
        const QMetaObject::Connection c = QObject::connect(&port, &QSerialPort::readyRead, &loop, [&] {
            if (done())
                loop.quit();
        });
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        // Skips the loop when the condition already holds, e.g. when noise arrived before the
        // call, since no further readyRead might come to end it.
        if (!done())
            loop.exec();
        // Removes the per-call handler so handlers from earlier waits do not pile up on the port.
        QObject::disconnect(c);
    }

    // Declared before port, so it is destroyed after it: the client end closes while the
    // simulator's device still exists.
    SimSession session;
    QSerialPort port;
    QByteArray inbox;
    // Number of readyRead deliveries since the last ask; faults() uses it to show that a reply
    // came in pieces.
    int chunks = 0;
};

} // namespace

class TstModemSim : public QObject
{
    Q_OBJECT
private slots:
    void replies_data();
    void replies();
    void blockWriteReadBack_data();
    void blockWriteReadBack();
    void framing_data();
    void framing();
    void configFile_data();
    void configFile();
    void options();
    void badOptions_data();
    void badOptions();
    void lineTiming_data();
    void lineTiming();
    void faults();
    void silent_data();
    void silent();
    void hangUp();
    void replug();
    void ignoredBlockWrites_data();
    void ignoredBlockWrites();
    void stateFileFollowsWrites();
    void processRoundTrip();
};

void TstModemSim::replies_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("reply");

    // Every request here is answered without a stored block write, so replies() can also require
    // stored to be false on each row.
    const QByteArray ok("OK\r");
    QTest::newRow("ConfigMode enter") << hex("0001") << ok;
    QTest::newRow("ConfigMode leave") << hex("0000") << ok;
    QTest::newRow("WriteFinish") << hex("04") << ok;
    QTest::newRow("WriteDone") << hex("240101") << ok;
    QTest::newRow("TestMode") << QByteArray("XMwn\r") << ok;
    QTest::newRow("ReadSettings") << hex("100101") << blockReply(0x10, hex(DefaultSettingsHex));
    QTest::newRow("ReadRadioSetup") << hex("300101") << blockReply(0x30, hex(DefaultRadioSetupHex));
    QTest::newRow("ReadFs") << hex("310101") << blockReply(0x31, hex(DefaultFsHex));
    QTest::newRow("ReadPropTx") << hex("320101") << blockReply(0x32, hex(DefaultPropTxHex));
    QTest::newRow("ReadPropRx") << hex("330101") << blockReply(0x33, hex(DefaultPropRxHex));
    QTest::newRow("ReadFirmware") << hex("110101") << QByteArray("firmware=3.1.4,DIZ-50868-485\r");
    QTest::newRow("ReadRfVersion") << hex("350101") << QByteArray("rf_version=RF868-M2/1.7\r\n");
    // The last byte of a poll selects the remote: 3 is registered with loss 0, 4 is never
    // registered, and 9 has loss 1.0, so it never answers.
    QTest::newRow("poll listed") << QByteArray("!01\x03") << QByteArray("TEST\x03");
    // Only answered because replies() also registers remote 200; the expected reply keeps the
    // request's two trailing address bytes.
    QTest::newRow("poll listed above 127") << hex("213031c388") << hex("54455354c388");
    QTest::newRow("poll not listed") << QByteArray("!01\x04") << QByteArray();
    QTest::newRow("poll always lost") << QByteArray("!01\x09") << QByteArray();
}

void TstModemSim::replies()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, reply);

    ModemSim sim;
    // The three remotes serve the poll rows; the second argument is the loss rate, so remote 9 at
    // 1.0 always stays silent.
    sim.addRemote(3, 0);
    sim.addRemote(200, 0);
    sim.addRemote(9, 1.0);
    const ModemSim::Answer answer = sim.answer(request);
    QCOMPARE(answer.reply.toHex(' '), reply.toHex(' '));
    QVERIFY(!answer.stored);
}

void TstModemSim::blockWriteReadBack_data()
{
    QTest::addColumn<int>("write");
    QTest::addColumn<int>("read");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("size");

    // Offsets and sizes place the blocks back to back: 0+24, 24+40, 64+24, 88+24 and 112+36 end at
    // 148, the only image size configFile() accepts.
    QTest::newRow("WriteSettings") << 0x01 << 0x10 << 0 << 24;
    QTest::newRow("WriteSettingsAlt") << 0x25 << 0x10 << 0 << 24;
    QTest::newRow("WriteRadioSetup") << 0x20 << 0x30 << 24 << 40;
    QTest::newRow("WriteFs") << 0x21 << 0x31 << 64 << 24;
    QTest::newRow("WritePropTx") << 0x22 << 0x32 << 88 << 24;
    QTest::newRow("WritePropRx") << 0x23 << 0x33 << 112 << 36;
}

void TstModemSim::blockWriteReadBack()
{
    QFETCH(int, write);
    QFETCH(int, read);
    QFETCH(int, offset);
    QFETCH(int, size);

    ModemSim sim;
    const QByteArray before = sim.image();
    const QByteArray block = pattern(size, write);
    // A block write is the command byte, a length byte equal to the block size, then the block.
    // The pattern is seeded with the command, so each row writes different bytes.
    const ModemSim::Answer stored = sim.answer(QByteArray(1, char(write)) + char(size) + block);
    QCOMPARE(stored.reply, QByteArray("OK\r"));
    QVERIFY(stored.stored);

    // Reads the same block back with the command followed by 01 01 and expects exactly the written
    // bytes in the reply frame.
    QCOMPARE(sim.answer(QByteArray(1, char(read)) + "\x01\x01").reply.toHex(' '),
             blockReply(quint8(read), block).toHex(' '));
    QByteArray expected = before;
    expected.replace(offset, size, block);
    QCOMPARE(sim.image(), expected); // the other blocks are untouched
}

void TstModemSim::framing_data()
{
    QTest::addColumn<QByteArrayList>("chunks");
    QTest::addColumn<bool>("lineGoesQuiet");
    QTest::addColumn<QByteArrayList>("requests");
    QTest::addColumn<QByteArray>("discarded");

    // The second byte of each write matches its block size: 0x28 is 40 and 0x18 is 24.
    const QByteArray radioSetup = hex("2028") + pattern(40, 1);
    const QByteArray writeFs = hex("2118") + pattern(24, 2);

    QTest::newRow("byte by byte") << QByteArrayList{hex("10"), hex("01"), hex("01")} << false
                                  << QByteArrayList{hex("100101")} << QByteArray();
    QTest::newRow("block write split")
        << QByteArrayList{radioSetup.left(1), radioSetup.mid(1, 20), radioSetup.mid(21)} << false
        << QByteArrayList{radioSetup} << QByteArray();
    QTest::newRow("joined") << QByteArrayList{hex("0001100101") + "XMwn\r" + "!01\x07" + hex("04")}
                            << false
                            << QByteArrayList{hex("0001"), hex("100101"), "XMwn\r", "!01\x07", hex("04")}
                            << QByteArray();
    // 0x21 is ASCII '!', so the framer has to tell a WriteFs from a test poll by the bytes that
    // follow it.
    QTest::newRow("'!' is WriteFs and TestPoll") << QByteArrayList{writeFs + "!01A" + writeFs} << false
                                                 << QByteArrayList{writeFs, "!01A", writeFs}
                                                 << QByteArray();
    QTest::newRow("two-byte address split") << QByteArrayList{hex("213031c3"), hex("88")} << false
                                            << QByteArrayList{hex("213031c388")} << QByteArray();
    QTest::newRow("garbage first") << QByteArrayList{hex("ff55100101")} << false
                                   << QByteArrayList{hex("100101")} << hex("ff55");
    QTest::newRow("broken text command") << QByteArrayList{"XMw", "XMwn\r"} << false
                                         << QByteArrayList{"XMwn\r"} << QByteArray("XMw");
    // The length byte 0x17 is 23 where the settings write carries 24, so the header is discarded
    // and framing resumes at the read.
    QTest::newRow("wrong block length") << QByteArrayList{hex("0117100101")} << false
                                        << QByteArrayList{hex("100101")} << hex("0117");
    QTest::newRow("wrong read tail") << QByteArrayList{hex("100102310101")} << false
                                     << QByteArrayList{hex("310101")} << hex("100102");
    QTest::newRow("bad address byte") << QByteArrayList{hex("213031ff04")} << false
                                      << QByteArrayList{hex("04")} << hex("213031ff");
    // A half request yields nothing and discards nothing; the bytes stay held as a partial.
    QTest::newRow("incomplete waits") << QByteArrayList{hex("1001")} << false << QByteArrayList{}
                                      << QByteArray();
    // Noise that looks like the start of a block write would swallow the
    // requests behind it; once the line goes quiet they are recovered.
    QTest::newRow("stale partial") << QByteArrayList{hex("2028aabbcc") + hex("100101") + hex("0001")}
                                   << true << QByteArrayList{hex("100101"), hex("0001")}
                                   << hex("2028aabbcc");
}

void TstModemSim::framing()
{
    QFETCH(QByteArrayList, chunks);
    QFETCH(bool, lineGoesQuiet);
    QFETCH(QByteArrayList, requests);
    QFETCH(QByteArray, discarded);

    RequestFramer framer;
    QByteArrayList got;
    // Feeds the chunks in order and collects every request each feed completes, so split and
    // joined input must give the same list.
    for (const QByteArray &chunk : chunks)
        got += framer.feed(chunk);
    // In the stale case the claimed 40-byte block never fills, so nothing may come out until
    // flushStale drops the partial and reparses the bytes behind it.
    if (lineGoesQuiet) {
        QVERIFY(got.isEmpty());
        got += framer.flushStale();
        QVERIFY(!framer.hasPartial());
    }
    QCOMPARE(got, requests);
    // takeDiscarded returns the dropped bytes, compared as spaced hex so a failure prints
    // readably.
    QCOMPARE(framer.takeDiscarded().toHex(' '), discarded.toHex(' '));
}

void TstModemSim::configFile_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("settings file") << 148;
    QTest::newRow("one byte short") << 147;
    QTest::newRow("one byte long") << 149;
    QTest::newRow("empty") << 0;
}

void TstModemSim::configFile()
{
    QFETCH(int, size);

    QTemporaryDir dir;
    const QByteArray image = pattern(size, 5);
    const QString path = dir.filePath("modem.diz");
    QVERIFY(writeFile(path, image));

    ModemSim sim;
    const QByteArray before = sim.image();
    QString error;
    // Only an exact 148-byte file is accepted; a refused load must set an error and leave the
    // image as it was.
    const bool loaded = sim.loadImageFile(path, &error);
    QCOMPARE(loaded, size == 148);
    QCOMPARE(error.isEmpty(), loaded);
    QCOMPARE(sim.image(), loaded ? image : before);
    if (loaded)
        QCOMPARE(sim.answer(hex("330101")).reply, blockReply(0x33, image.mid(112, 36)));

    // Saving is expected to work on every row, loaded or not, and to write exactly the current
    // image.
    QVERIFY(sim.saveImageFile(dir.filePath("state.diz"), &error));
    const std::optional<QByteArray> state = readFile(dir.filePath("state.diz"));
    QVERIFY(state);
    QCOMPARE(*state, sim.image());
}

void TstModemSim::options()
{
    SimOptions o = optionsFrom({});
    QCOMPARE(o.hardware, QByteArray("DIZ-50868-485"));
    QVERIFY(o.pace);
    QVERIFY(o.remotes.isEmpty());
    QVERIFY(!o.silent);
    QCOMPARE(o.dropEvery + o.hangupAfter + o.latencyMs, 0);
    QCOMPARE(o.replugAfterMs, -1);
    QVERIFY(o.ignoredBlockWrites.isEmpty());

    // Remotes are address or address:loss, with loss 0 when omitted; "3, 9" shows spaces after
    // commas are accepted.
    o = optionsFrom({"--remotes", "3,7:0.5,12", "--no-pace", "--latency", "20", "--drop-every", "3",
                     "--garble", "0.1", "--chunks", "random", "--noise", "--hangup-after", "4",
                     "--seed", "9", "--firmware", "2.0", "--hardware", "HW", "--rf-version", "M/1",
                     "--silent", "--replug-after", "250", "--ignore-block", "3, 9"});
    QCOMPARE(o.remotes, (QMap<int, double>{{3, 0.0}, {7, 0.5}, {12, 0.0}}));
    QVERIFY(!o.pace);
    QCOMPARE(o.latencyMs, 20);
    QCOMPARE(o.dropEvery, 3);
    QCOMPARE(o.garbleRate, 0.1);
    QVERIFY(o.randomChunks);
    QVERIFY(o.noise);
    QCOMPARE(o.hangupAfter, 4);
    QVERIFY(o.seedGiven);
    QCOMPARE(o.seed, 9u);
    QVERIFY(o.silent);
    QCOMPARE(o.replugAfterMs, 250);
    QCOMPARE(o.ignoredBlockWrites, (QSet<int>{3, 9}));
    QCOMPARE(o.firmware + o.hardware + o.rfVersion, QByteArray("2.0HWM/1"));
}

void TstModemSim::badOptions_data()
{
    QTest::addColumn<QStringList>("args");
    // Each row breaks one range or format rule named by the row; every one must give Error with a
    // non-empty message.
    QTest::newRow("address too big") << QStringList{"--remotes", "256"};
    QTest::newRow("loss above 1") << QStringList{"--remotes", "7:1.5"};
    QTest::newRow("not an address") << QStringList{"--remotes", "3,x"};
    QTest::newRow("garble above 1") << QStringList{"--garble", "2"};
    QTest::newRow("unknown chunk mode") << QStringList{"--chunks", "tiny"};
    QTest::newRow("drop every request") << QStringList{"--drop-every", "1"};
    QTest::newRow("comma in firmware") << QStringList{"--firmware", "1,2"};
    QTest::newRow("unknown option") << QStringList{"--baud", "19200"};
    QTest::newRow("block write 0") << QStringList{"--ignore-block", "0"};
    QTest::newRow("block write not a number") << QStringList{"--ignore-block", "2,x"};
    QTest::newRow("negative replug time") << QStringList{"--replug-after", "-5"};
}

void TstModemSim::badOptions()
{
    QFETCH(QStringList, args);
    SimOptions o;
    SimOptionsParser parser;
    QCOMPARE(parser.parse(QStringList{"diz-modem-sim"} + args, &o), SimOptionsParser::Result::Error);
    QVERIFY(!parser.errorText().isEmpty());
}

void TstModemSim::lineTiming_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("minMs");

    // 46 bytes of 10 bits at 9600 bit/s take 48 ms.
    QTest::newRow("paced") << QStringList{} << 45;
    QTest::newRow("latency") << QStringList{"--no-pace", "--latency", "150"} << 150;
    // Unpaced has no lower bound; the row only checks the reply arrives whole.
    QTest::newRow("unpaced") << QStringList{"--no-pace"} << 0;
}

void TstModemSim::lineTiming()
{
    QFETCH(QStringList, args);
    QFETCH(int, minMs);

    SimClient client(args);
    QVERIFY(client.port.isOpen());
    QElapsedTimer clock;
    clock.start();
    // 46 bytes is the radio setup reply: 40 block bytes plus command, length byte and "OK\r\n".
    const QByteArray reply = client.ask(hex("300101"), 46);
    const qint64 elapsed = clock.elapsed();
    QCOMPARE(reply, blockReply(0x30, hex(DefaultRadioSetupHex)));
    QVERIFY2(elapsed >= minMs, qPrintable(QString::number(elapsed)));
}

void TstModemSim::faults()
{
    const QByteArray readSettings = hex("100101");
    const QByteArray settingsReply = blockReply(0x10, hex(DefaultSettingsHex));
    {
        SimClient client({"--no-pace", "--drop-every", "2"});
        // With a drop every 2, the first request is answered, the second gets nothing within 200
        // ms, and the third is answered again.
        QCOMPARE(client.ask(hex("0001"), 3), QByteArray("OK\r"));
        QCOMPARE(client.ask(hex("0001"), 3, 200), QByteArray());
        QCOMPARE(client.ask(hex("0001"), 3), QByteArray("OK\r"));
    }
    {
        // A garble rate of 1 changes every byte while keeping the reply's length; the fixed seed
        // makes the run repeatable.
        SimClient client({"--no-pace", "--garble", "1", "--seed", "1"});
        const QByteArray reply = client.ask(readSettings, settingsReply.size());
        QCOMPARE(reply.size(), settingsReply.size());
        for (int i = 0; i < reply.size(); ++i)
            QVERIFY(reply.at(i) != settingsReply.at(i));
    }
    {
        SimClient client({"--no-pace", "--chunks", "random", "--seed", "1"});
        QCOMPARE(client.ask(readSettings, settingsReply.size()), settingsReply);
        // Random chunking must still give byte-exact replies, just spread over more than two
        // reads.
        QVERIFY2(client.chunks > 2, qPrintable(QString::number(client.chunks)));
    }
    {
        SimClient client({"--no-pace", "--noise", "--seed", "1"});
        // Noise arrives with no request sent, so waiting for any byte proves it is generated on
        // its own.
        client.waitFor([&] { return !client.inbox.isEmpty(); }, 2000);
        QVERIFY(!client.inbox.isEmpty());
        // Noise falls between replies, never inside one.
        client.inbox.clear();
        client.port.write(readSettings);
        // Waits for the inbox to end with the whole reply; noise may come before it but must not
        // be mixed into it.
        client.waitFor([&] { return client.inbox.endsWith(settingsReply); }, 1000);
        QVERIFY(client.inbox.endsWith(settingsReply));
    }
}

void TstModemSim::silent_data()
{
    QTest::addColumn<bool>("silent");
    // The answering modem shows that the wait is long enough for a reply.
    QTest::newRow("answering") << false;
    QTest::newRow("silent") << true;
}

void TstModemSim::silent()
{
    QFETCH(bool, silent);
    // Long enough for an unpaced reply, as the answering row shows; in the silent row an empty
    // result then means no reply.
    constexpr int WaitMs = 300;

    SimClient client(silent ? QStringList{"--no-pace", "--silent"} : QStringList{"--no-pace"});
    QVERIFY(client.port.isOpen());
    const QByteArray ok = silent ? QByteArray() : QByteArray("OK\r");
    const QByteArray settingsReply = blockReply(0x10, hex(DefaultSettingsHex));
    QCOMPARE(client.ask(hex("0001"), 3, WaitMs), ok);
    QCOMPARE(client.ask(hex("100101"), settingsReply.size(), WaitMs), silent ? QByteArray() : settingsReply);

    // Nor does a silent modem take a block it is sent.
    const QByteArray block = pattern(24, 5);
    // 0x22 writes the 24-byte transmit block at offset 88, so the silent row expects the default
    // image unchanged.
    QCOMPARE(client.ask(hex("2218") + block, 3, WaitMs), ok);
    QByteArray image = ModemSim::defaultImage();
    if (!silent)
        image.replace(88, 24, block);
    QCOMPARE(client.session.modem().image(), image);
}

void TstModemSim::hangUp()
{
    SimClient client({"--no-pace", "--hangup-after", "2"});
    QCOMPARE(client.ask(hex("0001"), 3), QByteArray("OK\r"));
    // Waits for 30 bytes, the full settings reply; this is the second request, after which the
    // simulator hangs up.
    QCOMPARE(client.ask(hex("100101"), 30), blockReply(0x10, hex(DefaultSettingsHex)));
    // The line is closed after the second reply, as if the cable were pulled.
    // On a pseudo-terminal the client's next read fails with EIO.
    QVERIFY(QTest::qWaitFor([&] { return client.port.error() != QSerialPort::NoError; }, 2000));
    QVERIFY(client.port.error() == QSerialPort::ReadError
            || client.port.error() == QSerialPort::ResourceError);
}

void TstModemSim::replug()
{
    QTemporaryDir dir;
    const QString link = dir.filePath("modem");
    // The link gives one stable path to open across replugs, while the device behind it changes.
    SimClient client({"--no-pace", "--hangup-after", "2", "--replug-after", "300", "--link", link});
    const QString firstDevice = QFileInfo(link).symLinkTarget();
    const QByteArray fs = pattern(24, 6);
    // The FS write and the next request make the two that trigger the hang-up.
    QCOMPARE(client.ask(hex("2118") + fs, 3), QByteArray("OK\r"));
    QCOMPARE(client.ask(hex("0001"), 3), QByteArray("OK\r"));
    QVERIFY(QTest::qWaitFor([&] { return client.port.error() != QSerialPort::NoError; }, 2000));
    // Unplugged, the device and its link are gone.
    QVERIFY(QTest::qWaitFor([&] { return !QFileInfo(link).isSymLink(); }, 2000));

    // Plugged in again under the same link, to a new device that holds what the modem stored.
    QVERIFY(QTest::qWaitFor([&] {
        const QFileInfo target(QFileInfo(link).symLinkTarget());
        return target.filePath() != firstDevice && target.exists();
    }, 2000));
    // The old port still refers to the removed device, so it is closed and reopened through the
    // link.
    client.port.close();
    client.port.setPortName(link);
    QVERIFY(client.port.open(QIODevice::ReadWrite));
    // Reading FS back shows the block written before the replug survived it.
    QCOMPARE(client.ask(hex("310101"), 31), blockReply(0x31, fs));
    // The count starts again: the cable is pulled after two more requests.
    QCOMPARE(client.ask(hex("0001"), 3), QByteArray("OK\r"));
    QVERIFY(QTest::qWaitFor([&] { return client.port.error() != QSerialPort::NoError; }, 2000));
    // Waiting for the link target to exist again shows this second hang-up is also followed by a
    // replug.
    QVERIFY(QTest::qWaitFor([&] { return QFileInfo::exists(QFileInfo(link).symLinkTarget()); }, 2000));
}

void TstModemSim::ignoredBlockWrites_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QList<bool>>("stored"); // per block write sent
    // The --ignore-block numbers count block writes from 1 in the order they arrive, so "2" turns
    // off the second entry of the list.
    const QList<bool> all{true, true, true};
    QTest::newRow("none ignored") << QStringList{} << all;
    QTest::newRow("second ignored") << QStringList{"--ignore-block", "2"} << QList<bool>{true, false, true};
    QTest::newRow("first and third") << QStringList{"--ignore-block", "1,3"} << QList<bool>{false, true, false};
    // A dropped write never reached the modem, so it is not counted.
    QTest::newRow("after a drop") << QStringList{"--drop-every", "2", "--ignore-block", "2"}
                                  << QList<bool>{true, false, false};
}

void TstModemSim::ignoredBlockWrites()
{
    QFETCH(QStringList, args);
    QFETCH(QList<bool>, stored);

    QTemporaryDir dir;
    const QString statePath = dir.filePath("state.diz");
    SimClient client(QStringList{"--no-pace", "--state", statePath} + args);
    const bool dropping = args.contains("--drop-every");
    QByteArray expected = ModemSim::defaultImage();
    // Writes of the transmit block, each with other contents; between them a
    // read that a dropping modem loses instead of a write.
    for (int i = 0; i < stored.size(); ++i) {
        const QByteArray block = pattern(24, 10 + i);
        const QByteArray ack = client.ask(hex("2218") + block, 3, 300);
        // With dropping, i == 2 is the fourth request of the run and gets no answer.
        if (dropping && i == 2) {
            // Request 4 of the run: dropped, no answer and nothing stored.
            QCOMPARE(ack, QByteArray());
        } else {
            // An ignored write is acknowledged like any other.
            QCOMPARE(ack, QByteArray("OK\r"));
        }
        // The expected image changes only for stored writes; ignored and dropped writes leave the
        // previous block.
        if (stored.at(i))
            expected.replace(88, 24, block);
        QCOMPARE(client.session.modem().image().toHex(), expected.toHex());
        // A missing state file reads as empty and so fails the comparison instead of stopping the
        // test.
        QCOMPARE(readFile(statePath).value_or(QByteArray()).toHex(), expected.toHex());
        // Sent only after the first write to make it request 2, the dropped one, so the later
        // writes fall on requests 3 and 4.
        if (dropping && i == 0)
            QCOMPARE(client.ask(hex("100101"), 31, 300), QByteArray()); // request 2: dropped
    }
}

void TstModemSim::stateFileFollowsWrites()
{
    QTemporaryDir dir;
    const QString statePath = dir.filePath("state.diz");
    SimClient client({"--no-pace", "--state", statePath});
    auto state = [&] { return readFile(statePath).value_or(QByteArray()); };
    // The state file already holds the default image once the session has started, before any
    // request.
    QCOMPARE(state(), ModemSim::defaultImage());

    const QByteArray block = pattern(24, 3);
    // The file must already hold the new block when the OK has been read.
    QCOMPARE(client.ask(hex("2218") + block, 3), QByteArray("OK\r"));
    QByteArray expected = ModemSim::defaultImage();
    expected.replace(88, 24, block);
    QCOMPARE(state(), expected);
    QCOMPARE(client.session.modem().image(), expected);
}

void TstModemSim::processRoundTrip()
{
    QTemporaryDir dir;
    const QString program = SimProcess::program();
    QVERIFY2(QFileInfo(program).isExecutable(), qPrintable(program));
    const QString link = dir.filePath("modem");
    const QString statePath = dir.filePath("state.diz");
    const QString logPath = dir.filePath("sim.log");

    QProcess sim;
    // Runs the built program as a separate process; its first output line is expected to be the
    // device path.
    sim.start(program, {"--link", link, "--state", statePath, "--log", logPath});
    QVERIFY(sim.waitForStarted());
    QVERIFY(QTest::qWaitFor([&] { return sim.canReadLine(); }, 5000));
    const QString device = QString::fromLocal8Bit(sim.readLine()).trimmed();
    QVERIFY(device.startsWith("/dev/"));
    QCOMPARE(QFileInfo(link).symLinkTarget(), device);

    QSerialPort port(link);
    port.setBaudRate(QSerialPort::Baud9600);
    port.setDataBits(QSerialPort::Data8);
    port.setParity(QSerialPort::NoParity);
    port.setStopBits(QSerialPort::OneStop);
    QVERIFY(port.open(QIODevice::ReadWrite));
    QByteArray inbox;
    connect(&port, &QSerialPort::readyRead, [&] { inbox += port.readAll(); });

    port.write(hex("100101"));
    const QByteArray settingsReply = blockReply(0x10, hex(DefaultSettingsHex));
    QVERIFY(QTest::qWaitFor([&] { return inbox.size() >= settingsReply.size(); }, 3000));
    QCOMPARE(inbox, settingsReply);

    inbox.clear();
    const QByteArray fs = pattern(24, 4);
    port.write(hex("2118") + fs);
    QVERIFY(QTest::qWaitFor([&] { return inbox.size() >= 3; }, 3000));
    QCOMPARE(inbox, QByteArray("OK\r"));
    const std::optional<QByteArray> state = readFile(statePath);
    QVERIFY(state);
    // Offset 64 is where WriteFs stores its 24 bytes.
    QCOMPARE(state->mid(64, 24), fs);

    // A client that closes and opens the port again finds the modem as it left it.
    port.close();
    QVERIFY(port.open(QIODevice::ReadWrite));
    inbox.clear();
    port.write(hex("310101"));
    // 30 bytes is the FS reply: 24 block bytes plus 6 bytes of framing.
    QVERIFY(QTest::qWaitFor([&] { return inbox.size() >= 30; }, 3000));
    QCOMPARE(inbox, blockReply(0x31, fs));
    port.close();

    // Termination must give a normal exit with code 0 and remove the link.
    sim.terminate(); // SIGTERM
    QVERIFY(sim.waitForFinished(5000));
    QCOMPARE(sim.exitStatus(), QProcess::NormalExit);
    QCOMPARE(sim.exitCode(), 0);
    QVERIFY(!QFileInfo::exists(link) && !QFileInfo(link).isSymLink());

    const std::optional<QByteArray> text = readFile(logPath);
    QVERIFY(text);
    // The log marks received bytes with ">>" and sent bytes with "<<", each as spaced hex.
    QVERIFY(text->contains(">> 10 01 01"));
    QVERIFY(text->contains("<< " + settingsReply.toHex(' ')));
}

QTEST_GUILESS_MAIN(TstModemSim)
#include "tst_modemsim.moc"
