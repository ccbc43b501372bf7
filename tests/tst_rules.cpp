// The configuration's edit rules, without a window: what each edit stores and
// derives, and that the rules' picture of the window's boxes is the window's.
#include "control/mainwindow.h"
#include "model/configmodel.h"
#include "model/configrules.h"
#include "model/derivedfigures.h"
#include "model/paramtables.h"
#include "model/radiocalc.h"
#include "support/rangefiles.h"
#include "support/testsettings.h"
#include "support/workdir.h"

#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace RadioCalc;

namespace {

// A modem at `rate` bit/s with `deviationHz`, the rest start-up values.
QByteArray radioImage(int rate, int deviationHz, quint16 modulationType = 1)
{
    ConfigModel m;
    m.setRateWord(rateWordFor(rate));
    m.setModulationWord(quint16(((deviationHz / 250) << 3) | modulationType));
    return m.image();
}

// 24,660 bit/s with 25 kHz deviation (an index of 2.03, beyond the boxes),
// parity 5, a frame of 100 bytes, 32 sync bits, a serial timeout of 20000.
QByteArray unusualImage()
{
    ConfigModel m;
    m.setSpeed(19200);
    m.setParity(5);
    m.setFrameSize(100);
    m.setSerialTimeout(20000);
    m.setRateWord(16161);
    m.setDeviationSteps(100);
    m.setSyncBits(32);
    m.setTxPower(0x1234);
    return m.image();
}

// No table speed, rate word 0, 63 sync bits, frame size 0.
QByteArray strangeImage()
{
    ConfigModel m;
    m.setSpeed(12345);
    m.setRateWord(0);
    m.setSyncBits(63);
    m.setFrameSize(0);
    return m.image();
}

int modulationType(const ConfigModel &m)
{
    return m.modulationWord() & ConfigModel::ModulationTypeMask;
}

// Deviation steps for a rate and an index: half the rate times the index, in 250 Hz steps.
int expectedSteps(int rate, double index)
{
    return int(std::floor(rate * index / 2 / 250 + 0.5));
}

} // namespace

class TstRules : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init() { workDir.reset(new TempWorkDir); }
    void cleanup() { workDir.reset(); }

    void radioRateDerivesRateDeviationAndFilter_data();
    void radioRateDerivesRateDeviationAndFilter();
    void rateEditsKeepTheIndexTheBoxesShow_data();
    void rateEditsKeepTheIndexTheBoxesShow();
    void serialSpeedDerivesTimeoutAndRate();
    void serialTimeoutFromRangeFile();
    void serialSpeedKeepsChannelAndFrameOnPlan_data();
    void serialSpeedKeepsChannelAndFrameOnPlan();
    void serialSpeedMovesToTheNearestChannel();
    void serialSpeedClampsTheFrameIntoItsRange();
    void syncBitsAsTheBoxesHoldThem_data();
    void syncBitsAsTheBoxesHoldThem();
    void deviationBeyondItsBoxIsTheBoxLimit();
    void derivedDeviationRewritesTheModulationType();
    void defaultsWhateverCameBefore_data();
    void defaultsWhateverCameBefore();
    void invalidIndexesChangeNothing();
    void controlsAreTheWindowsBoxes_data();
    void controlsAreTheWindowsBoxes();

private:
    QTemporaryDir settingsDir;
    QScopedPointer<TempWorkDir> workDir;
};

void TstRules::initTestCase()
{
    useTestSettings(QStringLiteral("TstRules"), settingsDir.path());
    registerTypeParser();
}

void TstRules::radioRateDerivesRateDeviationAndFilter_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("rateWord");
    QTest::addColumn<int>("rxBw");
    QTest::addColumn<int>("steps"); // at the start-up index of 1.0
    QTest::newRow("4800") << 0 << 3146 << 0x20 << 10;
    QTest::newRow("9600") << 1 << 6291 << 0x20 << 19;
    QTest::newRow("19200") << 2 << 12583 << 0x20 << 38;
    QTest::newRow("38400") << 3 << 25166 << 0x23 << 77;
    QTest::newRow("115200") << 4 << 75497 << 0x26 << 230;
}

void TstRules::radioRateDerivesRateDeviationAndFilter()
{
    QFETCH(int, index);
    QFETCH(int, rateWord);
    QFETCH(int, rxBw);
    QFETCH(int, steps);
    ConfigModel model;
    model.setImage(radioImage(50000, 25000, 3)); // index 1.0, a modulation type that is not FSK
    model.setSymbolRateWord(model.symbolRateWord() & ~ConfigModel::PrescalerMask);
    const QByteArray settings = model.settingsBlock();

    ConfigRules(&model, NoRangeFile).setRadioRate(index);

    QCOMPARE(int(model.rateWord()), rateWord);
    QCOMPARE(int(model.symbolRateWord() & ConfigModel::PrescalerMask), 15);
    QCOMPARE(modulationType(model), 1);
    QCOMPARE(model.deviationSteps(), steps);
    QCOMPARE(int(model.rxBw()), rxBw);
    QCOMPARE(model.settingsBlock(), settings);
}

void TstRules::rateEditsKeepTheIndexTheBoxesShow_data()
{
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<double>("index");
    // 6750 Hz at 19200 bit/s is an index of 0.703, which the boxes show as 0.7.
    QTest::newRow("shown 0.7") << radioImage(19200, 6750) << 0.7;
    // 2 x 25 kHz / 24,660 bit/s = 2.03: the boxes cannot show it and take their nearest, 1.0.
    QTest::newRow("beyond the boxes") << unusualImage() << 1.0;
    QTest::newRow("no rate") << strangeImage() << 1.0;
}

void TstRules::rateEditsKeepTheIndexTheBoxesShow()
{
    QFETCH(QByteArray, image);
    QFETCH(double, index);
    ConfigModel model;
    model.setImage(image);
    ConfigRules(&model, NoRangeFile).setRadioRate(1); // 9600 bit/s
    QCOMPARE(model.deviationSteps(), expectedSteps(9600, index));
}

void TstRules::serialSpeedDerivesTimeoutAndRate()
{
    ConfigModel model; // 19200 bit/s, 4 preamble bytes, 32 sync bits, 16-byte frames
    ConfigRules rules(&model, NoRangeFile);
    rules.setSerialSpeed(3);

    QCOMPARE(model.speed(), quint32(9600));
    QCOMPARE(model.serialTimeout(), quint16(214)); // the table's timeout for 9600 bit/s
    // 238 radio bits per 16-byte frame at 9600 bit/s need ceil(238 x 9600 / 160) = 14280 bit/s.
    QCOMPARE(model.rateWord(), rateWordFor(14280));
    QCOMPARE(model.deviationSteps(), expectedSteps(14280, 1.0));
    QCOMPARE(int(model.rxBw()), 0x20); // 31,902 Hz fit the narrowest filter
}

void TstRules::serialTimeoutFromRangeFile()
{
    const RangeSettings range = rangeSettingsOf("[Serial Timeout]\n9600=333\n");
    ConfigModel model;
    ConfigRules(&model, range).setSerialSpeed(3);
    QCOMPARE(model.serialTimeout(), quint16(333));

    // The edits follow the range file handed in last.
    ConfigRules rules(&model, NoRangeFile);
    rules.setSerialSpeed(3);
    QCOMPARE(model.serialTimeout(), quint16(214));
    rules.setRangeSettings(range);
    rules.setSerialSpeed(3);
    QCOMPARE(model.serialTimeout(), quint16(333));
}

void TstRules::serialSpeedKeepsChannelAndFrameOnPlan_data()
{
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<int>("speedIndex");
    ConfigModel defaults;
    ConfigRules(&defaults, NoRangeFile).restoreDefaults();
    // The start-up image holds 868.000 MHz, off every plan; the unusual one a
    // frame of 100 bytes, beyond every speed's range.
    const QList<QPair<const char *, QByteArray>> images = {
        {"default", defaults.image()}, {"off-plan", ConfigModel::startupImage()}, {"unusual", unusualImage()}};
    for (const auto &image : images)
        for (int i = 0; i < ParamTables::instance()->serialSpeeds.size(); ++i)
            QTest::addRow("%s, %d bit/s", image.first, ParamTables::instance()->speed(i)) << image.second << i;
}

// What WRITE sends after a speed edit is a channel of the plan the new speed
// calls for, in a frame the speed's slider offers.
void TstRules::serialSpeedKeepsChannelAndFrameOnPlan()
{
    QFETCH(QByteArray, image);
    QFETCH(int, speedIndex);
    ConfigModel model;
    model.setImage(image);
    ConfigRules(&model, NoRangeFile).setSerialSpeed(speedIndex);

    const int speed = ParamTables::instance()->speed(speedIndex);
    const DerivedFigures f = DerivedFigures::of(NoRangeFile, model);
    QVERIFY2(f.channelIndex >= 0, qPrintable(f.channelLabel + QStringLiteral(" is not a channel of the plan")));
    QVERIFY(model.frameSize() >= frameMin(NoRangeFile, speed) && model.frameSize() <= frameMax(NoRangeFile, speed));
    QCOMPARE(int(model.rxBw()), int(f.plan.rxBw));
}

void TstRules::serialSpeedMovesToTheNearestChannel()
{
    ConfigModel model;
    ConfigRules rules(&model, NoRangeFile);
    rules.restoreDefaults(); // 868.750 MHz on the 19200 bit/s plan of five channels
    rules.setSerialSpeed(ParamTables::instance()->indexOfSpeed(9600));
    // 868.725 and 868.775 MHz of the ten-channel plan are equally near: the first wins.
    QCOMPARE(DerivedFigures::of(NoRangeFile, model).channelLabel, QStringLiteral("868.725 MHz"));
    QCOMPARE(int(model.frequencyMHz()), 868);
    QCOMPARE(int(model.fractFreq()), 47513);

    rules.setSerialSpeed(ParamTables::instance()->indexOfSpeed(115200));
    QCOMPARE(DerivedFigures::of(NoRangeFile, model).channelLabel, QStringLiteral("868.950 MHz"));
}

void TstRules::serialSpeedClampsTheFrameIntoItsRange()
{
    const RangeSettings range = rangeSettingsOf("[Frames]\n9600_max=8\n4800_min=30\n");
    ConfigModel model;
    ConfigRules rules(&model, range);
    rules.restoreDefaults(); // 16-byte frames
    rules.setSerialSpeed(ParamTables::instance()->indexOfSpeed(9600));
    QCOMPARE(int(model.frameSize()), 8);
    // The rate follows the clamped frame, as the slider's report derives it.
    QCOMPARE(model.rateWord(), rateWordFor(calcAvgRate(range, 9600, 2, 22, 1, 2, 8)));
    rules.setSerialSpeed(ParamTables::instance()->indexOfSpeed(4800));
    QCOMPARE(int(model.frameSize()), 30);
}

void TstRules::syncBitsAsTheBoxesHoldThem_data()
{
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("stored");
    QTest::newRow("a Quality choice") << 22 << 22;
    // The Quality row's box stops at 28; the radio panel's holds 30 and has the last word.
    QTest::newRow("beyond the Quality row") << 30 << 30;
    QTest::newRow("beyond both boxes") << 40 << 32;
}

void TstRules::syncBitsAsTheBoxesHoldThem()
{
    QFETCH(int, asked);
    QFETCH(int, stored);
    ConfigModel model;
    ConfigRules(&model, NoRangeFile).setSyncBits(asked);
    QCOMPARE(model.syncBits(), stored);
    // The radio rate is what the stored bits need.
    QCOMPARE(model.rateWord(), rateWordFor(calcAvgRate(NoRangeFile, 19200, 4, stored, 1, 2, 16)));
}

void TstRules::deviationBeyondItsBoxIsTheBoxLimit()
{
    // At 460,800 bit/s an index of 1.0 asks for 230.5 kHz; the deviation box holds 200 kHz.
    ConfigModel model;
    model.setImage(radioImage(460800, 230500, 2));
    ConfigRules(&model, NoRangeFile).setModulationIndex(1.0);
    QCOMPARE(model.deviationSteps() * 250, 200000);
    QCOMPARE(modulationType(model), 1);
}

void TstRules::derivedDeviationRewritesTheModulationType()
{
    // 28,560 bit/s is what 16-byte frames at 19200 bit/s need here.
    ConfigModel model;
    model.setImage(radioImage(28560, 14250, 3));
    const QByteArray before = model.image();
    ConfigRules rules(&model, NoRangeFile);

    // The same frame size derives the rate the box already shows: nothing follows.
    rules.setFrameSize(16);
    QCOMPARE(model.image().toHex(' '), before.toHex(' '));

    // A new frame size derives a new rate and deviation, stored as an FSK modulation word.
    rules.setFrameSize(30);
    QCOMPARE(model.rateWord(), rateWordFor(calcAvgRate(NoRangeFile, 19200, 4, 32, 1, 2, 30)));
    QCOMPARE(model.deviationSteps(), expectedSteps(calcAvgRate(NoRangeFile, 19200, 4, 32, 1, 2, 30), 1.0));
    QCOMPARE(modulationType(model), 1);
}

void TstRules::defaultsWhateverCameBefore_data()
{
    QTest::addColumn<QByteArray>("image");
    QTest::newRow("start-up") << ConfigModel::startupImage();
    QTest::newRow("unusual") << unusualImage();
    QTest::newRow("strange") << strangeImage();
    QTest::newRow("fast") << radioImage(460800, 230500, 2);
}

void TstRules::defaultsWhateverCameBefore()
{
    QFETCH(QByteArray, image);
    ConfigModel model;
    model.setImage(image);
    ConfigRules(&model, NoRangeFile).restoreDefaults();

    QCOMPARE(model.speed(), quint32(19200));
    QCOMPARE(model.serialTimeout(), quint16(107));
    QCOMPARE(int(model.frameSize()), 16);
    QCOMPARE(int(model.resetDelay()), 6);
    QCOMPARE(int(model.parity()), 0);
    QCOMPARE(model.syncBits(), 22);
    QCOMPARE(model.preambleBytes(), 2);
    // 22 sync bits at 19200 bit/s in 16-byte frames need 24,660 bit/s over the air.
    QCOMPARE(model.rateWord(), rateWordFor(24660));
    // DEFAULT's index 1.0 holds for the rate edits that follow, even after a
    // modem whose index the boxes could not show.
    QCOMPARE(model.deviationSteps(), expectedSteps(24660, 1.0));
    QCOMPARE(int(model.rxBw()), 0x23);
    QCOMPARE(model.txPower(), quint16(0xA73F));
    QCOMPARE(int(model.frequencyMHz()), 868);
    QCOMPARE(int(model.fractFreq()), 49152);
    QCOMPARE(modulationType(model), 1);
}

void TstRules::invalidIndexesChangeNothing()
{
    ConfigModel model;
    ConfigRules rules(&model, NoRangeFile);
    const QByteArray before = model.image();
    rules.setRadioRate(5);
    rules.setRadioRate(-1);
    rules.setSerialSpeed(8);
    rules.setPower(16);
    QCOMPARE(model.image().toHex(' '), before.toHex(' '));
}

void TstRules::controlsAreTheWindowsBoxes_data()
{
    QTest::addColumn<QByteArray>("image");
    QTest::newRow("start-up") << ConfigModel::startupImage();
    QTest::newRow("unusual") << unusualImage();
    QTest::newRow("strange") << strangeImage();
    QTest::newRow("fast") << radioImage(460800, 230500, 2);
    QTest::newRow("index 0.7") << radioImage(19200, 6750);
}

// The rules follow the window's boxes: their ranges and what they hold while
// they show a configuration.
void TstRules::controlsAreTheWindowsBoxes()
{
    QFETCH(QByteArray, image);
    ConfigModel model;
    model.setImage(image);
    MainWindow window(&model);
    const ConfigRules::Controls c = ConfigRules::controlsShowing(model);

    auto spin = [&](const QString &name, int minimum) {
        for (QSpinBox *box : window.findChildren<QSpinBox *>(name))
            if (box->minimum() == minimum)
                return box;
        return static_cast<QSpinBox *>(nullptr);
    };
    struct Box {
        const char *name;
        ConfigRules::Range range;
        int held;
    };
    const Box boxes[] = {
        {"Radio AVG Rate", ConfigRules::AvgRateRange, c.avgRate},
        {"Deviation", ConfigRules::DeviationRange, c.deviationHz},
        {"Synchro Bits", ConfigRules::QualitySyncRange, c.qualitySyncBits},
        {"Synchro Bits", ConfigRules::CommonSyncRange, c.commonSyncBits},
        {"Serial Timeout", ConfigRules::SerialTimeoutRange, c.serialTimeout},
    };
    for (const Box &b : boxes) {
        QSpinBox *box = spin(QLatin1String(b.name), b.range.lowest);
        QVERIFY2(box, b.name);
        QCOMPARE(box->maximum(), b.range.highest);
        QCOMPARE(box->value(), b.held);
    }
    const QList<QDoubleSpinBox *> indexBoxes =
        window.findChildren<QDoubleSpinBox *>(QStringLiteral("Modulation Index"));
    QCOMPARE(indexBoxes.size(), 2);
    for (QDoubleSpinBox *box : indexBoxes) {
        QCOMPARE(box->minimum(), ConfigRules::LowestModulationIndex);
        QCOMPARE(box->maximum(), ConfigRules::HighestModulationIndex);
        QCOMPARE(box->decimals(), ConfigRules::ModulationIndexDecimals);
        QCOMPARE(box->value(), c.modulationIndex);
        QCOMPARE((box->text() == QLatin1String("device")), !c.modulationIndexShown);
    }
}

QTEST_MAIN(TstRules)
#include "tst_rules.moc"
