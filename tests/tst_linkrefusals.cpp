// The device link's refusals: no sequence over a closed port or over a
// running one, and a stability check stopped by whoever hears a poll's end.
#include "link/exchange.h"
#include "model/configmodel.h"
#include "support/pty.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// Timers at a hundredth: a request unanswered twice is given up in 60 ms.
constexpr double FastTimers = 0.01;

int countOf(const QByteArray &haystack, const QByteArray &needle)
{
    int n = 0;
    for (int at = haystack.indexOf(needle); at >= 0; at = haystack.indexOf(needle, at + 1))
        ++n;
    return n;
}

} // namespace

class TstLinkRefusals : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void noSequenceOverClosedPort();
    void noSequenceOverRunningOne();
    void checkStoppedByPollReceiver();

private:
    std::unique_ptr<PtyPeer> modem; // answers nothing
    std::unique_ptr<ConfigModel> model;
    std::unique_ptr<Exchange> exchange;
    std::unique_ptr<QSignalSpy> started;
};

void TstLinkRefusals::init()
{
    registerTypeParser();
    qRegisterMetaType<Exchange::Sequence>();
    modem = std::make_unique<PtyPeer>();
    QVERIFY(modem->isOpen());
    model = std::make_unique<ConfigModel>();
    exchange = std::make_unique<Exchange>(model.get());
    exchange->setIntervalScale(FastTimers);
    started = std::make_unique<QSignalSpy>(exchange.get(), &Exchange::sgSequenceStarted);
}

void TstLinkRefusals::cleanup()
{
    started.reset();
    exchange.reset();
    model.reset();
    modem.reset();
}

void TstLinkRefusals::noSequenceOverClosedPort()
{
    QSignalSpy requests(exchange.get(), &Exchange::sgRequest);
    QVERIFY(!exchange->readSettings());
    QVERIFY(!exchange->writeSettings());
    QVERIFY(!exchange->startTest(QByteArray(1, '\x03')));
    QCOMPARE(started->count(), 0);
    QCOMPARE(exchange->countParsers(), 0);
    QVERIFY(!exchange->isSequenceRunning());
    QTest::qWait(50);
    QCOMPARE(requests.count(), 0);
}

void TstLinkRefusals::noSequenceOverRunningOne()
{
    // Opening starts the READ; the silent modem keeps it waiting on its first request.
    exchange->setIntervalScale(1.0);
    QVERIFY(exchange->portOpen(modem->slavePath()));
    QVERIFY(exchange->isSequenceRunning());
    QCOMPARE(started->count(), 1);
    const int queued = exchange->countParsers();

    QVERIFY(!exchange->readSettings());
    QVERIFY(!exchange->writeSettings());
    QVERIFY(!exchange->startTest(QByteArray(1, '\x03')));
    QCOMPARE(started->count(), 1);
    QCOMPARE(exchange->countParsers(), queued);
    // Only the READ's first request reached the modem.
    QVERIFY(modem->waitForReceived(2));
    QTest::qWait(50);
    QCOMPARE(modem->received().toHex(' '), QByteArray("00 01"));
}

void TstLinkRefusals::checkStoppedByPollReceiver()
{
    QSignalSpy finished(exchange.get(), &Exchange::sgSequenceFinished);
    QVERIFY(exchange->portOpen(modem->slavePath()));
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 2000); // the silent modem's READ ends at once
    modem->takeReceived();

    // Whoever hears the first poll's window end stops the check from inside that report.
    int ends = 0;
    connect(exchange.get(), &Exchange::sgTimeOut, this, [&](uchar, TypeParser kind, QByteArray) {
        if (kind == TypeParser::TestPoll && ++ends == 1)
            exchange->stopTest();
    });
    QVERIFY(exchange->startTest(QByteArray(1, '\x03')));
    QTRY_COMPARE_WITH_TIMEOUT(ends, 1, 2000);
    QTest::qWait(100); // ten more poll windows, were it still running
    QCOMPARE(ends, 1);
    QVERIFY(!exchange->isTestRunning());
    QCOMPARE(exchange->countParsers(), 0);
    // One poll, then nothing: the stopped check sends no further request.
    QCOMPARE(countOf(modem->received(), "!01"), 1);
}

QTEST_GUILESS_MAIN(TstLinkRefusals)
#include "tst_linkrefusals.moc"
