// A long session against a faulty modem: for DIZ_SOAK_SECONDS (default 60)
// the window cycles edit, WRITE, READ and the stability check against the
// simulator under seeded fault schedules: stray bytes, dropped requests,
// garbled replies, replies in random pieces, late replies, a block write the
// modem acknowledges but does not store, and a cable pulled and plugged in
// again. Each schedule is one simulator run; the schedules come from one seed
// (DIZ_SOAK_SEED repeats a run).
//
// After every WRITE the status bar must agree with the modem: "verified"
// only when the modem holds exactly the window's model; any other outcome
// says that it was not verified or that the modem went away, never nothing.
// Besides: WRITE never changes the model; a complete READ of a modem that
// holds the model changes nothing; every poll the link wrote reached the
// modem and none after STOP; resident memory does not grow by more than
// 5 MB; and the run ends with a verified WRITE.
#include "control/mainwindow.h"
#include "link/exchange.h"
#include "support/appundertest.h"
#include "support/simprocess.h"
#include "support/testsettings.h"
#include "support/workdir.h"
#include "tools/modemsim/modemsim.h"
#include "widgets/w_pb.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDial>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPixmapCache>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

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
// A sequence with every request lost once or twice, or answered late, still ends well within this.
constexpr int SequenceTimeoutMs = 90000;
constexpr int PollWindowMs = 1000;
constexpr int TestModeGiveUpMs = 2 * 3000 + 1000;
constexpr int CheckPollWindows = 3;
// Tries to get a connected window with a configuration it may WRITE, and final WRITEs.
constexpr int ReadyAttempts = 8;
constexpr int FinalWriteAttempts = 6;
constexpr int ReplugWaitMs = 10000;
constexpr qint64 MaxGrowthKb = 5 * 1024;
// Slack for the last cycle and the closing WRITEs beyond the soak's own length.
constexpr int FunctionSlackSeconds = 300;
// Replies later than this come after the link has sent its request again.
constexpr int LongRunSeconds = 300;

const QString Verified = QStringLiteral("WRITE complete \u2014 verified");
const QString ReportsDifferent = QStringLiteral("WRITE complete, but the modem reports different: ");
// The other ways a WRITE may end, each saying it was not verified.
const QStringList NotVerified = {
    QStringLiteral("The modem went away during WRITE"),
    QStringLiteral("WRITE incomplete"),
    QStringLiteral("WRITE sent; not verified"),
    QStringLiteral("No answer from the modem on "),
};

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

// The faults of one simulator run, drawn from the soak's generator.
struct Schedule
{
    QStringList args;
    bool garbled = false; // replies may arrive corrupted and still complete
    int cycles = 0;       // edit-WRITE-READ-check cycles against this simulator

    static Schedule draw(QRandomGenerator &random, bool longRun)
    {
        Schedule s;
        s.args = QStringList{"--seed", QString::number(random.generate()), "--remotes", "3,7:0.5"};
        if (random.bounded(2))
            s.args << "--noise";
        if (random.bounded(2))
            s.args << "--chunks" << "random";
        if (random.bounded(2))
            s.args << "--drop-every" << QString::number(random.bounded(6, 17));
        if (random.bounded(10) < 3) {
            const double rates[] = {0.002, 0.005, 0.01};
            s.args << "--garble" << QString::number(rates[random.bounded(3)]);
            s.garbled = true;
        }
        const int late = random.bounded(10);
        if (late < 2)
            s.args << "--latency" << QString::number(random.bounded(200, 900));
        else if (late < 3 && longRun)
            s.args << "--latency" << QString::number(random.bounded(3000, 3400)); // after the resend
        if (random.bounded(2)) {
            // Most often the radio setup or frequency block of one of the first
            // WRITEs: the settings block is written twice and the transmit and
            // receive blocks never differ here, so their loss changes nothing.
            constexpr int BlockWritesPerWrite = 6, RadioSetupWrite = 3, FrequencyWrite = 4;
            const int n = random.bounded(5) > 0 ? BlockWritesPerWrite * random.bounded(3)
                                                      + (random.bounded(2) ? RadioSetupWrite : FrequencyWrite)
                                                : random.bounded(1, 21);
            s.args << "--ignore-block" << QString::number(n);
        }
        if (random.bounded(10) < 3)
            s.args << "--hangup-after" << QString::number(random.bounded(30, 80)) << "--replug-after"
                   << QString::number(random.bounded(300, 1500));
        s.cycles = random.bounded(2, 5);
        return s;
    }
};

struct Tally
{
    int schedules = 0;
    int cycles = 0;
    int writes = 0;
    int verified = 0;
    int mismatches = 0;       // "reports different"
    int falseMismatches = 0;  // of those, the modem held the model after all (a garbled read-back)
    int notVerified = 0;      // incomplete, no answer, modem gone
    int disagreements = 0;
    int reads = 0;
    int polls = 0;
    int connections = 0;
    QStringList details;
};

} // namespace

class TstSoak : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void ignoredTransmitBlockWrite();
    void faultSchedules();

private:
    // What the status bar said when the last sequence the window started ended.
    QString runCommand(const QString &command);
    // Connected, idle and with a configuration WRITE may send; reconnects to
    // the modem after a pulled cable and READs again after a READ that brought nothing.
    bool ready(SimProcess &sim);
    void edit(int cycle);
    void write(SimProcess &sim, const Schedule &schedule);
    void read(SimProcess &sim, const Schedule &schedule);
    void stabilityCheck(SimProcess &sim);

    QTemporaryDir settingsDir;
    QTemporaryDir linkDir;
    QString link;
    std::unique_ptr<AppUnderTest> app;
    std::unique_ptr<QSignalSpy> sentPolls; // test polls only
    int pollsCounted = 0;                  // of sentPolls, those checked against the modem's log
    QString lastOutcome;
    Tally tally;
};

void TstSoak::initTestCase()
{
    useTestSettings(QStringLiteral("TstSoak"), settingsDir.path());
    QLoggingCategory::setFilterRules(QStringLiteral("diz.*.debug=false"));
    QVERIFY2(QFileInfo(SimProcess::program()).isExecutable(), qPrintable(SimProcess::program()));
    link = linkDir.filePath(QStringLiteral("modem"));
}

QString TstSoak::runCommand(const QString &command)
{
    Exchange *exchange = app->objects().exchange;
    QString said;
    // Read when the window has just said the outcome, before a hang-up noticed later can replace it.
    const QMetaObject::Connection c =
        connect(exchange, &Exchange::sgSequenceFinished, this, [&] { said = app->statusText(); });
    app->press(command);
    const bool ended = app->waitForSequenceEnd(SequenceTimeoutMs);
    disconnect(c);
    if (!ended)
        return QStringLiteral("(still running)");
    return said;
}

bool TstSoak::ready(SimProcess &sim)
{
    Exchange *exchange = app->objects().exchange;
    for (int attempt = 0; attempt < ReadyAttempts; ++attempt) {
        if (!exchange->isOpen()) {
            // The cable is back when the link leads to a device again.
            if (!QTest::qWaitFor([&] { return QFileInfo::exists(link); }, ReplugWaitMs))
                continue;
            if (!app->connectTo(link))
                continue;
            ++tally.connections;
            app->waitForSequenceEnd(SequenceTimeoutMs);
        } else if (!app->button(QStringLiteral("WRITE"))->isEnabled()) {
            runCommand(QStringLiteral("READ"));
        }
        if (exchange->isOpen() && !exchange->isSequenceRunning() && app->button(QStringLiteral("WRITE"))->isEnabled())
            return true;
    }
    qWarning("no writable connection to the modem: %s", qPrintable(app->statusText()));
    Q_UNUSED(sim);
    return false;
}

void TstSoak::edit(int cycle)
{
    // A little, differently each time, so that most WRITEs change the modem.
    auto *parity = app->control<QComboBox>(QStringLiteral("Parity"));
    auto *frameSlider = app->control<QSlider>(QStringLiteral("Radio Delay"));
    auto *power = app->window()->findChild<QDial *>();
    QVERIFY(chooseItem(parity, parity->itemText(cycle % parity->count())));
    stepTo(frameSlider, qBound(frameSlider->minimum(), 10 + cycle % 30, frameSlider->maximum()));
    QVERIFY(stepTo(power, cycle % (power->maximum() + 1)));
    const QList<W_Pb *> channels = app->window()->findChildren<W_Pb *>();
    QTest::mouseClick(channels.at(cycle % channels.size()), Qt::LeftButton);
}

void TstSoak::write(SimProcess &sim, const Schedule &schedule)
{
    const QByteArray model = app->model();
    const QString said = runCommand(QStringLiteral("WRITE"));
    ++tally.writes;
    // WRITE reads back, but never takes over.
    QCOMPARE(app->model().toHex(' '), model.toHex(' '));

    const QByteArray modem = sim.state();
    auto disagree = [&](const QString &why) {
        ++tally.disagreements;
        tally.details << QStringLiteral("%1: \"%2\"; simulator %3; modem %4, model %5")
                             .arg(why, said, schedule.args.join(QLatin1Char(' ')), QString::fromLatin1(modem.toHex()),
                                  QString::fromLatin1(model.toHex()));
    };
    if (said == Verified) {
        ++tally.verified;
        if (modem != model)
            disagree(QStringLiteral("verified, but the modem holds something else"));
    } else if (said.startsWith(ReportsDifferent)) {
        ++tally.mismatches;
        tally.falseMismatches += modem == model ? 1 : 0;
    } else if (std::any_of(NotVerified.begin(), NotVerified.end(), [&](const QString &t) { return said.startsWith(t); })) {
        ++tally.notVerified;
    } else {
        disagree(QStringLiteral("an outcome that is neither verified nor a failure"));
    }
}

void TstSoak::read(SimProcess &sim, const Schedule &schedule)
{
    if (!app->objects().exchange->isOpen())
        return;
    const QByteArray model = app->model();
    const bool modemHoldsModel = sim.state() == model;
    const QString said = runCommand(QStringLiteral("READ"));
    ++tally.reads;
    // Reading back a modem that holds the model changes nothing (a garbled
    // reply may complete with other bytes: the protocol has no checksum).
    if (said.startsWith(QStringLiteral("READ complete")) && modemHoldsModel && !schedule.garbled)
        QCOMPARE(app->model().toHex(' '), model.toHex(' '));
}

void TstSoak::stabilityCheck(SimProcess &sim)
{
    QPushButton *testStart = app->testButton();
    Exchange *exchange = app->objects().exchange;
    if (!exchange->isOpen() || !testStart->isEnabled())
        return;
    QTest::mouseClick(testStart, Qt::LeftButton);
    QCOMPARE(testStart->text(), QStringLiteral("STOP"));
    // The bar keeps the last sequence's 100 until the link's first report,
    // which waits for the test-mode reply or its second timeout.
    const bool zeroed = QTest::qWaitFor([&] { return app->progress()->value() == 0; }, TestModeGiveUpMs);
    QTest::qWait(CheckPollWindows * PollWindowMs);
    const bool stillOpen = exchange->isOpen();
    if (stillOpen) {
        QVERIFY(zeroed);
        QCOMPARE(app->progress()->value(), 0);
        QTest::mouseClick(testStart, Qt::LeftButton);
        QCOMPARE(testStart->text(), QStringLiteral("TEST"));
    }
    const int polls = sentPolls->count();
    QTest::qWait(PollWindowMs / 2);
    int logged = 0;
    for (const SimProcess::LogEntry &e : sim.takeNewLog())
        logged += e.direction == ">>" && e.bytes.startsWith("!01") ? 1 : 0;
    if (stillOpen && exchange->isOpen()) {
        // Every poll the link wrote reached the modem, and none after STOP.
        QCOMPARE(sentPolls->count(), polls);
        QCOMPARE(logged, polls - pollsCounted);
    }
    // A pulled cable loses what was written to it; count afresh from here.
    pollsCounted = sentPolls->count();
    tally.polls = pollsCounted;
}

// The schedules cannot reach this one: the window's transmit and receive
// blocks always equal the simulator's own. A modem configured elsewhere holds
// other ones; WRITE sends the window's, and the modem drops that block write.
void TstSoak::ignoredTransmitBlockWrite()
{
    TempWorkDir workDir;
    QByteArray image = ModemSim::defaultImage();
    constexpr int PropTxOffset = 88, PropTxCommandBytes = 2, PropTxSize = 24;
    for (int i = PropTxOffset + PropTxCommandBytes; i < PropTxOffset + PropTxSize; ++i)
        image[i] = char(0xA5);
    QVERIFY(writeFile(workDir.filePath(QStringLiteral("elsewhere.diz")), image));
    // Block writes 1-4 are the settings (twice), the radio setup and the frequency.
    SimProcess sim({"--config", workDir.filePath(QStringLiteral("elsewhere.diz")), "--ignore-block", "5"});
    QVERIFY2(sim.isRunning(), qPrintable(sim.errorText()));
    app = std::make_unique<AppUnderTest>(sim.devicePath());
    QVERIFY(app->connectTo(sim.devicePath()));
    QVERIFY(app->waitForSequence(SequenceTimeoutMs));

    const QString said = runCommand(QStringLiteral("WRITE"));
    QVERIFY(sim.state() != app->model()); // the modem kept its own transmit block
    QVERIFY2(said.contains(QStringLiteral("transmit block: 8 bytes differ, the first at byte 12 (0x00 \u2192 0xA5)")), qPrintable(said));
    app->press(QStringLiteral("pbOpen"));
    app.reset();
}

void TstSoak::faultSchedules()
{
    const int seconds = soakSeconds();
    const quint32 seed = qEnvironmentVariableIsSet("DIZ_SOAK_SEED")
                             ? quint32(qEnvironmentVariableIntValue("DIZ_SOAK_SEED"))
                             : QRandomGenerator::global()->generate();
    qInfo("soak for %d s, DIZ_SOAK_SEED=%u", seconds, seed);
    QRandomGenerator random(seed);

    TempWorkDir workDir;
    app = std::make_unique<AppUnderTest>(link);
    sentPolls = std::make_unique<QSignalSpy>(app->objects().exchange, &Exchange::sgRequest);
    app->pollAddresses({3, 7});

    std::unique_ptr<SimProcess> sim;
    Schedule schedule;
    qint64 warmKb = -1, peakGrowthKb = 0;
    QElapsedTimer clock;
    clock.start();
    auto timeLeft = [&] { return clock.elapsed() < qint64(seconds) * 1000 || tally.cycles < 2; };
    while (timeLeft()) {
        // A new modem: the window lets go of the old one first.
        if (app->objects().exchange->isOpen())
            app->press(QStringLiteral("pbOpen"));
        sim.reset();
        schedule = Schedule::draw(random, seconds >= LongRunSeconds);
        sim = std::make_unique<SimProcess>(schedule.args + QStringList{"--link", link});
        QVERIFY2(sim->isRunning(), qPrintable(sim->errorText()));
        sim->takeNewLog();
        pollsCounted = sentPolls->count();
        ++tally.schedules;
        qInfo("schedule %d: %s", tally.schedules, qPrintable(schedule.args.join(QLatin1Char(' '))));

        for (int i = 0; i < schedule.cycles && timeLeft(); ++i) {
            QVERIFY2(ready(*sim), qPrintable(schedule.args.join(QLatin1Char(' '))));
            edit(tally.cycles);
            if (QTest::currentTestFailed())
                return;
            write(*sim, schedule);
            if (QTest::currentTestFailed())
                return;
            read(*sim, schedule);
            if (QTest::currentTestFailed())
                return;
            stabilityCheck(*sim);
            if (QTest::currentTestFailed())
                return;

            ++tally.cycles;
            const qint64 kb = residentKb();
            if (tally.cycles == 1)
                warmKb = kb;
            else
                peakGrowthKb = qMax(peakGrowthKb, kb - warmKb);
        }
    }

    // A user whose last WRITE was not verified presses WRITE again.
    bool endedVerified = false;
    for (int i = 0; i < FinalWriteAttempts && !endedVerified; ++i) {
        QVERIFY2(ready(*sim), qPrintable(schedule.args.join(QLatin1Char(' '))));
        const int verifiedBefore = tally.verified;
        write(*sim, schedule);
        endedVerified = tally.verified > verifiedBefore;
    }

    qInfo("%d cycles in %lld s over %d fault schedules: %d WRITEs, %d verified, %d mismatches reported "
          "(%d of them by a garbled read-back), %d not verified (incomplete, no answer or modem gone), "
          "%d disagreements; %d READs, %d connections, %d polls; resident memory %lld kB after warm-up, "
          "growth up to %lld kB",
          tally.cycles, clock.elapsed() / 1000, tally.schedules, tally.writes, tally.verified, tally.mismatches,
          tally.falseMismatches, tally.notVerified, tally.disagreements, tally.reads, tally.connections, tally.polls,
          warmKb, peakGrowthKb);
    for (const QString &d : qAsConst(tally.details))
        qWarning("disagreement: %s", qPrintable(d));

    QCOMPARE(tally.disagreements, 0);
    QVERIFY(endedVerified);
    QCOMPARE(sim->state().toHex(' '), app->model().toHex(' '));
    if (app->objects().exchange->isOpen())
        app->press(QStringLiteral("pbOpen"));
    sim.reset();
    sentPolls.reset();
    app.reset();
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
