/*
 * Checks Parser in two ways. A table-driven test feeds reply bytes in chunks to match(). For each
 * chunk it compares whether a reply completed, then checks the fields of the last completion and
 * matched() at the end. Timed tests start the send, resend and timeout cycle with start() and
 * watch it through spies on sgRequest and sgTimeout. The rows rely on match() keeping state
 * between calls: a reply split over chunks completes only at its last byte, and a resend drops
 * whatever part of a reply came before it.
 */
#include "link/parser.h"
#include "link/requestcatalogue.h"
#include "support/bytes.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

namespace {

// A block of `size` bytes that holds 'O', "OK\r\n" and 'O' as its last byte,
// which a reply pattern looking for the end of the data would cut short.
QByteArray blockWithO(int size)
{
    // The filler 0x11 is none of 'O', 'K', '\r' or '\n', so the only such bytes in the block are
    // the ones placed below; for size 24 they sit at 3..6, 12 and 23.
    QByteArray block(size, '\x11');
    // replace() swaps four bytes for four, so the size stays `size`; callers must pass a size
    // large enough that size / 2 falls after byte 6, or the middle 'O' overwrites the "OK\r\n".
    block.replace(3, 4, "OK\r\n");
    block[size / 2] = 'O';
    block[size - 1] = 'O';
    return block;
}

// Builds a spec of the given kind with hex("01") as first input and address -1, then narrows
// attempts and interval to quint8 and quint16, so values above 255 or 65535 wrap.
RequestSpec quickSpec(TypeParser kind, int attempts, int intervalMs)
{
    RequestSpec spec = makeRequestSpec(kind, RequestInputs{hex("01"), {}, -1});
    spec.maxAttempts = quint8(attempts);
    spec.interval = quint16(intervalMs);
    return spec;
}

} // namespace

// QtTest runs each slot in the order declared, and feeds each test slot the rows of the same-named
// _data slot.
class TstParser : public QObject
{
    Q_OBJECT
private slots:
    void matcher_data();
    void matcher();
    void sendsThenTimesOut_data();
    void sendsThenTimesOut();
    void restartResetsAttemptsAndPhase();
    void resendDiscardsPartialReply();
    void stoppedParserStaysSilent();
};

void TstParser::matcher_data()
{
    QTest::addColumn<TypeParser>("kind");
    QTest::addColumn<int>("address");
    QTest::addColumn<QByteArrayList>("chunks");
    QTest::addColumn<QList<bool>>("completes"); // per chunk
    QTest::addColumn<QByteArrayList>("fields");  // of the last completion
    QTest::addColumn<bool>("matched");           // after the last chunk

    using T = TypeParser;
    using L = QByteArrayList;
    using B = QList<bool>;
    // Expected fields for replies that carry none, and for rows where no chunk completes, since
    // `got` then stays empty.
    const L none;

    // Completion only at the '\r' shows match() buffers "O" and "K" across calls.
    QTest::newRow("ok split into single bytes") << T::ConfigMode << -1 << L{"O", "K", "\r"} << B{false, false, true} << none << true;
    QTest::newRow("garbage before reply") << T::ConfigMode << -1 << L{hex("AA 55"), "OK\r"} << B{false, true} << none << true;
    // The second 'O' breaks the first candidate and must itself start a new one, or "OK\r" is
    // missed.
    QTest::newRow("reply begins at the breaking byte") << T::ConfigMode << -1 << L{"OOK\r"} << B{true} << none << true;
    // Bytes after a completed reply are not kept for the next call: the lone "\r" then completes
    // nothing.
    QTest::newRow("bytes after reply are not part of it") << T::ConfigMode << -1 << L{"OK\rOK", "\r"} << B{true, false} << none << true;
    QTest::newRow("write ack") << T::WriteFs << -1 << L{"OK\r"} << B{true} << none << true;

    QTest::newRow("firmware") << T::ReadFirmware << -1 << L{"firmware=1.2,345\r"} << B{true} << L{"1.2", "345"} << true;
    QTest::newRow("firmware split anywhere") << T::ReadFirmware << -1 << L{"firm", "ware=1", ".2,3", "45\r"}
                                             << B{false, false, false, true} << L{"1.2", "345"} << true;
    // An empty field is left out, so only "345" is reported, not two fields.
    QTest::newRow("firmware empty field") << T::ReadFirmware << -1 << L{"firmware=,345\r"} << B{true} << L{"345"} << true;
    // The field runs up to the "\r\n" and keeps its inner space.
    QTest::newRow("rf version") << T::ReadRfVersion << -1 << L{"rf_version=CC1310 v2\r\n"} << B{true} << L{"CC1310 v2"} << true;
    // The partial "firm" breaks at the second 'f' and matching restarts there.
    QTest::newRow("firmware after stray bytes") << T::ReadFirmware << -1 << L{"\x01firmfirmware=1.2,345\r"} << B{true}
                                               << L{"1.2", "345"} << true;
    // One byte more than Parser::MaxFieldBytes: the parser must give up on this reply, so ",345\r"
    // does not complete it, while a fresh "firmware=" after it still does.
    const QByteArray endless = "firmware=" + QByteArray(Parser::MaxFieldBytes + 1, '7');
    QTest::newRow("text field longer than any reply") << T::ReadFirmware << -1 << L{endless, ",345\r"} << B{false, false} << none << false;
    QTest::newRow("reply after an endless field") << T::ReadFirmware << -1 << L{endless, "firmware=1.2,3\r"} << B{false, true}
                                                  << L{"1.2", "3"} << true;
    // The reply must end in "\r\n" right after the field; an extra '\r' before it means no
    // completion.
    QTest::newRow("rf version wrong end") << T::ReadRfVersion << -1 << L{"rf_version=CC\r\r\n"} << B{false} << none << false;

    // Each block kind has a two-byte head and a data block of `size` bytes holding 'O' and
    // "OK\r\n" inside it; the whole block must come back as one field, so the parser has to count
    // bytes instead of stopping at the first end pattern.
    const struct { const char *name; T kind; const char *head; int size; } blocks[] = {
        {"settings with O", T::ReadSettings, "10 1F", 24},
        {"fs with O", T::ReadFs, "31 1F", 24},
        {"prop tx with O", T::ReadPropTx, "32 1F", 24},
        {"prop rx with O", T::ReadPropRx, "33 2B", 36},
        {"radio setup with O", T::ReadRadioSetup, "30 2F", 40},
    };
    for (const auto &b : blocks) {
        const QByteArray block = blockWithO(b.size);
        QTest::newRow(b.name) << b.kind << -1 << L{hex(b.head) + block + "OK\r\n"} << B{true} << L{block} << true;
    }
    const QByteArray fs = blockWithO(24);
    // Head bytes arrive in separate chunks, and the trailer is split after "OK"; only the "\r\n"
    // chunk completes.
    QTest::newRow("block split over chunks") << T::ReadFs << -1 << L{hex("31"), hex("1F") + fs.left(5), fs.mid(5) + "OK", "\r\n"}
                                             << B{false, false, false, true} << L{fs} << true;
    // With 23 block bytes the block comes up one short, the trailer is not where the parser
    // expects it, and nothing completes.
    QTest::newRow("block one byte short") << T::ReadFs << -1 << L{hex("31 1F") + fs.left(23) + "OK\r\n"} << B{false} << none << false;
    // A repeated first head byte must restart the head match at the second one.
    QTest::newRow("block after a byte like its head") << T::ReadFs << -1 << L{hex("31 31 1F") + fs + "OK\r\n"} << B{true} << L{fs} << true;
    // A ReadPropTx head to a ReadFs parser is no match, even with a block of the right length
    // after it.
    QTest::newRow("block reply of another kind") << T::ReadFs << -1 << L{hex("32 1F") + fs + "OK\r\n"} << B{false} << none << false;

    // For address 0x41 the answer is "TEST" followed by 'A'.
    QTest::newRow("poll answered") << T::TestPoll << 0x41 << L{"TESTA"} << B{true} << none << true;
    QTest::newRow("poll other address") << T::TestPoll << 0x41 << L{"TESTB"} << B{false} << none << false;
    // The answer for an address above 0x7F is the five bytes given, with a last byte that is not
    // the address itself.
    QTest::newRow("poll high address compares 5 bytes") << T::TestPoll << 0xC8 << L{hex("54 45 53 54 C3")} << B{true} << none << true;
    // Bytes after the answer in the same chunk are ignored.
    QTest::newRow("poll tail in chunk dropped") << T::TestPoll << 0x41 << L{"TESTAxyz"} << B{true} << none << true;
    // Once answered, a later start of a new pattern leaves matched() true.
    QTest::newRow("poll later byte fits pattern") << T::TestPoll << 0x41 << L{"TESTA", "TE"} << B{true, false} << none << true;
    // Noise on the line around an answer: the answer, once whole, counts.
    QTest::newRow("poll noise after answer") << T::TestPoll << 0x41 << L{"TESTA", hex("9C 01 FF")} << B{true, false} << none << true;
    // Noise and a partial "TES" after the answer neither complete again nor undo matched().
    QTest::newRow("poll noise after answer, then more") << T::TestPoll << 0x41 << L{"TESTA", "x", "TES", hex("00")}
                                                        << B{true, false, false, false} << none << true;
    // 0x54 is 'T', so the noise ends like the start of an answer; the real one that follows must
    // still match.
    QTest::newRow("poll noise ending like an answer") << T::TestPoll << 0x41 << L{hex("7E 54"), "TESTA"} << B{false, true} << none << true;
    // "TESTE" breaks the first try; the matcher must back up to the 'T' inside it and find "TESTA"
    // there.
    QTest::newRow("poll answer inside a broken one") << T::TestPoll << 0x41 << L{"TESTESTA"} << B{true} << none << true;
    // A late answer to another address is no answer to this poll, and does
    // not hide this poll's own answer right behind it.
    QTest::newRow("poll late answer of another") << T::TestPoll << 0x41 << L{"TESTB", hex("13")} << B{false, false} << none << false;
    // The wrong address byte breaks the first answer, and the 'T' after it starts this poll's own
    // answer.
    QTest::newRow("poll late answer, then own") << T::TestPoll << 0x41 << L{"TESTBTESTA"} << B{true} << none << true;
    QTest::newRow("poll late answer cut short, then own") << T::TestPoll << 0x41 << L{"TES", "TESTA"} << B{false, true} << none << true;
}

// One Parser per row, built with only the row's address as input; `got` holds the fields of the
// last chunk that completed, and stays empty if none did.
void TstParser::matcher()
{
    QFETCH(TypeParser, kind);
    QFETCH(int, address);
    QFETCH(QByteArrayList, chunks);
    QFETCH(QList<bool>, completes);
    QFETCH(QByteArrayList, fields);
    QFETCH(bool, matched);

    Parser parser(makeRequestSpec(kind, RequestInputs{{}, {}, address}));
    QByteArrayList got;
    for (int i = 0; i < chunks.size(); ++i) {
        QByteArrayList out;
        const bool done = parser.match(chunks.at(i), &out);
        // The message names the chunk index so a failing row shows which chunk went wrong.
        QVERIFY2(done == completes.at(i), qPrintable(QStringLiteral("chunk %1").arg(i)));
        if (done)
            got = out;
    }
    QCOMPARE(got, fields);
    QCOMPARE(parser.matched(), matched);
}

void TstParser::sendsThenTimesOut_data()
{
    QTest::addColumn<int>("attempts");
    QTest::newRow("one send") << 1;
    QTest::newRow("two sends") << 2;
    QTest::newRow("three sends") << 3;
}

// With N attempts and a 40 ms interval, exactly N sgRequest emissions must come before sgTimeout.
// Example: 3 attempts waits up to 1200 ms and needs at least 3 * 40 * 9 / 10 = 108 ms elapsed,
// which allows 10% timer slack.
void TstParser::sendsThenTimesOut()
{
    QFETCH(int, attempts);
    const int interval = 40;
    Parser parser(quickSpec(TypeParser::ConfigMode, attempts, interval));
    QSignalSpy sent(&parser, &Parser::sgRequest);
    QSignalSpy timedOut(&parser, &Parser::sgTimeout);

    QElapsedTimer clock;
    clock.start();
    parser.start();
    QCOMPARE(sent.count(), 1); // the first send is immediate
    QCOMPARE(sent.first().first().toByteArray(), hex("00 01"));

    // The wait limit is ten times the expected cycle, so a slow machine does not fail the row.
    QVERIFY(timedOut.wait(attempts * interval * 10));
    QCOMPARE(sent.count(), attempts);
    QVERIFY(clock.elapsed() >= attempts * interval * 9 / 10);
}

// A second start() mid-cycle must send at once and give back the full two attempts. Without the
// reset, the timeout would come one interval after the restart with three sends, instead of after
// about 160 ms with four.
void TstParser::restartResetsAttemptsAndPhase()
{
    const int interval = 80;
    Parser parser(quickSpec(TypeParser::ConfigMode, 2, interval));
    QSignalSpy sent(&parser, &Parser::sgRequest);
    QSignalSpy timedOut(&parser, &Parser::sgTimeout);

    parser.start();
    // Returns at the second emission, the resend after one interval.
    QVERIFY(sent.wait(interval * 10)); // the resend: one attempt used
    QCOMPARE(sent.count(), 2);
    QElapsedTimer clock;
    clock.start();
    parser.start();
    QCOMPARE(sent.count(), 3);

    QVERIFY(timedOut.wait(interval * 10));
    QCOMPARE(sent.count(), 4); // a full set of two sends after the restart
    // Two full intervals, with 10% slack: at least 144 ms after the restart.
    QVERIFY(clock.elapsed() >= 2 * interval * 9 / 10);
}

// An "O" received before the resend must be dropped: "K\r" after it completes nothing, while a
// whole "OK\r" does.
void TstParser::resendDiscardsPartialReply()
{
    Parser parser(quickSpec(TypeParser::ConfigMode, 2, 40));
    QSignalSpy sent(&parser, &Parser::sgRequest);
    QByteArrayList out;

    parser.start();
    QVERIFY(!parser.match("O", &out));
    // Waits for the resend that clears the buffered "O".
    QVERIFY(sent.wait(400));
    QVERIFY(!parser.match("K\r", &out));
    QVERIFY(parser.match("OK\r", &out));
}

// After stop(), five intervals pass with no timeout and no resend; only the immediate first send
// is seen.
void TstParser::stoppedParserStaysSilent()
{
    Parser parser(quickSpec(TypeParser::ConfigMode, 2, 20));
    QSignalSpy sent(&parser, &Parser::sgRequest);
    QSignalSpy timedOut(&parser, &Parser::sgTimeout);

    parser.start();
    parser.stop();
    QVERIFY(!timedOut.wait(100));
    QCOMPARE(sent.count(), 1);
}

// The GUI-less main still runs an event loop, which the parser's timers and QSignalSpy::wait need.
QTEST_GUILESS_MAIN(TstParser)
#include "tst_parser.moc"
