// A line that garbles the modem's replies: the protocol has no checksum, so a
// READ takes a block only once it has come back the same twice, and says
// which block it could not read. Over the simulator's --garble at fixed
// seeds, no READ ever shows a value the modem does not hold, and READ then
// WRITE leaves the modem as it was.

#include "control/mainwindow.h"
#include "link/exchange.h"
#include "link/modemidentity.h"
#include "support/appundertest.h"
#include "support/simprocess.h"
#include "support/testsettings.h"
#include "support/windowtitle.h"
#include "support/workdir.h"
#include "tools/modemsim/modemsim.h"

#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Resends come 20 times sooner than on a real line, so that a garbled
// frame costs 150 ms instead of 3 s; the replies come unpaced.
constexpr double IntervalScale = 0.05;
constexpr int SequenceMs = 30000;
// READs pressed until one is taken, so that WRITE has a configuration to send.
constexpr int ReadTries = 6;

const QString Title = QStringLiteral("Diz Конфигуратор v.2.2.19");

// "READ: the radio setup block, frequency block could not be read consistently; ..."
const QRegularExpression Refused(QStringLiteral(
    "^READ: the ((radio module text|firmware text|device settings block|radio setup block|frequency block)"
    "(, )?)+ could not be read consistently; nothing was taken over \u2014 press READ again$"));

struct Tally {
    int reads = 0;
    int taken = 0;
    int refused = 0;
    int writes = 0;
};

} // namespace

class TstConsistentRead : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void garbledLine_data();
    void garbledLine();

private:
    // What one READ left in the window: taken whole, or nothing taken and said so.
    bool checkRead(const AppUnderTest &app, const SimProcess &sim, const QByteArray &before, bool *taken);

    QTemporaryDir settingsDir;
    Tally tally;
};

void TstConsistentRead::initTestCase()
{
    useTestSettings(QStringLiteral("TstConsistentRead"), settingsDir.path());
    QLoggingCategory::setFilterRules(QStringLiteral("diz.*.debug=false"));
    QVERIFY2(QFileInfo(SimProcess::program()).isExecutable(), qPrintable(SimProcess::program()));
}

void TstConsistentRead::cleanupTestCase()
{
    qInfo("%d READs: %d taken, %d refused, 0 wrong values; %d WRITEs left the modem unchanged", tally.reads,
          tally.taken, tally.refused, tally.writes);
    // The table exercises both ends: a line this bad refuses some READs, and takes others.
    QVERIFY(tally.taken > 0);
    QVERIFY(tally.refused > 0);
}

void TstConsistentRead::garbledLine_data()
{
    QTest::addColumn<QString>("rate");
    QTest::addColumn<int>("seed");
    for (const char *rate : {"0.003", "0.01", "0.03"}) {
        for (int seed : {1, 5, 11, 23})
            QTest::addRow("garble %s seed %d", rate, seed) << QString::fromLatin1(rate) << seed;
    }
}

bool TstConsistentRead::checkRead(const AppUnderTest &app, const SimProcess &sim, const QByteArray &before,
                                  bool *taken)
{
    ++tally.reads;
    const QString status = app.statusText();
    const QString title = shownTitle(app.window());
    const QString module = app.control<QLineEdit>(QStringLiteral("Radio module"))->text();
    ModemIdentity shown;
    shown.takeFirmware({ModemSim::DefaultFirmware, ModemSim::DefaultHardware});
    shown.takeRfVersion({ModemSim::DefaultRfVersion});
    const QString shownModule = shown.radioModule;
    const QString readTitle = Title + QStringLiteral("   Hardware: %1   Firmware: %2").arg(shown.hardware, shown.firmware);
    // The texts: the modem's own, or none.
    if ((title != Title && title != readTitle) || (!module.isEmpty() && module != shownModule)) {
        qWarning("wrong text taken: title \"%s\", radio module \"%s\"", qPrintable(title), qPrintable(module));
        return false;
    }
    *taken = app.model() == sim.state();
    if (*taken) {
        ++tally.taken;
        return app.button(QStringLiteral("WRITE"))->isEnabled();
    }
    // Not taken: the window holds what it held, and says why.
    if (app.model() != before) {
        qWarning("wrong values taken; said: %s\n  modem:  %s\n  window: %s", qPrintable(status),
                 sim.state().toHex(' ').constData(), app.model().toHex(' ').constData());
        return false;
    }
    if (Refused.match(status).hasMatch()) {
        ++tally.refused;
        return true;
    }
    // Replies lost on both sends: an incomplete READ that took nothing.
    return status.startsWith(QStringLiteral("READ incomplete")) && status.contains(QStringLiteral("nothing was taken"));
}

void TstConsistentRead::garbledLine()
{
    QFETCH(QString, rate);
    QFETCH(int, seed);
    TempWorkDir workDir;
    SimProcess sim({"--no-pace", "--garble", rate, "--seed", QString::number(seed)});
    QVERIFY2(sim.isRunning(), qPrintable(sim.errorText()));
    const QByteArray modem = sim.state();
    AppUnderTest app(sim.devicePath());
    app.objects().exchange->setIntervalScale(IntervalScale);
    const QByteArray before = app.model();
    QVERIFY(modem != before);

    QVERIFY(app.connectTo(sim.devicePath()));
    bool taken = false;
    for (int i = 0; i < ReadTries && !taken; ++i) {
        if (i > 0)
            app.press(QStringLiteral("READ"));
        QVERIFY(app.waitForSequenceEnd(SequenceMs));
        QVERIFY2(checkRead(app, sim, before, &taken), qPrintable(app.statusText()));
    }
    if (!taken)
        return; // every READ refused: WRITE stays disabled, nothing to send

    // The modem holds what READ took: WRITE changes nothing, and says nothing
    // is different, however its read-back was garbled.
    app.press(QStringLiteral("WRITE"));
    QVERIFY(app.waitForSequenceEnd(SequenceMs));
    QCOMPARE(sim.state().toHex(' '), modem.toHex(' '));
    QVERIFY2(!app.statusText().contains(QStringLiteral("but the modem reports")), qPrintable(app.statusText()));
    ++tally.writes;
}

QTEST_MAIN(TstConsistentRead)
#include "tst_consistentread.moc"
