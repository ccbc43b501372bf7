/*
 * Checks the radio link arithmetic: converting serial rates to 21-bit rate words and back, the
 * average radio rate with its per-key ratio correction, frame time, deviation steps, choice of
 * receive filter, frame size bounds and the distance percentage taken from two reference rates.
 * Calculations that read a range file get either NoRangeFile or settings parsed from INI text by
 * rangeSettingsOf. Tests that expect the parser to complain call expectRangeProblem before
 * parsing, so the expectation is in place when the bad value is read.
 */
#include "model/radiocalc.h"
#include "support/rangefiles.h"

#include <QtTest>

using namespace RadioCalc;

// QtTest runs each private slot as one test, and a slot named X_data supplies the rows that slot X
// reads with QFETCH.
class TstRadioCalc : public QObject
{
    Q_OBJECT
private slots:
    void rateWords_data();
    void rateWords();
    void rateWordEdges();
    void avgRate_data();
    void avgRate();
    void ratioKeyChangesAvgRate();
    void frameTimes_data();
    void frameTimes();
    void deviation();
    void rxFilter_data();
    void rxFilter();
    void frameBoundsFromRangeFile();
    void distance();
    void distanceNeedsDistinctReferences();
};

// The expected words equal rate × 32768 / 50000 rounded to the nearest whole number: 115200 gives
// 75497.47, so 75497. The back rates are word × 50000 / 32768 with the fraction dropped: 75497
// gives 115199.89, so 115199.
void TstRadioCalc::rateWords_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("word");
    QTest::addColumn<int>("back"); // the rate the word really gives
    QTest::newRow("4800") << 4800 << 3146 << 4800;
    // The word 6291 stands for 9599.2, so 9600 comes back one lower.
    QTest::newRow("9600") << 9600 << 6291 << 9599;
    QTest::newRow("19200") << 19200 << 12583 << 19200;
    QTest::newRow("38400") << 38400 << 25166 << 38400;
    QTest::newRow("115200") << 115200 << 75497 << 115199;
}

void TstRadioCalc::rateWords()
{
    QFETCH(int, rate);
    QFETCH(int, word);
    QFETCH(int, back);
    // rateWordFor returns an unsigned word, so it is cast to int because QCOMPARE needs both sides
    // of one type.
    QCOMPARE(int(rateWordFor(rate)), word);
    QCOMPARE(rateOfWord(quint32(word)), back);
}

// The same for every rate: a reference word, no rate, a negative one, and the
// largest int still within the 21-bit field.
void TstRadioCalc::rateWordEdges()
{
    // This is the same 32768-to-50000 ratio that every row of the table follows.
    QCOMPARE(rateOfWord(32768), 50000);
    QCOMPARE(rateOfWord(0), 0);
    QCOMPARE(rateWordFor(0), 0u);
    // A negative rate gets the same word as no rate at all.
    QCOMPARE(rateWordFor(-5), 0u);
    // Even the word for INT_MAX still fits below bit 21.
    QVERIFY(rateWordFor(std::numeric_limits<int>::max()) < (1u << 21));
}

void TstRadioCalc::avgRate_data()
{
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("frame");
    QTest::addColumn<int>("expected");
    // 23760 is 198/19200 × 120 × 19200: the ratio test's X without its correction term.
    QTest::newRow("19200, 16 bytes") << 19200 << 16 << 23760;
    // N = 16 + 20 + 10 + 20 + 20 = 86; 86 * 1200 / 20 = 5160 exactly: no rounding noise may push it to 5161.
    QTest::newRow("exact quotient stays") << 1200 << 2 << 5160;
    // A zero speed or a zero frame size gives 0 instead of being divided by.
    QTest::newRow("zero speed") << 0 << 16 << 0;
    QTest::newRow("zero frame") << 19200 << 0 << 0;
}

void TstRadioCalc::avgRate()
{
    QFETCH(int, speed);
    QFETCH(int, frame);
    QFETCH(int, expected);
    // Only speed and frame size vary between rows, while the middle arguments stay at 2, 16, 1, 2.
    QCOMPARE(calcAvgRate(NoRangeFile, speed, 2, 16, 1, 2, frame), expected);
}

void TstRadioCalc::ratioKeyChangesAvgRate()
{
    // The key lists, in order, the five parameters that follow the settings, so only a call with
    // 19200, 2, 16, 1, 2 finds this ratio.
    const RangeSettings range = rangeSettingsOf("[Ratio]\n19200_2_16_1_2=0.016\n");
    QCOMPARE(frameRatio(range, 19200, 2, 16, 1, 2), 0.016);
    // X = 198/19200 + 0.016/16 = 0.0113125; Y = X * 120 = 1.3575; 1.3575 * 19200 = 26064
    QCOMPARE(calcAvgRate(range, 19200, 2, 16, 1, 2, 16), 26064);
    QCOMPARE(calcAvgRate(range, 19200, 2, 18, 1, 2, 16), 24060); // another key: no correction
    // The correction alone is worth 0.016/16 × 120 × 19200 = 2304, the gap between 26064 and
    // 23760.
    QCOMPARE(calcAvgRate(NoRangeFile, 19200, 2, 16, 1, 2, 16), 23760);

    expectRangeProblem("Ratio/19200_2_16_1_2 = not a number is not a finite number; using 0");
    const RangeSettings rejected = rangeSettingsOf("[Ratio]\n19200_2_16_1_2=not a number\n");
    // The rejected value counts as 0, so the rate matches the uncorrected one.
    QCOMPARE(calcAvgRate(rejected, 19200, 2, 16, 1, 2, 16), 23760);
}

void TstRadioCalc::frameTimes_data()
{
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("frame");
    QTest::addColumn<int>("avg");
    QTest::addColumn<double>("ms");
    QTest::newRow("19200, 16 bytes") << 19200 << 16 << 23760 << 17.2;
    QTest::newRow("zero speed") << 0 << 16 << 23760 << 0.0;
    QTest::newRow("zero frame") << 19200 << 0 << 23760 << 0.0;
    // Any of speed, frame size or average rate at zero gives 0.0.
    QTest::newRow("zero rate") << 19200 << 16 << 0 << 0.0;
}

void TstRadioCalc::frameTimes()
{
    QFETCH(int, speed);
    QFETCH(int, frame);
    QFETCH(int, avg);
    QFETCH(double, ms);
    // QtTest compares doubles with its fuzzy floating-point comparison, so 17.2 need not match to
    // the last bit.
    QCOMPARE(frameTime(speed, 2, 16, 1, 2, frame, avg), ms);
}

void TstRadioCalc::deviation()
{
    // Every row fits rate × index / 500, rounded: 50000 × 1.0 / 500 = 100.
    QCOMPARE(deviationSteps(50000, 1.0), 100);
    QCOMPARE(deviationSteps(19200, 0.5), 19); // 19.2 rounds down
    QCOMPARE(deviationSteps(1000, 0.75), 2);  // 1.5 rounds half up
}

void TstRadioCalc::rxFilter_data()
{
    QTest::addColumn<int>("bandwidth");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("rxBw");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("spacing");
    // Across all rows the register value is 0x20 plus the index.
    QTest::newRow("narrowest") << 1000 << 0 << 0x20 << 10 << 50;
    // 49000 is still the top of index 1, and one Hz more moves the choice to index 2.
    QTest::newRow("exactly 49000") << 49000 << 1 << 0x21 << 10 << 50;
    QTest::newRow("49001") << 49001 << 2 << 0x22 << 5 << 100;
    // Channels times spacing stays at or under 500: 4 × 120 = 480 and 3 × 166 = 498.
    QTest::newRow("118000") << 118000 << 5 << 0x25 << 4 << 120;
    QTest::newRow("155000") << 150000 << 6 << 0x26 << 3 << 166;
    QTest::newRow("236000") << 236000 << 8 << 0x28 << 2 << 250;
    QTest::newRow("471000") << 471000 << 11 << 0x2B << 1 << 500;
    // A band wider than every filter keeps the last one, index 11.
    QTest::newRow("above every filter") << 471001 << 11 << 0x2B << 1 << 500;
}

void TstRadioCalc::rxFilter()
{
    QFETCH(int, bandwidth);
    QFETCH(int, index);
    QFETCH(int, rxBw);
    QFETCH(int, channels);
    QFETCH(int, spacing);
    const RxFilterChoice choice = chooseRxFilter(bandwidth);
    // rxFilterIndex turns the register value back into the table index.
    QCOMPARE(rxFilterIndex(choice.rxBw), index);
    QCOMPARE(int(choice.rxBw), rxBw);
    QCOMPARE(int(choice.channels), channels);
    QCOMPARE(int(choice.spacingKHz), spacing);
}

// The range file checks the values (tst_rangefile); 300 is taken as the
// largest frame size, 255, rather than cut to 44.
void TstRadioCalc::frameBoundsFromRangeFile()
{
    // Without a file, speed 19200 allows frames from 1 to 50 bytes.
    QCOMPARE(frameMin(NoRangeFile, 19200), quint8(1));
    QCOMPARE(frameMax(NoRangeFile, 19200), quint8(50));
    expectRangeProblem("Frames/19200_max = 300 is above 255; using 255");
    const RangeSettings range = rangeSettingsOf("[Frames]\n19200_max=300\n19200_min=4\n9600_max=255\n");
    QCOMPARE(frameMax(range, 19200), quint8(255));
    QCOMPARE(frameMin(range, 19200), quint8(4));
    QCOMPARE(frameMax(range, 9600), quint8(255));
    // 9600 sets only a maximum, so its minimum stays at the default of 1.
    QCOMPARE(frameMin(range, 9600), quint8(1));
}

void TstRadioCalc::distance()
{
    // References without a range file: Ra = calcAvgRate(1200, 2, 16, 1, 2, 3), Rb = calcAvgRate(115200, 2, 28, 1, 2, 13).
    const int ra = calcAvgRate(NoRangeFile, 1200, 2, 16, 1, 2, 3);
    const int rb = calcAvgRate(NoRangeFile, 115200, 2, 28, 1, 2, 13);
    int percent = -1;
    // At 15 the reference Ra reads 100 percent and Rb reads 50; at -1, Ra reads 50, and a rate
    // four times Rb lies beyond the scale and gives a negative percent.
    QVERIFY(distancePercent(NoRangeFile, 15, ra, &percent));
    QCOMPARE(percent, 100);
    QVERIFY(distancePercent(NoRangeFile, 15, rb, &percent));
    QCOMPARE(percent, 50);
    QVERIFY(distancePercent(NoRangeFile, -1, ra, &percent));
    QCOMPARE(percent, 50);
    QVERIFY(distancePercent(NoRangeFile, -1, rb * 4, &percent));
    QVERIFY(percent < 0);

    percent = 77;
    // A rate of 0 makes the call fail and leaves the output untouched, so 77 survives.
    QVERIFY(!distancePercent(NoRangeFile, 15, 0, &percent));
    QCOMPARE(percent, 77);
}

// The range file lets no frame size of 0 through, but a correction can make
// the references equal: Rb = 115200 * (8 * 255 + 85) / 2550 = 96000 and
// Ra = (94 + 5.765 * 1200 / 3) * 1200 / 30 = 96000.
void TstRadioCalc::distanceNeedsDistinctReferences()
{
    const RangeSettings range =
        rangeSettingsOf("[Frames]\n115200_min=255\n115200_max=255\n[Ratio]\n1200_2_16_1_2=5.765\n");
    // No problems are reported, so both frame bounds and the ratio are taken exactly as written.
    QCOMPARE(range.problems, QStringList());
    QCOMPARE(calcAvgRate(range, 1200, 2, 16, 1, 2, 3), 96000);
    QCOMPARE(calcAvgRate(range, 115200, 2, 28, 1, 2, 255), 96000);
    int percent = 77;
    // 23760 is an ordinary rate; the failure comes only from Ra being equal to Rb.
    QVERIFY(!distancePercent(range, 15, 23760, &percent));
    QCOMPARE(percent, 77);
}

// The GUI-less main builds a QCoreApplication, which is enough because no widget is created.
QTEST_GUILESS_MAIN(TstRadioCalc)
#include "tst_radiocalc.moc"
