#include "control/mainwindow.h"
#include "link/exchange.h"
#include "support/appundertest.h"
#include "support/simprocess.h"
#include "support/storingmodem.h"
#include "support/testsettings.h"
#include "support/workdir.h"
#include "tools/modemsim/ptyline.h"
#include "widgets/w_test.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

constexpr int PollWindowMs = 1000;
constexpr int CommandMs = 90000;
// A READ where every reply comes late by the simulator's latency.
constexpr int SlowSequenceMs = 30000;
// Polls the window waits for, per address, before the shares are compared.
constexpr int DecidedPolls = 2;
constexpr int ChatterBytes = 4 * 1024 * 1024;
constexpr int ChatterChunk = 64 * 1024;

// Answered share per address: 1 (every poll answered) or 0 (none).
using Shares = QMap<int, double>;

// "3: 100 %, 7: 0 %"
QString said(const Shares &shares)
{
    QStringList parts;
    for (auto s = shares.cbegin(); s != shares.cend(); ++s)
        parts << QStringLiteral("%1: %2 %").arg(s.key()).arg(s.value() * 100);
    return parts.join(QStringLiteral(", "));
}

// Polls of the row that ended answered or unanswered.
int decided(const W_Adres *row)
{
    const QVector<Qt::GlobalColor> colours = row->colors();
    return int(colours.count(Qt::green) + colours.count(Qt::red));
}

QString dizctlProgram()
{
    return QFileInfo(QCoreApplication::applicationDirPath() + "/../tools/dizctl").absoluteFilePath();
}

QString addressList(const QList<int> &addresses)
{
    QStringList list;
    for (int a : addresses)
        list << QString::number(a);
    return list.join(QLatin1Char(','));
}

} // namespace

class TstLinkNoise : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void pollShares_data();
    void pollShares();
    void idleChatterIsReadAndDropped();

private:
    Shares windowShares(const QStringList &simArguments, const QList<int> &addresses);
    Shares dizctlShares(const QStringList &simArguments, const QList<int> &addresses);

    QTemporaryDir settingsDir;
};

void TstLinkNoise::initTestCase()
{
    useTestSettings(QStringLiteral("TstLinkNoise"), settingsDir.path());
}

// The same simulated line, once under the window and once under dizctl:
// every remote that answers is counted as answering whatever stray bytes
// come around its answers, and an answer that comes after its poll's window
// counts for no poll at all, in particular not for the address polled then.
void TstLinkNoise::pollShares_data()
{
    QTest::addColumn<QStringList>("simArguments");
    QTest::addColumn<QList<int>>("addresses");
    QTest::addColumn<Shares>("expected");

    QTest::newRow("noise after every answer")
        << QStringList{"--no-pace", "--remotes", "3,7", "--noise", "--seed", "5"} << QList<int>{3, 7}
        << Shares{{3, 1.0}, {7, 1.0}};
    QTest::newRow("noise, replies in random pieces")
        << QStringList{"--no-pace", "--remotes", "3,7", "--noise", "--chunks", "random", "--seed", "11"}
        << QList<int>{3, 7} << Shares{{3, 1.0}, {7, 1.0}};
    QTest::newRow("paced line, noise, pieces, a silent address")
        << QStringList{"--remotes", "3", "--noise", "--chunks", "random", "--seed", "23"} << QList<int>{3, 9}
        << Shares{{3, 1.0}, {9, 0.0}};
    // Each answer of 3 comes half-way through the window of 9, which has no remote.
    QTest::newRow("late answers")
        << QStringList{"--no-pace", "--remotes", "3", "--latency", QString::number(PollWindowMs * 3 / 2), "--seed", "7"}
        << QList<int>{3, 9} << Shares{{3, 0.0}, {9, 0.0}};
}

void TstLinkNoise::pollShares()
{
    QFETCH(QStringList, simArguments);
    QFETCH(QList<int>, addresses);
    QFETCH(Shares, expected);

    const Shares window = windowShares(simArguments, addresses);
    const Shares dizctl = dizctlShares(simArguments, addresses);
    QCOMPARE(said(window), said(expected));
    QCOMPARE(said(dizctl), said(expected));
}

Shares TstLinkNoise::windowShares(const QStringList &simArguments, const QList<int> &addresses)
{
    TempWorkDir workDir;
    SimProcess sim(simArguments);
    if (!sim.isRunning())
        return {};
    AppUnderTest app(sim.devicePath());
    if (!app.connectTo(sim.devicePath()) || !app.waitForSequence(SlowSequenceMs))
        return {};
    app.pollAddresses(addresses);
    auto *panel = app.window()->findChild<W_Test *>();
    QTest::mouseClick(app.testButton(), Qt::LeftButton);
    const bool enough = QTest::qWaitFor(
        [&] {
            for (int i = 0; i < addresses.size(); ++i)
                if (decided(panel->row(i)) < DecidedPolls)
                    return false;
            return true;
        },
        (DecidedPolls + 2) * int(addresses.size()) * PollWindowMs);
    QTest::mouseClick(app.testButton(), Qt::LeftButton);
    if (!enough)
        return {};

    // As the row's end shows it: "answered/decided · overall percent %".
    const QRegularExpression shown(QStringLiteral("^(\\d+)/(\\d+) \u00B7 overall (\\d+) %$"));
    Shares shares;
    for (int i = 0; i < addresses.size(); ++i) {
        const W_Adres *row = panel->row(i);
        const QRegularExpressionMatch m = shown.match(row->shareText());
        if (m.hasMatch())
            shares.insert(row->adres(), m.captured(3).toInt() / 100.0);
    }
    return shares;
}

Shares TstLinkNoise::dizctlShares(const QStringList &simArguments, const QList<int> &addresses)
{
    SimProcess sim(simArguments);
    if (!sim.isRunning())
        return {};
    QProcess dizctl;
    const int seconds = DecidedPolls * int(addresses.size());
    dizctl.start(dizctlProgram(), {"check", sim.devicePath(), "--addresses", addressList(addresses), "--duration",
                                   QStringLiteral("%1s").arg(seconds), "--json"});
    if (!dizctl.waitForStarted() || !QTest::qWaitFor([&] { return dizctl.state() == QProcess::NotRunning; }, CommandMs))
        return {};
    Shares shares;
    for (const QByteArray &line : dizctl.readAllStandardOutput().split('\n')) {
        const QJsonObject row = QJsonDocument::fromJson(line).object();
        if (row.contains(QLatin1String("address")) && row.value(QLatin1String("polls")).toInt() > 0)
            shares.insert(row.value(QLatin1String("address")).toInt(), row.value(QLatin1String("share")).toDouble());
    }
    return shares;
}

// A peer that chatters at an open port while nothing is asked: the window
// reads and drops the bytes as they come, holding none of them, and the next
// READ is answered as usual.
void TstLinkNoise::idleChatterIsReadAndDropped()
{
    TempWorkDir workDir;
    StoringModem modem;
    AppUnderTest app(modem.pty.slavePath());
    QVERIFY(app.connectTo(modem.pty.slavePath()));
    QVERIFY(app.waitForSequence(5000));
    QVERIFY(!app.objects().exchange->isSequenceRunning());

    auto *port = app.objects().exchange->findChild<QSerialPort *>();
    QVERIFY(port);
    qint64 mostHeld = 0;
    // Runs after the link's own handler of the same notice.
    connect(port, &QIODevice::readyRead, this, [&] { mostHeld = qMax(mostHeld, port->bytesAvailable()); });

    QRandomGenerator random(19);
    QByteArray chunk(ChatterChunk, '\0');
    for (int sent = 0; sent < ChatterBytes; sent += chunk.size()) {
        for (char &c : chunk)
            c = char(random.bounded(256));
        modem.pty.write(chunk);
    }
    // Until the line has given the program every byte.
    QVERIFY(QTest::qWaitFor([&] { return unreadOnLine(modem.pty.slavePath()) == 0; }, 10000));
    QCOMPARE(port->bytesAvailable(), qint64(0));
    QCOMPARE(mostHeld, qint64(0));

    QVERIFY(app.runSequence(QStringLiteral("READ"), 5000));
    QVERIFY2(app.statusText().startsWith(QStringLiteral("READ complete")), qPrintable(app.statusText()));
}

QTEST_MAIN(TstLinkNoise)
#include "tst_linknoise.moc"
