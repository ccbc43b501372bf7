/*
 * Checks that makeRequestSpec builds each request kind with the bytes, expected answer, answer
 * mask, attempt count, interval and keep flag the modem exchange relies on, and that RequestWords
 * gives each request its own readable name. A data-driven table pairs every TypeParser kind with
 * its expected spec, and catalogue() rebuilds the spec from the same inputs and compares it field
 * by field. Another test checks that Exchange::buildRequest copies the model's blocks when it is
 * called, so edits made after a request is queued do not change it.
 */
#include "model/configmodel.h"
#include "model/radioblocks.h"
#include "link/exchange.h"
#include "link/requestcatalogue.h"
#include "link/requestwords.h"
#include "support/bytes.h"

#include <QtTest>

namespace {

// Block reply pattern: command, size + 7, `size` data positions, "OK\r\n".
QByteArray blockAnswer(const char *head, int size) { return hex(head) + QByteArray(size, '0') + "OK\r\n"; }
// One mask character per answer byte: '1' for the two head bytes and for the four of "OK\r\n", '0'
// for each data position; for 24 data bytes both answer and mask are 30 long.
QByteArray blockMask(int size) { return "11" + QByteArray(size, '0') + "1111"; }

} // namespace

class TstRequests : public QObject
{
    Q_OBJECT
private slots:
    void catalogue_data();
    void catalogue();
    void buildRequestCopiesBlocksWhenBuilt();
    void everyRequestHasItsOwnWords();
};

void TstRequests::catalogue_data()
{
    QTest::addColumn<TypeParser>("kind");
    QTest::addColumn<QByteArray>("argument");
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<int>("address");
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QByteArray>("mask");
    QTest::addColumn<int>("attempts");
    QTest::addColumn<int>("interval");
    QTest::addColumn<bool>("keep");

    const QByteArray ok("OK\r");
    const QByteArray ok1("111");
    const QByteArray none;
    // Each byte differs from its neighbours, so a settings byte that is dropped, doubled or
    // shifted changes the expected request.
    QByteArray settings(ConfigModel::SettingsSize, '\0');
    for (int i = 0; i < settings.size(); ++i)
        settings[i] = char(0x40 + i); // 0x4F among them

    // Forty bytes, matching the 0x28 after the 0x20 command; fs and propTx below are 24 bytes
    // (0x18) and propRx is 36 (0x24), so each write request's second byte is its block length.
    const QByteArray radioSetup = hex("07 38 00 00 00 00 00 00 00 00 00 00 00 01 21 03 0F 00 80 00"
                                      "24 04 A0 00 08 00 3F A7 C0 80 43 00 64 03 00 80 05 00 00 00");
    const QByteArray fs = hex("03 08 00 00 00 00 00 00 00 00 00 00 00 01 64 03 00 00 00 00 00 00 00 00");
    const QByteArray propTx = hex("01 38 00 00 00 00 00 00 00 00 00 00 00 01 18 14 DE 51 0B 93 00 00 00 00");
    const QByteArray propRx = hex("02 38 00 00 00 00 00 00 00 00 00 00 00 01 18 88 DE 51 0B 93 FF AA BB 01"
                                  "00 00 00 00 00 00 00 00 00 00 00 00");

    // Rows with no argument, no test address (-1), two attempts, a 3000 interval and no
    // keep-after-match.
    auto row = [&](const char *name, TypeParser kind, const QByteArray &request,
                   const QByteArray &answer, const QByteArray &mask) {
        QTest::newRow(name) << kind << none << settings << -1 << request << answer << mask << 2 << 3000 << false;
    };
    using T = TypeParser;
    // The argument byte follows the 0x00 command, so entering sends "00 01" and leaving sends "00
    // 00".
    QTest::newRow("ConfigMode enter") << T::ConfigMode << hex("01") << settings << -1 << hex("00 01") << ok << ok1 << 2 << 3000 << false;
    QTest::newRow("ConfigMode leave") << T::ConfigMode << hex("00") << settings << -1 << hex("00 00") << ok << ok1 << 2 << 3000 << false;
    row("WriteSettings", T::WriteSettings, hex("01 18") + settings, ok, ok1);
    row("WriteSettingsAlt", T::WriteSettingsAlt, hex("25 18") + settings, ok, ok1);
    row("TestMode", T::TestMode, "XMwn\r", ok, ok1);
    row("WriteFinish", T::WriteFinish, hex("04"), ok, ok1);
    row("WriteRadioSetup", T::WriteRadioSetup, hex("20 28") + radioSetup, ok, ok1);
    row("WriteFs", T::WriteFs, hex("21 18") + fs, ok, ok1);
    row("WritePropTx", T::WritePropTx, hex("22 18") + propTx, ok, ok1);
    row("WritePropRx", T::WritePropRx, hex("23 24") + propRx, ok, ok1);
    row("WriteDone", T::WriteDone, hex("24 01 01"), ok, ok1);
    // The reply head carries 0x1F = 24 + 7 for a 24-byte block, as do 0x2F for 40 and 0x2B for 36
    // below.
    row("ReadSettings", T::ReadSettings, hex("10 01 01"), blockAnswer("10 1F", 24), blockMask(24));
    row("ReadFirmware", T::ReadFirmware, hex("11 01 01"), "firmware=X,X\r", "111111111X1X1");
    row("ReadRadioSetup", T::ReadRadioSetup, hex("30 01 01"), blockAnswer("30 2F", 40), blockMask(40));
    row("ReadFs", T::ReadFs, hex("31 01 01"), blockAnswer("31 1F", 24), blockMask(24));
    row("ReadPropTx", T::ReadPropTx, hex("32 01 01"), blockAnswer("32 1F", 24), blockMask(24));
    row("ReadPropRx", T::ReadPropRx, hex("33 01 01"), blockAnswer("33 2B", 36), blockMask(36));
    row("ReadRfVersion", T::ReadRfVersion, hex("35 01 01"), "rf_version=X\r\n", "11111111111X11");
    // The address byte ends the request and the answer; 0x41 and 0x00 stay single bytes, while
    // 0xC8 goes out as "C3 88", its UTF-8 form. Polls try once, every 1000, and keep matching
    // after a first match.
    QTest::newRow("TestPoll 0x41") << T::TestPoll << none << settings << 0x41 << hex("21 30 31 41")
                                   << hex("54 45 53 54 41") << QByteArray("11111") << 1 << 1000 << true;
    QTest::newRow("TestPoll 0xC8") << T::TestPoll << none << settings << 0xC8 << hex("21 30 31 C3 88")
                                   << hex("54 45 53 54 C3 88") << QByteArray("11111") << 1 << 1000 << true;
    QTest::newRow("TestPoll 0x00") << T::TestPoll << none << settings << 0x00 << hex("21 30 31 00")
                                   << hex("54 45 53 54 00") << QByteArray("11111") << 1 << 1000 << true;
}

void TstRequests::catalogue()
{
    QFETCH(TypeParser, kind);
    QFETCH(QByteArray, argument);
    QFETCH(QByteArray, settings);
    QFETCH(int, address);

    RequestInputs inputs;
    inputs.argument = argument;
    // The row's settings bytes come first and the start-up image supplies everything from the
    // radio setup on, which is what the WriteRadioSetup, WriteFs and WriteProp rows expect.
    inputs.image = settings + ConfigModel::startupImage().mid(ConfigModel::RadioSetupOffset);
    inputs.testAddress = address;
    const RequestSpec spec = makeRequestSpec(kind, inputs);

    QCOMPARE(spec.kind, kind);
    QFETCH(QByteArray, request);
    QCOMPARE(spec.request.toHex(' '), request.toHex(' ')); // hex, so a mismatch reads as bytes
    QTEST(spec.answer, "answer");
    QTEST(spec.mask, "mask");
    QTEST(int(spec.maxAttempts), "attempts");
    QTEST(int(spec.interval), "interval");
    QTEST(spec.keepAfterMatch, "keep");
}

void TstRequests::buildRequestCopiesBlocksWhenBuilt()
{
    ConfigModel data;
    Exchange exchange(&data);

    // The frequency is stored low byte first, so 0x365 appears as "65 03" in the fs block below.
    data.setFrequencyMHz(0x365);
    data.setFrameSize(0x4F);
    const RequestSpec fs = exchange.buildRequest(TypeParser::WriteFs);
    const RequestSpec settings = exchange.buildRequest(TypeParser::WriteSettings);
    const RequestSpec settingsAlt = exchange.buildRequest(TypeParser::WriteSettingsAlt);

    // Later edits must not reach a request already built (and queued).
    data.setFrequencyMHz(0x366);
    data.setFrameSize(0x20);

    QCOMPARE(fs.request.toHex(' '),
             hex("21 18 03 08 00 00 00 00 00 00 00 00 00 00 00 01 65 03 00 00 00 00 00 00 00 00").toHex(' '));
    QCOMPARE(settings.request.size(), 2 + ConfigModel::SettingsSize);
    QCOMPARE(quint8(settings.request.at(2 + ConfigModel::FrameSizeOffset)), quint8(0x4F));
    // The alternate settings write differs from the plain one only in its two-byte head.
    QCOMPARE(settingsAlt.request.mid(2), settings.request.mid(2));
    QCOMPARE(settingsAlt.request.left(2), hex("25 18"));

    // A request built after the edits does see them: 0x366 puts 0x66 at the frequency's low byte.
    QCOMPARE(quint8(exchange.buildRequest(TypeParser::WriteFs).request.at(2 + FsField::Frequency)), quint8(0x66));
}

void TstRequests::everyRequestHasItsOwnWords()
{
    // Every request a sequence or the stability check sends, as it goes out.
    QVector<SequenceStep> steps = readSequence() + writeSequence();
    steps << SequenceStep{TypeParser::TestMode, {}} << SequenceStep{TypeParser::TestPoll, {}};
    QHash<QString, QByteArray> requestOf;
    for (const SequenceStep &step : std::as_const(steps)) {
        // Only the step's kind and argument vary; the rest of the inputs are the same for every
        // step.
        const QByteArray request = makeRequestSpec(step.kind, {step.argument, {}, 3}).request;
        const QString words = RequestWords::of(step.kind, request);
        QVERIFY2(words.startsWith(QLatin1String("the ")), qPrintable(words));
        // Words that start with "the " and leave out the enum name read as plain prose in a
        // message.
        QVERIFY2(!words.contains(QLatin1String(typeParserName(step.kind))), qPrintable(words));
        // Two different requests never share their words.
        QVERIFY2(requestOf.value(words, request) == request, qPrintable(words));
        requestOf.insert(words, request);
    }
    QCOMPARE(RequestWords::of(TypeParser::ConfigMode, makeRequestSpec(TypeParser::ConfigMode, {QByteArray(1, EnterConfigMode), {}, -1}).request),
             QStringLiteral("the request to enter configuration mode"));
    QCOMPARE(RequestWords::of(TypeParser::ConfigMode, leaveConfigModeRequest()),
             QStringLiteral("the request to leave configuration mode"));

    // An outcome's list: each request once; ConfigMode entered only when the modem said nothing at all.
    using T = TypeParser;
    QCOMPARE(RequestWords::unanswered({T::ConfigMode}, true), QStringLiteral("the request to enter configuration mode"));
    // A repeated ReadSettings is named once, names keep the order in which they first appear, and
    // ConfigMode with false is named as leaving.
    QCOMPARE(RequestWords::unanswered({T::ReadSettings, T::ReadFs, T::ReadSettings, T::ConfigMode}, false),
             QStringLiteral("the request for its settings, the request for its frequency, the request to leave "
                            "configuration mode"));
}

QTEST_GUILESS_MAIN(TstRequests)
#include "tst_requests.moc"
