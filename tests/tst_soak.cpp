// A long session against a noisy line: READ, WRITE and stability-check cycles
// for DIZ_SOAK_SECONDS (default 60) against the simulator with stray bytes,
// dropped requests and replies in random pieces.
#include "model/radioblocks.h"
#include "control/mainwindow.h"
#include "link/exchange.h"
#include "support/appundertest.h"
#include "support/simprocess.h"
#include "support/testsettings.h"
#include "support/workdir.h"
#include "widgets/w_pb.h"

#include <QComboBox>
#include <QDial>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QPixmapCache>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define DIZ_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DIZ_ASAN 1
#endif
#endif

namespace {

constexpr int DefaultSeconds = 60;
// A sequence with every request lost once or twice still ends well within this.
constexpr int SequenceTimeoutMs = 70000;
constexpr int PollWindowMs = 1000;
constexpr int TestModeGiveUpMs = 2 * 3000 + 1000;
constexpr int CheckPollWindows = 3;
constexpr int FinalWriteAttempts = 3;
constexpr qint64 MaxGrowthKb = 5 * 1024;

// Slack for the last cycle and the closing WRITEs beyond the soak's own length.
constexpr int FunctionSlackSeconds = 300;

int soakSeconds()
{
    return qEnvironmentVariableIsSet("DIZ_SOAK_SECONDS") ? qEnvironmentVariableIntValue("DIZ_SOAK_SECONDS")
                                                         : DefaultSeconds;
}

// Resident memory held for good: the style's pixmap cache (bounded, 10 MB by
// default) fills as channel buttons are painted at new sizes, and freed heap
// pages stay resident until returned, so both are let go before measuring.
qint64 residentKb()
{
    QPixmapCache::clear();
#ifdef __GLIBC__
    malloc_trim(0);
#endif
    const std::optional<QByteArray> status = readFile(QStringLiteral("/proc/self/status"));
    if (!status)
        return -1;
    for (const QByteArray &line : status->split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

} // namespace

class TstSoak : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void readWriteCheckCycles();

private:
    QTemporaryDir settingsDir;
};

void TstSoak::initTestCase()
{
    useTestSettings(QStringLiteral("TstSoak"), settingsDir.path());
    QLoggingCategory::setFilterRules(QStringLiteral("diz.*.debug=false"));
    QVERIFY2(QFileInfo(SimProcess::program()).isExecutable(), qPrintable(SimProcess::program()));
}

void TstSoak::readWriteCheckCycles()
{
    const int seconds = soakSeconds();
    const quint32 seed = QRandomGenerator::global()->generate();
    qInfo("soak for %d s, simulator seed %u", seconds, seed);

    TempWorkDir workDir;
    SimProcess sim({"--noise", "--drop-every", "11", "--chunks", "random", "--remotes", "3,7:0.5", "--seed",
                    QString::number(seed)});
    QVERIFY2(sim.isRunning(), qPrintable(sim.errorText()));
    AppUnderTest app(sim.devicePath());
    MainWindow *window = app.window();
    QSignalSpy sent(app.objects().exchange, &Exchange::sgRequest); // test polls only
    QVERIFY(app.connectTo(sim.devicePath()));
    QVERIFY(app.waitForSequence(SequenceTimeoutMs));

    app.pollAddresses({3, 7});
    QPushButton *testStart = app.testButton();
    auto *parity = app.control<QComboBox>("Parity");
    auto *frameSlider = app.control<QSlider>("Radio Delay");
    auto *power = window->findChild<QDial *>();

    QByteArray lastWritten; // the model of the last WRITE the modem took whole
    int writes = 0, failedWrites = 0, cycles = 0, pollsLogged = 0;
    qint64 warmKb = -1, peakGrowthKb = 0;
    QElapsedTimer clock;
    clock.start();
    do {
        // Edit a little, differently each time, so every WRITE changes the modem.
        QVERIFY(chooseItem(parity, parity->itemText(cycles % parity->count())));
        QVERIFY(stepTo(frameSlider, 10 + cycles % 30));
        QVERIFY(stepTo(power, cycles % (power->maximum() + 1)));
        const QList<W_Pb *> channels = window->findChildren<W_Pb *>();
        QTest::mouseClick(channels.at(cycles % channels.size()), Qt::LeftButton);

        const QByteArray model = app.model();
        QVERIFY(app.runSequence("WRITE", SequenceTimeoutMs));
        ++writes;
        if (sim.state() == model)
            lastWritten = model;
        else
            ++failedWrites;

        QVERIFY(app.runSequence("READ", SequenceTimeoutMs));
        // Reading back a modem that took the whole WRITE changes nothing.
        if (sim.state() == model)
            QCOMPARE(app.model().toHex(' '), model.toHex(' '));

        QTest::mouseClick(testStart, Qt::LeftButton);
        QCOMPARE(testStart->text(), QStringLiteral("STOP"));
        // The bar keeps the last sequence's 100 until the link's first report,
        // which waits for the test-mode reply or its second timeout.
        QVERIFY(QTest::qWaitFor([&] { return app.progress()->value() == 0; }, TestModeGiveUpMs));
        QTest::qWait(CheckPollWindows * PollWindowMs);
        QCOMPARE(app.progress()->value(), 0);
        QTest::mouseClick(testStart, Qt::LeftButton);
        QCOMPARE(testStart->text(), QStringLiteral("TEST"));
        // Every poll the link wrote reached the modem, and none after STOP.
        const int polls = sent.count();
        QTest::qWait(PollWindowMs / 2);
        QCOMPARE(sent.count(), polls);
        for (const SimProcess::LogEntry &e : sim.takeNewLog())
            pollsLogged += e.direction == ">>" && e.bytes.startsWith("!01") ? 1 : 0;
        QCOMPARE(pollsLogged, polls);

        ++cycles;
        const qint64 kb = residentKb();
        if (cycles == 1)
            warmKb = kb;
        else
            peakGrowthKb = qMax(peakGrowthKb, kb - warmKb);
    } while (clock.elapsed() < qint64(seconds) * 1000 || cycles < 2);

    // A user whose last WRITE did not go through whole presses WRITE again.
    for (int i = 0; i < FinalWriteAttempts && sim.state() != app.model(); ++i) {
        QVERIFY(app.runSequence("WRITE", SequenceTimeoutMs));
        if (sim.state() == app.model())
            lastWritten = app.model();
    }
    qInfo("%d cycles in %lld s: %d WRITEs, %d not taken whole; %d polls; resident memory %lld kB after "
          "warm-up, growth up to %lld kB",
          cycles, clock.elapsed() / 1000, writes, failedWrites, sent.count(), warmKb, peakGrowthKb);

    QVERIFY(!lastWritten.isEmpty());
    QCOMPARE(sim.state().toHex(' '), lastWritten.toHex(' '));
    QCOMPARE(app.model().toHex(' '), lastWritten.toHex(' '));
#ifdef DIZ_ASAN
    // AddressSanitizer keeps freed memory in quarantine, so the resident size
    // grows without a leak; its leak checker covers this build instead.
    Q_UNUSED(MaxGrowthKb);
#else
    QVERIFY(warmKb > 0);
    QVERIFY2(peakGrowthKb <= MaxGrowthKb, qPrintable(QString::number(peakGrowthKb)));
#endif
}

int main(int argc, char *argv[])
{
    // Qt Test ends a test function after five minutes unless told otherwise.
    if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
        qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number((soakSeconds() + FunctionSlackSeconds) * 1000));
    QTEST_MAIN_IMPL(TstSoak)
}
#include "tst_soak.moc"
