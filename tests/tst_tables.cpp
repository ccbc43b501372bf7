/*
 * Checks the model's fixed tables and the texts built from them: channel plans and their frequency
 * splits, index searches over the frequency, rate, speed and power tables, labels, default
 * configuration blocks byte for byte, size checks on settings input, RX filter texts, parity
 * names, sync bit choices and modulation index steps. Most tests read the shared ParamTables
 * instance. channelPlans works on a copy so that the shared ten-channel plan stays as the other
 * tests expect it. Each _data function feeds the test of the same name, which Qt Test runs once
 * per row.
 */
#include "model/configmodel.h"
#include "model/configrules.h"
#include "model/paramtables.h"
#include "model/radioblocks.h"
#include "model/radiocalc.h"
#include "model/valuetexts.h"

#include <QtTest>

class TstTables : public QObject
{
    Q_OBJECT
private slots:
    void channelPlans_data();
    void channelPlans();
    void channelRecords();
    void searches_data();
    void searches();
    void labels();
    void initialBlocks_data();
    void initialBlocks();
    void dataStartsCoherent();
    void dataRefusesWrongSize();

    void rxFilterTexts_data();
    void rxFilterTexts();
    void everyChosenFilterIsListed();
    void parities();
    void syncBitsFitTheBoxes();
    void modulationIndexSteps_data();
    void modulationIndexSteps();
};

void TstTables::channelPlans_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("step");
    QTest::addColumn<QList<int>>("kHz");

    QTest::newRow("none") << 0 << 50 << QList<int>{};
    QTest::newRow("one ignores step") << 1 << 999 << QList<int>{868950};
    QTest::newRow("two") << 2 << 0 << QList<int>{868825, 869075};
    QTest::newRow("three") << 3 << 0 << QList<int>{868784, 868950, 869116};
    QTest::newRow("four") << 4 << 0 << QList<int>{868764, 868888, 869012, 869136};
    QTest::newRow("five") << 5 << 7 << QList<int>{868750, 868850, 868950, 869050, 869150};
    QTest::newRow("ten") << 10 << 0
                         << QList<int>{868725, 868775, 868825, 868875, 868925,
                                       868975, 869025, 869075, 869125, 869175};
    QTest::newRow("seven by 20") << 7 << 20
                                 << QList<int>{868710, 868730, 868750, 868770, 868790, 868810, 868830};
    QTest::newRow("odd step truncates half") << 6 << 25
                                             << QList<int>{868712, 868737, 868762, 868787, 868812, 868837};
}

void TstTables::channelPlans()
{
    QFETCH(int, count);
    QFETCH(int, step);
    QFETCH(QList<int>, kHz);

    // The shared tables keep their plan; a copy takes another.
    ParamTables t = *ParamTables::instance();
    // Count and step are narrowed to the widths buildChannels takes.
    t.buildChannels(quint8(count), quint16(step));
    QCOMPARE(t.frequencies, kHz);
    QCOMPARE(t.channels.size(), kHz.size());
    QCOMPARE(t.channelLabels().size(), kHz.size());
    // The shared instance must still hold its ten channels after the copy was rebuilt.
    QCOMPARE(ParamTables::instance()->frequencies.size(), 10);
}

void TstTables::channelRecords()
{
    const ParamTables *t = ParamTables::instance();
    QCOMPARE(t->channels.first().label, QStringLiteral("868.725 MHz"));
    QCOMPARE(t->freqMHz(0), quint16(868));
    // The fraction is the part below whole MHz scaled by 65536 and truncated: 0.725 * 65536 =
    // 47513.6, giving 47513.
    QCOMPARE(t->fractFreq(0), quint16(47513));
    QCOMPARE(t->channels.last().label, QStringLiteral("869.175 MHz"));
    QCOMPARE(t->freqMHz(9), quint16(869));
    QCOMPARE(t->fractFreq(9), quint16(11468)); // 0.175 * 65536 = 11468.8, truncated
}

// Each row names a table, a key and the index the search must return, with -1 for a key the table
// lacks. The power rows hit both ends of the 16-entry power table, indices 0 and 15.
void TstTables::searches_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("index");

    QTest::newRow("frequency") << "frequency" << 868775 << 1;
    QTest::newRow("frequency miss") << "frequency" << 868700 << -1;
    QTest::newRow("rate word") << "rateWord" << 75497 << 4;
    QTest::newRow("rate word miss") << "rateWord" << 0 << -1;
    QTest::newRow("rate") << "rate" << 4800 << 0;
    QTest::newRow("rate miss") << "rate" << 57600 << -1;
    QTest::newRow("speed") << "speed" << 57600 << 6;
    QTest::newRow("speed miss") << "speed" << 14400 << -1;
    QTest::newRow("power 14 dBm") << "power" << 0xA73F << 15;
    QTest::newRow("power -10 dBm") << "power" << 0x08C0 << 0;
    QTest::newRow("power miss") << "power" << 0x1234 << -1;
}

void TstTables::searches()
{
    QFETCH(QString, list);
    QFETCH(int, key);
    QFETCH(int, index);

    const ParamTables *t = ParamTables::instance();
    // Starts at -2, which none of these searches is expected to return, so a list name the chain
    // does not know fails the comparison instead of passing as a miss.
    int found = -2;
    if (list == "frequency")
        found = t->indexOfFrequency(key);
    else if (list == "rateWord")
        found = t->indexOfRateWord(key);
    else if (list == "rate")
        found = t->indexOfRate(key);
    else if (list == "speed")
        found = t->indexOfSpeed(key);
    else if (list == "power")
        found = t->indexOfTxPower(quint16(key));
    QCOMPARE(found, index);
}

void TstTables::labels()
{
    const ParamTables *t = ParamTables::instance();
    // The rate labels list five rates, with 4800 first, which matches the rate search finding 4800
    // at index 0.
    QCOMPARE(t->radioRateLabels(), (QStringList{"4800", "9600", "19200", "38400", "115200"}));
    QCOMPARE(t->serialSpeedLabels().first(), QStringLiteral("1200 bps"));
    QCOMPARE(t->serialSpeedLabels().last(), QStringLiteral("115200 bps"));
    QCOMPARE(t->powerLabels().size(), 16);
    QCOMPARE(t->powerLabels().at(14), QStringLiteral("12.5"));
    QCOMPARE(t->rateWord(2), 12583);
    QCOMPARE(t->speed(3), 9600);
}

// Each block comes from a default-constructed ConfigModel. The spaces in the hex strings only
// group the digits, because fromHex skips characters that are not hex digits.
void TstTables::initialBlocks_data()
{
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<QByteArray>("expected");

    const ConfigModel model;
    QTest::newRow("radio setup") << model.radioSetupBlock()
        << QByteArray::fromHex("0738000000000000000000000001210 30F008000 2404A000 0800 3FA7 C0804300 6403 0080 05000000");
    QTest::newRow("fs") << model.fsBlock()
        << QByteArray::fromHex("030800000000000000000000 0001 6403 0000 00 0000000000");
    QTest::newRow("prop tx") << model.propTxBlock()
        << QByteArray::fromHex("013800000000000000000000 0001 1814 DE510B93 00000000");
    QTest::newRow("prop rx") << model.propRxBlock()
        << QByteArray::fromHex("023800000000000000000000 0001 1888 DE510B93 FFAABB01"
                               "00000000 00000000 00000000");
}

void TstTables::initialBlocks()
{
    QFETCH(QByteArray, block);
    QFETCH(QByteArray, expected);
    // Hex strings are compared rather than raw bytes so that a failure prints readable,
    // space-separated bytes.
    QCOMPARE(block.toHex(' '), expected.toHex(' '));
}

void TstTables::dataStartsCoherent()
{
    ConfigModel data;
    const QByteArray block = data.settingsBlock();
    // The default settings block is 24 bytes, the same size takeSettings accepts further down.
    QCOMPARE(block.size(), 24);
    QCOMPARE(quint8(block.at(19)), quint8(0x10));
    QCOMPARE(data.speed(), quint32(19200));
    QCOMPARE(block.left(4), QByteArray::fromHex("004B0000"));
    QCOMPARE(data.serialTimeout(), quint16(107));
    QCOMPARE(data.resetDelay(), quint8(6));
    QCOMPARE(data.parity(), quint8(0));
    QCOMPARE(data.testAddress(), quint8(0));
}

// Inputs one byte short of or over the accepted size must be refused, and the image must be left
// unchanged.
void TstTables::dataRefusesWrongSize()
{
    ConfigModel data;
    const QByteArray before = data.image();
    QVERIFY(!data.takeSettings(QByteArray(23, '\x4F')));
    QVERIFY(!data.takeSettings(QByteArray(25, '\x4F')));
    QVERIFY(!data.takeRadioSetup(QByteArray(39, '\x4F')));
    QVERIFY(!data.takeFs(QByteArray(25, '\x4F')));
    QVERIFY(!data.setImage(QByteArray(147, '\x4F')));
    QCOMPARE(data.image(), before);
    // A 24-byte block is accepted. Because every byte is 0x4F, frameSize reading 0x4F shows the
    // value was taken from the new block.
    QVERIFY(data.takeSettings(QByteArray(24, '\x4F')));
    QCOMPARE(data.frameSize(), quint8(0x4F));
}

// Codes 0x20 to 0x2F map to list places 0 to 15. Codes outside that range have no place and an
// empty text.
void TstTables::rxFilterTexts_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("place");   // in the RX Filter list; -1 for none
    QTest::addColumn<QString>("text");

    QTest::newRow("narrowest") << 0x20 << 0 << "39 kHz";
    QTest::newRow("widest the configurator chooses") << 0x2B << 11 << "471 kHz";
    QTest::newRow("wider, set by a modem") << 0x2C << 12 << "622 kHz";
    QTest::newRow("widest of the list") << 0x2F << 15 << "1243 kHz";
    QTest::newRow("beyond the list") << 0x30 << -1 << "";
    QTest::newRow("below the list") << 0x1C << -1 << "";
    // 0x2C is listed, but with the high bit set (0xAC) the code is refused, so the high bit is not
    // masked off before lookup.
    QTest::newRow("high bit") << 0xAC << -1 << "";
    QTest::newRow("zero") << 0x00 << -1 << "";
}

void TstTables::rxFilterTexts()
{
    QFETCH(int, code);
    QFETCH(int, place);
    QFETCH(QString, text);

    QCOMPARE(ValueTexts::rxFilterListIndex(quint8(code)), place);
    QCOMPARE(ValueTexts::rxFilterText(quint8(code)), text);
    if (place >= 0)
        QCOMPARE(ValueTexts::rxFilterTexts().at(place), text);
    // The code text is always "0x" plus two lowercase hex digits, listed or not: 0x1C gives "0x1c"
    // and 0x00 gives "0x00".
    QCOMPARE(ValueTexts::rxFilterCodeText(quint8(code)),
             QStringLiteral("0x") + QString::number(code, 16).rightJustified(2, QLatin1Char('0')));
    QCOMPARE(ValueTexts::rxFilterTexts().size(), 16);
}

// The filter the configurator writes for a bandwidth is an item of the list
// that passes it: the list and the choice are one table.
void TstTables::everyChosenFilterIsListed()
{
    using RadioCalc::RxFilters;
    int widestChoosable = -1;
    // Keeps the last choosable index, so after the loop it holds the widest filter the
    // configurator may pick.
    for (int i = 0; i < int(std::size(RxFilters)); ++i)
        if (RxFilters[i].choosable)
            widestChoosable = i;
    QCOMPARE(widestChoosable, 11); // 471 kHz

    // Bandwidths sit on and just past the 39, 49 and 471 kHz entries, plus the extremes 1 and
    // 2000000.
    for (int bandwidth : {1, 39000, 39001, 49000, 49001, 200000, 471000, 471001, 2000000}) {
        const RadioCalc::RxFilterChoice choice = RadioCalc::chooseRxFilter(bandwidth);
        const int place = ValueTexts::rxFilterListIndex(choice.rxBw);
        QVERIFY(place >= 0);
        QVERIFY(RxFilters[place].choosable);
        // Reads the leading number of a text such as "471 kHz" as 471.
        const int kHz = ValueTexts::rxFilterText(choice.rxBw).section(QLatin1Char(' '), 0, 0).toInt();
        // The chosen filter must pass the bandwidth, unless the bandwidth is wider than every
        // choosable filter: then 471001 and 2000000 land on place 11.
        QVERIFY2(kHz * 1000 >= bandwidth || place == widestChoosable, qPrintable(QString::number(bandwidth)));
        // The next narrower filter must be too narrow, so the choice is the narrowest listed
        // filter that passes.
        QVERIFY2(place == 0 || RxFilters[place - 1].hz < bandwidth, qPrintable(QString::number(bandwidth)));
    }
}

void TstTables::parities()
{
    QCOMPARE(ValueTexts::parityNames(), (QStringList{"none", "even", "odd", "9-bit"}));
    QCOMPARE(ValueTexts::parityDescriptions(),
             (QStringList{"8-bit data, no parity", "8-bit data, even parity", "8-bit data, odd parity",
                          "9-bit data, no parity"}));
}

// The Quality row's box shows what its buttons choose, from the first to the last.
void TstTables::syncBitsFitTheBoxes()
{
    // The seven choices run from the quality range's lowest to its highest, and every value also
    // lies within the common sync range.
    const QList<int> bits = ValueTexts::qualitySyncBits();
    QCOMPARE(bits.size(), 7);
    QCOMPARE(bits.first(), ConfigRules::QualitySyncRange.lowest);
    QCOMPARE(bits.last(), ConfigRules::QualitySyncRange.highest);
    for (int b : bits)
        QVERIFY(ConfigRules::CommonSyncRange.contains(b));
}

// An exact step is found only when the index equals a step value: 0.5 is step 0, 0.7 is step 2 and
// 1.0 is step 5. The shown step takes the nearby step, so 0.99 and 1.01 show 1.0 and 0.75 shows
// 0.8. Indexes as far off as 1.06 or 0.44, as well as infinity and NaN, show none.
void TstTables::modulationIndexSteps_data()
{
    QTest::addColumn<double>("index");
    QTest::addColumn<int>("exactStep"); // the step an edit takes; -1 for none
    QTest::addColumn<int>("shownStep"); // the step a box shows; -1 when it is marked

    QTest::newRow("lowest") << 0.5 << 0 << 0;
    QTest::newRow("a step") << 0.7 << 2 << 2;
    // Computed as 2 * 17500 / 50000 = 0.7, which must still match step 2 exactly.
    QTest::newRow("computed step") << 2.0 * 17500 / 50000 << 2 << 2;
    QTest::newRow("highest") << 1.0 << 5 << 5;
    QTest::newRow("0.99 shows 1.0") << 0.99 << -1 << 5;
    QTest::newRow("1.01 shows 1.0") << 1.01 << -1 << 5;
    QTest::newRow("0.79 shows 0.8") << 0.79 << -1 << 3;
    QTest::newRow("between steps") << 0.75 << -1 << 3;
    QTest::newRow("1.06 beyond") << 1.06 << -1 << -1;
    QTest::newRow("0.44 below") << 0.44 << -1 << -1;
    QTest::newRow("2.03") << 2.03 << -1 << -1;
    QTest::newRow("no rate") << std::numeric_limits<double>::infinity() << -1 << -1;
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << -1 << -1;
}

void TstTables::modulationIndexSteps()
{
    QFETCH(double, index);
    QFETCH(int, exactStep);
    QFETCH(int, shownStep);

    QCOMPARE(ValueTexts::modulationIndexStep(index), exactStep);
    QCOMPARE(ValueTexts::shownModulationIndexStep(index), shownStep);
    // For a shown step, the step's text must equal the row's index printed with
    // ModulationIndexDecimals places, so the box shows what the index rounds to.
    if (shownStep >= 0)
        QCOMPARE(ValueTexts::modulationIndexText(ValueTexts::ModulationIndexSteps[shownStep]),
                 QString::number(index, 'f', ConfigRules::ModulationIndexDecimals));
}

// Runs under a core application without widgets, since only tables and texts are checked.
QTEST_GUILESS_MAIN(TstTables)
#include "tst_tables.moc"
