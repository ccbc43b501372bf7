/*
 * Runs the whole application against a simulated modem and checks that three views of one poll run
 * agree: the panel's stability record, the rows' tooltips and painted strips, and the exported CSV
 * report. The single test starts the simulator with a remote at address 3 only, polls addresses 3
 * and 7, stops the run, and then compares the record with the simulator's request count, the
 * tooltips, sampled strip pixels and the parsed CSV. The report-name prompt is replaced by a
 * lambda that returns whatever path the test last put in a local string, so each trigger of the
 * export action writes exactly where the test chose. initTestCase must run first: it isolates the
 * settings and fails early if the simulator binary is missing.
 */
#include "control/mainwindow.h"
#include "link/exchange.h"
#include "link/stabilitycsv.h"
#include "support/appundertest.h"
#include "support/simprocess.h"
#include "support/testsettings.h"
#include "support/workdir.h"
#include "widgets/runstrip.h"
#include "widgets/w_test.h"

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Time allowed to connectAndRead for connecting and reading the modem.
constexpr int QuickSequenceMs = 5000;
// One poll window; it bounds the wait for polls and is also the ceiling that every recorded reply
// time must stay under.
constexpr int PollWindowMs = 1000;

// Finds the action by its translated menu text, ellipsis included, so a change to that text in
// MainWindow makes this return null and the QVERIFY fail.
QAction *exportAction(MainWindow *window)
{
    for (QAction *action : window->findChildren<QAction *>())
        if (action->text() == MainWindow::tr("&Export Stability Report\u2026"))
            return action;
    return nullptr;
}

// Returns the tooltip of the row's first direct-child QLabel, which is taken to be the share
// label, or an empty string when the row has none.
QString shareToolTip(W_Adres *row)
{
    for (QLabel *label : row->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
        return label->toolTip();
    return QString();
}

// The summary rows of an exported report, by address: polls, answered, timed out.
QMap<int, QList<int>> summaries(const QByteArray &csv, int *pollRows)
{
    QMap<int, QList<int>> out;
    *pollRows = 0;
    // Column 0 names the row kind. A summary row holds its address in column 3 and its counts in
    // columns 4 to 6. Missing fields read as 0 through value() and toInt(), and a second summary
    // for the same address replaces the first.
    for (const QByteArray &line : csv.split('\n')) {
        const QList<QByteArray> f = line.split(',');
        if (f.value(0) == "poll")
            ++*pollRows;
        if (f.value(0) == "summary")
            out.insert(f.value(3).toInt(), {f.value(4).toInt(), f.value(5).toInt(), f.value(6).toInt()});
    }
    return out;
}

} // namespace

class TstStabilityReport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void runAgainstTheSimulatorShowsAndExportsItsRecord();

private:
    // Lives as long as the test object, so the settings written under it last through every test
    // function.
    QTemporaryDir settingsDir;
};

void TstStabilityReport::initTestCase()
{
    useTestSettings(QStringLiteral("TstStabilityReport"), settingsDir.path());
    QLoggingCategory::setFilterRules(QStringLiteral("diz.*.debug=false"));
    // Fails with the simulator's path in the message, before any test needs the process.
    QVERIFY2(QFileInfo(SimProcess::program()).isExecutable(), qPrintable(SimProcess::program()));
}

// Address 3 answers, 7 has no remote: the rows' figures, their strips and the
// exported report all tell the same run.
void TstStabilityReport::runAgainstTheSimulatorShowsAndExportsItsRecord()
{
    TempWorkDir workDir;
    // Only address 3 has a remote, so polls to 7 can only time out.
    SimProcess sim({"--no-pace", "--remotes", "3"});
    QVERIFY2(sim.isRunning(), qPrintable(sim.errorText()));
    AppUnderTest app(sim.devicePath());
    MainWindow *window = app.window();
    QString asked;
    // The lambda captures asked by reference, so each export uses the path assigned just before
    // the trigger.
    window->setReportNamePrompt([&](QWidget *) { return asked; });
    QAction *exportReport = exportAction(window);
    QVERIFY(exportReport);

    // Nothing polled yet: nothing to export, and no file is asked for.
    asked = workDir.filePath(QStringLiteral("early.csv"));
    // With no poll recorded yet, the export must refuse before it asks for a file, so nothing may
    // appear at the asked path.
    exportReport->trigger();
    QCOMPARE(app.statusText(), QStringLiteral("Not exported: the stability check has no poll to report yet"));
    QVERIFY(!QFile::exists(asked));

    QVERIFY(app.connectAndRead(sim.devicePath(), QuickSequenceMs));
    auto *panel = window->findChild<W_Test *>();
    app.pollAddresses({3, 7});
    W_Adres *answering = panel->row(0);
    W_Adres *silent = panel->row(1);

    QPushButton *start = app.testButton();
    QTest::mouseClick(start, Qt::LeftButton);
    // Waits up to six poll windows for two polls of the silent address, so both addresses have at
    // least two entries before STOP.
    QVERIFY(QTest::qWaitFor([&] { return panel->record().figuresOf(7).polls >= 2; }, 6 * PollWindowMs));
    QTest::mouseClick(start, Qt::LeftButton);
    QCOMPARE(start->text(), QStringLiteral("TEST"));

    const StabilityRecord::Figures three = panel->record().figuresOf(3);
    const StabilityRecord::Figures seven = panel->record().figuresOf(7);
    QVERIFY(three.polls >= 2);
    QCOMPARE(three.answered, three.polls);
    QCOMPARE(three.times.count, three.polls);
    QVERIFY(three.times.min <= three.times.mean() && three.times.mean() <= three.times.max);
    QVERIFY(three.times.max < PollWindowMs);
    QCOMPARE(seven.answered, 0);
    QCOMPARE(seven.times.count, 0);
    // Every poll the modem got ended in the record, but one STOP may have cut short.
    const int polled = sim.requestCount("!01");
    // The simulator may have received one more "!01" request than the record holds, because a poll
    // in flight at STOP is dropped. For example, 5 requests against 2 + 2 recorded polls passes,
    // while 6 would fail.
    QVERIFY2(polled - (three.polls + seven.polls) <= 1, qPrintable(QString::number(polled)));

    // The rows say the figures in their tooltips and picture them in their strips.
    const QString counts = QStringLiteral("Since the test started: %1 polls sent, %2 answered, %3 timed out.");
    // The answering row must report all polls answered and none timed out; the silent row, further
    // down, must report the reverse.
    QVERIFY2(shareToolTip(answering).contains(counts.arg(three.polls).arg(three.polls).arg(0)),
             qPrintable(shareToolTip(answering)));
    QVERIFY(shareToolTip(answering).contains(QStringLiteral("Reply time: last %1 ms").arg(three.times.last)));
    QVERIFY2(shareToolTip(silent).contains(counts.arg(seven.polls).arg(0).arg(seven.polls)),
             qPrintable(shareToolTip(silent)));
    QVERIFY(!shareToolTip(silent).contains(QStringLiteral("Reply time")));
    QVERIFY(!answering->runStrip()->timeline().isEmpty());
    for (const StabilityRecord::Span &span : answering->runStrip()->timeline())
        QCOMPARE(span.share(), 1.0);
    for (const StabilityRecord::Span &span : silent->runStrip()->timeline())
        QCOMPARE(span.share(), 0.0);
    // As painted: all green for the answering address, all red for the silent one.
    for (const auto &[row, colour] : {std::pair<W_Adres *, QColor>{answering, Qt::green}, {silent, Qt::red}}) {
        // Samples the painted strip at three points (top-left corner, bottom middle, right
        // middle), and each must be exactly the expected colour.
        const QImage strip = row->runStrip()->grab().toImage();
        QVERIFY(!strip.isNull());
        for (const QPoint &at : {QPoint(0, 0), QPoint(strip.width() / 2, strip.height() - 1),
                                 QPoint(strip.width() - 1, strip.height() / 2)})
            QCOMPARE(strip.pixelColor(at), colour);
    }

    // The report holds after STOP, and says what the rows say.
    asked = workDir.filePath(QStringLiteral("check.csv"));
    exportReport->trigger();
    // The status message shows the path with native separators, so the expected text converts it
    // the same way.
    QCOMPARE(app.statusText(), QStringLiteral("Stability report exported to %1").arg(QDir::toNativeSeparators(asked)));
    const std::optional<QByteArray> csv = readFile(asked);
    QVERIFY(csv);
    QVERIFY(csv->startsWith(QByteArray(StabilityCsv::Header) + '\n'));
    int pollRows = 0;
    const QMap<int, QList<int>> said = summaries(*csv, &pollRows);
    // value() yields an empty list for an absent address, so a missing summary fails here. The
    // size check then rules out extra addresses, and the poll-row count must equal one row per
    // recorded poll.
    QCOMPARE(said.value(3), (QList<int>{three.polls, three.polls, 0}));
    QCOMPARE(said.value(7), (QList<int>{seven.polls, 0, seven.polls}));
    QCOMPARE(said.size(), 2);
    QCOMPARE(pollRows, three.polls + seven.polls);

    // A folder that is not there: nothing written, and the status bar says why.
    asked = workDir.filePath(QStringLiteral("gone/check.csv"));
    exportReport->trigger();
    QVERIFY2(app.statusText().startsWith(QStringLiteral("Stability report not exported: %1 (")
                                             .arg(QDir::toNativeSeparators(asked))),
             qPrintable(app.statusText()));
    QVERIFY(!QFile::exists(asked));

    // CLEAN TEST starts the record afresh, as it does the strips.
    QPushButton *clean = nullptr;
    // Looks the button up by its text; if several matched, the last would be used.
    for (QPushButton *b : panel->findChildren<QPushButton *>())
        if (b->text() == QLatin1String("CLEAN TEST"))
            clean = b;
    QVERIFY(clean);
    QTest::mouseClick(clean, Qt::LeftButton);
    // After CLEAN TEST, the record, the strip's timeline and the tooltip counts must all be empty
    // again.
    QVERIFY(panel->record().isEmpty());
    QVERIFY(answering->runStrip()->timeline().isEmpty());
    QVERIFY(!shareToolTip(answering).contains(QStringLiteral("Since the test started")));
}

// QTEST_MAIN builds a full application object, which the widgets and grabs above need.
QTEST_MAIN(TstStabilityReport)
#include "tst_stabilityreport.moc"
