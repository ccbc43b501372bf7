// A long session against a faulty modem: the window cycles edit, WRITE, READ
// and the stability check against the simulator under seeded fault
// schedules: stray bytes, dropped requests, garbled replies, replies in
// random pieces, late replies, a block write the modem acknowledges but does
// not store, and a cable pulled and plugged in again. Each schedule is one
// simulator run; the schedules come from one seed.
//
// Under CTest the same few seeds run every time, each for the same number of
// schedules, so that the same program gives the same result. By hand:
//   DIZ_SOAK_SEED=<0..4294967295>  that seed only (every seed printed replays)
//   DIZ_SOAK_SEED=random           a new seed, printed
//   DIZ_SOAK_SCHEDULES=<n>         that many schedules per seed
//   DIZ_SOAK_SECONDS=<s>           as many schedules as fit in s seconds (the
//                                  long run; it prints the count that replays it)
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
#include <QPair>
#include <QPixmapCache>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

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

// The seeds CTest runs, each for its number of schedules. 3080622894 once
// ended its run of 60 s unverified: its second schedule garbles replies and
// pulls the cable every 35 requests, so a WRITE rarely completes unharmed
// there, and six tries at the end were not always enough.
struct FixedRun
{
    quint32 seed;
    int schedules;
};
// Together they take dropped and garbled replies, replies in pieces, stray bytes,
// lost block writes and pulled cables, in about as long as a minute's soak did.
constexpr FixedRun FixedRuns[] = {
    {3080622894u, 2},
    {2, 1},
};
// A seed given by hand, or a new one, without DIZ_SOAK_SCHEDULES or DIZ_SOAK_SECONDS.
constexpr int DefaultSchedules = 3;
// Replies late enough to come after the link's resend make every sequence
// slow; only long runs get that far.
constexpr int LateRepliesFromSchedule = 6;
// A sequence with every request lost once or twice, or answered late, still ends well within this.
constexpr int SequenceTimeoutMs = 90000;
constexpr int PollWindowMs = 1000;
constexpr int TestModeGiveUpMs = 2 * 3000 + 1000;
constexpr int CheckPollWindows = 3;
// Tries to get a connected window with a configuration it may WRITE.
constexpr int ReadyAttempts = 8;
constexpr int ModemLogShown = 40;
constexpr int ReplugWaitMs = 10000;
constexpr qint64 MaxGrowthKb = 5 * 1024;
// Slack for the last schedule and the closing WRITE beyond the soak's own length.
constexpr int FunctionSlackSeconds = 300;
// A schedule of four cycles with every sequence slow still ends within this.
constexpr int ScheduleBoundSeconds = 240;

const QString Verified = QStringLiteral("WRITE complete \u2014 verified");
// "…reports different: parity 2 → 1", or for several "…reports 3 differences — see details".
const QString ReportsDifferent = QStringLiteral("WRITE complete, but the modem reports ");
// The other ways a WRITE may end, each saying it was not verified.
const QStringList NotVerified = {
    QStringLiteral("The modem went away during WRITE"),
    QStringLiteral("WRITE incomplete"),
    QStringLiteral("WRITE sent; not verified"),
    QStringLiteral("The modem on "),
};

// How far one seed runs: a number of schedules, or as many as begin within
// a time (the long run by hand; it prints the number that replays it).
struct Length
{
    int schedules = 0;
    int seconds = 0;
};

// A decimal number from 0 to `highest`, as the environment gives it: digits only.
std::optional<quint64> environmentNumber(const char *name, quint64 highest)
{
    const QString text = qEnvironmentVariable(name);
    const bool digits = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
    bool ok = false;
    const quint64 value = digits ? text.toULongLong(&ok, 10) : 0;
    if (!ok || value > highest)
        return std::nullopt;
    return value;
}

// The runs DIZ_SOAK_SEED, DIZ_SOAK_SCHEDULES and DIZ_SOAK_SECONDS ask for;
// none, and `error` says why, when one of them is not understood.
QList<QPair<quint32, Length>> requestedRuns(QString *error)
{
    const auto bad = [error](const char *name, const QString &wanted) {
        *error = QStringLiteral("%1=\"%2\" is not %3").arg(QLatin1String(name), qEnvironmentVariable(name), wanted);
        return QList<QPair<quint32, Length>>();
    };
    Length length;
    if (qEnvironmentVariableIsSet("DIZ_SOAK_SECONDS")) {
        const std::optional<quint64> seconds = environmentNumber("DIZ_SOAK_SECONDS", std::numeric_limits<int>::max() / 1000);
        if (!seconds || *seconds == 0)
            return bad("DIZ_SOAK_SECONDS", QStringLiteral("a number of seconds"));
        length.seconds = int(*seconds);
    }
    if (qEnvironmentVariableIsSet("DIZ_SOAK_SCHEDULES")) {
        const std::optional<quint64> schedules = environmentNumber("DIZ_SOAK_SCHEDULES", 1000000);
        if (!schedules || *schedules == 0)
            return bad("DIZ_SOAK_SCHEDULES", QStringLiteral("a number of schedules"));
        length.schedules = int(*schedules);
    }
    if (!qEnvironmentVariableIsSet("DIZ_SOAK_SEED")) {
        QList<QPair<quint32, Length>> runs;
        for (const FixedRun &run : FixedRuns)
            runs.append({run.seed, length.seconds || length.schedules ? length : Length{run.schedules, 0}});
        return runs;
    }
    if (!length.seconds && !length.schedules)
        length.schedules = DefaultSchedules;
    if (qEnvironmentVariable("DIZ_SOAK_SEED") == QLatin1String("random"))
        return {{QRandomGenerator::global()->generate(), length}};
    const std::optional<quint64> seed = environmentNumber("DIZ_SOAK_SEED", std::numeric_limits<quint32>::max());
    if (!seed)
        return bad("DIZ_SOAK_SEED", QStringLiteral("a seed from 0 to 4294967295 or \"random\""));
    return {{quint32(*seed), length}};
}

// Qt Test's limit for one run of the soak.
int functionSeconds(const QList<QPair<quint32, Length>> &runs)
{
    int longest = 0;
    for (const auto &run : runs)
        longest = qMax(longest, run.second.seconds + run.second.schedules * ScheduleBoundSeconds);
    return longest + FunctionSlackSeconds;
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

    static Schedule draw(QRandomGenerator &random, int number)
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
        else if (late < 3 && number >= LateRepliesFromSchedule)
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
public:
    // Run by QTEST_MAIN before the application exists, while Qt Test's settings can still change.
    static void initMain();

private slots:
    void initTestCase();
    void ignoredTransmitBlockWrite();
    void faultSchedules_data();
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
    QString lastWrite; // what the status bar said at the end of the last WRITE
    Tally tally;
};

void TstSoak::initTestCase()
{
    useTestSettings(QStringLiteral("TstSoak"), settingsDir.path());
    QLoggingCategory::setFilterRules(QStringLiteral("diz.*.debug=false"));
    QVERIFY2(QFileInfo(SimProcess::program()).isExecutable(), qPrintable(SimProcess::program()));
    link = linkDir.filePath(QStringLiteral("modem"));
    QString error;
    QVERIFY2(!requestedRuns(&error).isEmpty(), qPrintable(error));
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
    // What the modem last saw and did, to tell a window that gave up from a modem that did.
    const QList<SimProcess::LogEntry> log = sim.log();
    for (int i = qMax(0, log.size() - ModemLogShown); i < log.size(); ++i)
        qWarning("modem: %s %s %s", log.at(i).direction.constData(), log.at(i).bytes.toHex(' ').constData(),
                 qPrintable(log.at(i).note));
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
    lastWrite = said;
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

void TstSoak::faultSchedules_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("schedules");
    QTest::addColumn<int>("seconds");
    QString error;
    for (const auto &run : requestedRuns(&error))
        QTest::addRow("seed %u", run.first) << run.first << run.second.schedules << run.second.seconds;
}

void TstSoak::faultSchedules()
{
    QFETCH(quint32, seed);
    QFETCH(int, schedules);
    QFETCH(int, seconds);
    tally = Tally();
    if (seconds > 0)
        qInfo("soak for %d s, DIZ_SOAK_SEED=%u", seconds, seed);
    else
        qInfo("soak of %d schedules, DIZ_SOAK_SEED=%u", schedules, seed);
    // Printed however the run ends: these two repeat its schedules.
    struct Replay
    {
        quint32 seed;
        const int &schedules;
        ~Replay() { qInfo("replay: DIZ_SOAK_SEED=%u DIZ_SOAK_SCHEDULES=%d", seed, schedules); }
    } replay{seed, tally.schedules};
    QRandomGenerator random(seed);

    TempWorkDir workDir;
    app = std::make_unique<AppUnderTest>(link);
    sentPolls = std::make_unique<QSignalSpy>(app->objects().exchange, &Exchange::sgRequest);
    pollsCounted = 0;
    app->pollAddresses({3, 7});

    std::unique_ptr<SimProcess> sim;
    Schedule schedule;
    qint64 warmKb = -1, peakGrowthKb = 0;
    QElapsedTimer clock;
    clock.start();
    // A schedule once begun runs all its cycles, so that its number alone repeats a timed run.
    auto another = [&] {
        return seconds > 0 ? clock.elapsed() < qint64(seconds) * 1000 || tally.cycles < 2
                           : tally.schedules < schedules;
    };
    while (another()) {
        // A new modem: the window lets go of the old one first.
        if (app->objects().exchange->isOpen())
            app->press(QStringLiteral("pbOpen"));
        sim.reset();
        schedule = Schedule::draw(random, tally.schedules + 1);
        sim = std::make_unique<SimProcess>(schedule.args + QStringList{"--link", link});
        QVERIFY2(sim->isRunning(), qPrintable(sim->errorText()));
        sim->takeNewLog();
        pollsCounted = sentPolls->count();
        ++tally.schedules;
        qInfo("schedule %d: %s", tally.schedules, qPrintable(schedule.args.join(QLatin1Char(' '))));

        for (int i = 0; i < schedule.cycles; ++i) {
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

    // Whatever the faults left in the window, a modem without any, holding
    // what the last one held, gets the next edit verified at the first WRITE.
    const QByteArray held = sim->state();
    if (app->objects().exchange->isOpen())
        app->press(QStringLiteral("pbOpen"));
    sim.reset();
    QVERIFY(writeFile(workDir.filePath(QStringLiteral("held.diz")), held));
    const Schedule healthy{{"--config", workDir.filePath(QStringLiteral("held.diz"))}};
    sim = std::make_unique<SimProcess>(healthy.args + QStringList{"--link", link});
    QVERIFY2(sim->isRunning(), qPrintable(sim->errorText()));
    QVERIFY2(ready(*sim), qPrintable(app->statusText()));
    edit(tally.cycles);
    write(*sim, healthy);

    qInfo("%d cycles in %lld s over %d fault schedules: %d WRITEs, %d verified, %d mismatches reported "
          "(%d of them by a garbled read-back), %d not verified (incomplete, no answer or modem gone), "
          "%d disagreements; %d READs, %d connections, %d polls; resident memory %lld kB after warm-up, "
          "growth up to %lld kB",
          tally.cycles, clock.elapsed() / 1000, tally.schedules, tally.writes, tally.verified, tally.mismatches,
          tally.falseMismatches, tally.notVerified, tally.disagreements, tally.reads, tally.connections, tally.polls,
          warmKb, peakGrowthKb);
    for (const QString &d : std::as_const(tally.details))
        qWarning("disagreement: %s", qPrintable(d));

    QCOMPARE(tally.disagreements, 0);
    QCOMPARE(lastWrite, Verified);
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

void TstSoak::initMain()
{
    // Qt Test ends a test function after five minutes unless told otherwise.
    QString error;
    if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
        qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number(functionSeconds(requestedRuns(&error)) * 1000));
}

QTEST_MAIN(TstSoak)
#include "tst_soak.moc"
