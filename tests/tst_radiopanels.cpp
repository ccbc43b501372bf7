/*
 * Drives the radio widgets through their public calls, simulated keys and clicks, and watches what
 * they report through QSignalSpy. It covers the channel button row, the radio panel with its
 * common panel, the delay slider, the distance gauge, the power dial and the quality buttons. The
 * radio panel keeps twin controls: a visible one of its own and a hidden copy inside
 * W_RadioCommonLeft. Several tests check that setting a value reaches both twins and that each
 * twin reports it. Panels get connectControls before a spy is attached, and helpers in the
 * anonymous namespace filter spy records by parameter name and read captions and checked buttons.
 */
#include "support/channels.h"
#include "support/clicks.h"
#include "support/rangefiles.h"

#include "widgets/customslider.h"
#include "widgets/devicemark.h"
#include "widgets/radiodelay.h"
#include "widgets/w_chanel.h"
#include "widgets/w_pb.h"
#include "widgets/w_progress.h"
#include "widgets/w_quality.h"
#include "widgets/w_radio.h"
#include "widgets/w_radiocommonleft.h"

#include <QComboBox>
#include <QDial>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QProgressBar>
#include <QSpinBox>
#include <QtTest>

#include <algorithm>
#include <utility>

namespace {

// Values reported under one parameter name by a (name, value) spy, in order.
QVariantList reported(const QSignalSpy &spy, const QString &name)
{
    // Each spy record holds the parameter name first and the value second. Records for other names
    // are skipped and order is kept, so tests can compare whole sequences.
    QVariantList values;
    for (const QList<QVariant> &args : spy)
        if (args.at(0).toString() == name)
            values << args.at(1);
    return values;
}

QStringList captions(const W_Chanel &panel)
{
    QStringList texts;
    // This is the caption as drawn, which may be broken over two lines when the row holds many
    // buttons.
    for (const W_Pb *button : panel.channelButtons())
        texts << button->text();
    return texts;
}

QList<int> sorted(QList<int> values)
{
    // Sorting makes twin values comparable whatever order findChildren returns them in.
    std::sort(values.begin(), values.end());
    return values;
}

QList<int> sortedInts(const QVariantList &values)
{
    // Spy values arrive as QVariant, so they are converted to int for comparison with the
    // QList<int> test columns.
    QList<int> ints;
    for (const QVariant &v : values)
        ints << v.toInt();
    return sorted(ints);
}

bool showsLabel(const QWidget &panel, const QString &text)
{
    const QList<QLabel *> labels = panel.findChildren<QLabel *>();
    return std::any_of(labels.begin(), labels.end(), [&](const QLabel *label) {
        // isVisibleTo checks visibility relative to the panel, so this works without showing a
        // window. A label hidden inside the panel does not count.
        return label->text() == text && label->isVisibleTo(&panel);
    });
}

// The channel the row shows as on: its one checked button's text.
QString channelOn(const W_Chanel &panel)
{
    // fullText is used rather than text, so the result matches list entries even when the caption
    // is wrapped. The result is empty if no button is checked.
    for (const W_Pb *button : panel.channelButtons())
        if (button->isChecked())
            return button->fullText();
    return QString();
}

// The visible twin lives in the radio panel itself, the hidden one in the common panel.
template<typename Box>
Box *visibleTwin(const W_Radio &radio, const QString &name)
{
    // Returns the first box with this object name that lies outside the common panel, or null if
    // none does. The radio panel must contain a W_RadioCommonLeft, because its pointer is used
    // unchecked.
    for (Box *box : radio.findChildren<Box *>(name))
        if (!radio.findChild<W_RadioCommonLeft *>()->isAncestorOf(box))
            return box;
    return nullptr;
}

} // namespace

class TstRadioPanels : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this once before the first test.
    void initTestCase();

    void channelRowCaptions_data();
    void channelRowCaptions();
    void rebuildSelectsNearestChannel_data();
    void rebuildSelectsNearestChannel();
    void channelStaysOnWhenClicked();
    void sameLengthListKeepsButtons();

    void radioShowsItsControls();
    void delaySliderDrivesFrameSize();
    void twinsAreSetAndReportTogether_data();
    void twinsAreSetAndReportTogether();
    void modulationIndexTwins();
    void channelChoiceReachesRadio();
    void serialTimeoutForBaud_data();
    void serialTimeoutForBaud();
    void powerDialClamps();
    void rateLabelAndGauge();

    void radioDelayRangeMovesSlider();
    void radioDelayText_data();
    void radioDelayText();
    void progressAlwaysReadsDistance();
    void distanceReadoutPaintsLater();
    void powerLevelFollowsDial_data();
    void powerLevelFollowsDial();
    void qualityButtons();
    void qualityGestures_data();
    void qualityGestures();
    void channelIndex_data();
    void channelIndex();
};

void TstRadioPanels::initTestCase()
{
    // Keep the walk's trace out of the output; the information message stays visible.
    QLoggingCategory::setFilterRules(QStringLiteral("diz.*.debug=false"));
}

void TstRadioPanels::channelRowCaptions_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("firstCaption");

    // Nine buttons keep the one-line caption, and from ten on it is split after the decimal point.
    // A list of 300 still gets all 300 buttons, with only the first one checked.
    QTest::newRow("nine keep the full text") << 9 << "868.725 MHz";
    QTest::newRow("ten break into two lines") << 10 << "868.\n725";
    QTest::newRow("more than 256 select only the first") << 300 << "868.\n725";
}

void TstRadioPanels::channelRowCaptions()
{
    QFETCH(int, count);
    QFETCH(QString, firstCaption);

    // setChannels takes a pointer to the list, and the list outlives every use here.
    W_Chanel panel;
    QSignalSpy spy(&panel, &W_Chanel::sgTextChangeCustom);
    // channels(start, step, count) starts at the given kHz value and steps in kHz, so 868725
    // becomes "868.725 MHz".
    const QStringList list = channels(868725, 50, count);
    panel.setChannels(&list);

    QCOMPARE(panel.channelButtons().size(), count);
    QCOMPARE(captions(panel).first(), firstCaption);
    QVERIFY(panel.channelButtons().first()->isChecked());
    QVERIFY(showsLabel(panel, "Channel: 868.725 MHz"));
    // Filling the row reports the selected channel once, under the name "Chanel".
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first(), (QVariantList{"Chanel", "868.725 MHz"}));
}

void TstRadioPanels::rebuildSelectsNearestChannel_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<int>("clicked");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("selected");

    // Button 1 of the 50 kHz row is 868.775 MHz: 25 kHz above 868.750 and 75 below 868.850, so the
    // lower one wins.
    QTest::newRow("nearer below") << channels(868725, 50, 10) << 1 << channels(868750, 100, 5)
                                  << "868.750 MHz";
    // Button 9 is 869.175 MHz, 25 kHz above the last new channel, 869.150.
    QTest::newRow("nearer above") << channels(868725, 50, 10) << 9 << channels(868750, 100, 5)
                                  << "869.150 MHz";
    // Binary-exact frequencies, so the distances really are equal.
    QTest::newRow("tie takes the earlier") << QStringList{"868.000 MHz", "868.500 MHz"} << 1
                                           << QStringList{"868.250 MHz", "868.750 MHz", "869.000 MHz"}
                                           << "868.250 MHz";
}

void TstRadioPanels::rebuildSelectsNearestChannel()
{
    QFETCH(QStringList, before);
    QFETCH(int, clicked);
    QFETCH(QStringList, after);
    QFETCH(QString, selected);

    W_Chanel panel;
    panel.setChannels(&before);
    // Clicking before the rebuild gives the rebuild a previous choice to measure the nearest
    // channel from.
    QTest::mouseClick(panel.channelButtons().at(clicked), Qt::LeftButton);
    QCOMPARE(channelOn(panel), before.at(clicked));

    // The spy starts after the first fill, so only the rebuild's single report is counted.
    QSignalSpy spy(&panel, &W_Chanel::sgTextChangeCustom);
    panel.setChannels(&after);

    QCOMPARE(panel.channelButtons().size(), after.size());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first(), (QVariantList{"Chanel", selected}));
    QCOMPARE(channelOn(panel), selected);
    // Counting checked buttons confirms that exactly one stays on after the rebuild.
    int on = 0;
    for (const W_Pb *button : panel.channelButtons())
        on += button->isChecked() ? 1 : 0;
    QCOMPARE(on, 1);
    QVERIFY(panel.channelButtons().at(after.indexOf(selected))->isChecked());
    QVERIFY(showsLabel(panel, "Channel: " + selected));
}

void TstRadioPanels::channelStaysOnWhenClicked()
{
    W_Chanel panel;
    const QStringList list = channels(868750, 100, 5);
    panel.setChannels(&list);
    const QList<W_Pb *> buttons = panel.channelButtons();
    QSignalSpy spy(&panel, &W_Chanel::sgTextChangeCustom);

    // Clicking the button that is already on keeps it checked and reports nothing.
    QTest::mouseClick(buttons.at(0), Qt::LeftButton);
    QVERIFY(buttons.at(0)->isChecked());
    QCOMPARE(spy.count(), 0);

    // Clicking another button moves the check and reports its full text once.
    QTest::mouseClick(buttons.at(2), Qt::LeftButton);
    QVERIFY(buttons.at(2)->isChecked());
    QVERIFY(!buttons.at(0)->isChecked());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first(), (QVariantList{"Chanel", "868.950 MHz"}));

    // A number beyond the row changes nothing.
    panel.setChannel(5);
    QVERIFY(buttons.at(2)->isChecked());
    QCOMPARE(channelOn(panel), QStringLiteral("868.950 MHz"));
    QCOMPARE(spy.count(), 1);
}

// A new list of the same length leaves the row as it was: the same button objects, captions and
// selection, with no report.
void TstRadioPanels::sameLengthListKeepsButtons()
{
    W_Chanel panel;
    const QStringList first = channels(868725, 50, 10);
    panel.setChannels(&first);
    QTest::mouseClick(panel.channelButtons().at(3), Qt::LeftButton);
    const QList<W_Pb *> buttons = panel.channelButtons();
    const QStringList shown = captions(panel);

    QSignalSpy spy(&panel, &W_Chanel::sgTextChangeCustom);
    const QStringList other = channels(868000, 10, 10);
    panel.setChannels(&other);

    // The lists hold pointers, so equality means these are the very same button objects.
    QCOMPARE(panel.channelButtons(), buttons);
    QCOMPARE(captions(panel), shown);
    QCOMPARE(channelOn(panel), first.at(3));
    QVERIFY(buttons.at(3)->isChecked());
    QCOMPARE(spy.count(), 0);
}

void TstRadioPanels::radioShowsItsControls()
{
    W_Radio radio;
    const QGroupBox *group = radio.findChild<QGroupBox *>();
    QVERIFY(group);
    // The title's run of spaces is part of the expected text.
    QCOMPARE(group->title(),
             QStringLiteral("Radio Module                    Subband (868.7-869.2 MHz)"));
    for (const char *text : {"Delay:", "Quality: ", "Radio Data Rate:", "bit/sec",
                             "Deviation (Hz):", "Signal Band (Hz):", "RX Filter:", "Frame Size (byte):  ",
                             "Preamp Bytes:", "Radio Module:", "FirmWare:  ", "Modulation Index:  ",
                             "Serial Timeout:", "Address:", "Power:"})
        QVERIFY2(showsLabel(radio, text), text);
    // The common panel holds hidden copies of these controls, so none of their labels may be
    // visible inside it.
    for (const char *text : {"Chanel", "Modulation Index:", "Flow Control:", "Synchro Bits:"})
        QVERIFY2(!showsLabel(*radio.findChild<W_RadioCommonLeft *>(), text), text);

    const W_RadioCommonLeft *common = radio.findChild<W_RadioCommonLeft *>();
    // The firmware field shows x/x before any device value arrives.
    QCOMPARE(common->findChild<QLineEdit *>("FirmWare")->text(), QStringLiteral("x/x"));
    QVERIFY(!common->findChild<QSpinBox *>("Frame size")->isEnabled());
    // The receive filter list has 16 entries, and the last one is 1243 kHz.
    QCOMPARE(common->findChild<QComboBox *>("RX Filter")->count(), 16);
    QCOMPARE(common->findChild<QComboBox *>("RX Filter")->itemText(15), QStringLiteral("1243 kHz"));
    // The timeout box inside the common panel is hidden, while its twin in the radio panel is
    // visible.
    QVERIFY(!common->findChild<QSpinBox *>("Serial Timeout")->isVisibleTo(common));
    QVERIFY(visibleTwin<QSpinBox>(radio, "Serial Timeout")->isVisibleTo(&radio));
}

void TstRadioPanels::delaySliderDrivesFrameSize()
{
    W_Radio radio;
    radio.connectControls();
    QSignalSpy spy(&radio, qOverload<QString, int>(&W_QWidget::sgValueChange));
    auto *slider = radio.findChild<CustomSlider *>("Radio Delay");
    QVERIFY(slider);

    // End drives the slider to its top of 100, and the new range then pulls it down to 37. Each
    // move is reported both as the delay and as the frame size.
    QTest::keyClick(slider, Qt::Key_End);
    radio.setDelayRange(10, 37);

    QCOMPARE(slider->value(), 37);
    QCOMPARE(reported(spy, "Radio Delay"), (QVariantList{100, 37}));
    QCOMPARE(reported(spy, "Frame size"), (QVariantList{100, 37}));
    // The common panel's frame size box follows the slider.
    QCOMPARE(radio.findChild<W_RadioCommonLeft *>()->findChild<QSpinBox *>("Frame size")->value(), 37);
}

void TstRadioPanels::twinsAreSetAndReportTogether_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("value");
    QTest::addColumn<QList<int>>("boxes");

    QTest::newRow("serial timeout") << "Serial Timeout" << 500 << QList<int>{500, 500};
    QTest::newRow("test address") << "Test address" << 12 << QList<int>{12, 12};
    // 99 is beyond the address range, so both twins hold 63 and report 63.
    QTest::newRow("address clamps") << "Test address" << 99 << QList<int>{63, 63};
    // One Synchro Bits twin stops at 28 while the other accepts 30, so each reports its own value.
    QTest::newRow("synchro bits, narrower twin") << "Synchro Bits" << 30 << QList<int>{28, 30};
}

void TstRadioPanels::twinsAreSetAndReportTogether()
{
    QFETCH(QString, name);
    QFETCH(int, value);
    QFETCH(QList<int>, boxes);

    W_Radio radio;
    radio.connectControls();
    QSignalSpy spy(&radio, qOverload<QString, int>(&W_QWidget::sgValueChange));
    // setValue reaches both twins, so the spy gets one report per box.
    radio.setValue(name, value);

    QList<int> values;
    for (const QSpinBox *box : radio.findChildren<QSpinBox *>(name))
        values << box->value();
    QCOMPARE(sorted(values), boxes);
    QCOMPARE(sortedInts(reported(spy, name)), boxes);
}

void TstRadioPanels::modulationIndexTwins()
{
    W_Radio radio;
    radio.connectControls();
    QSignalSpy spy(&radio, qOverload<QString, double>(&W_QWidget::sgValueChange));
    auto *visible = visibleTwin<QDoubleSpinBox>(radio, "Modulation Index");
    QVERIFY(visible);

    // One Up step takes the visible box from 0.5 to 0.6, and only that box reports it.
    QTest::keyClick(visible, Qt::Key_Up);
    QCOMPARE(reported(spy, "Modulation Index"), (QVariantList{0.6}));
    QCOMPARE(radio.modulationIndex(), 0.5); // the hidden copy follows only setValue

    spy.clear();
    // setValue sets both copies, so 0.8 is reported twice.
    radio.setValue(QStringLiteral("Modulation Index"), 0.8);
    QCOMPARE(visible->value(), 0.8);
    QCOMPARE(radio.modulationIndex(), 0.8);
    QCOMPARE(reported(spy, "Modulation Index"), (QVariantList{0.8, 0.8}));
}

void TstRadioPanels::channelChoiceReachesRadio()
{
    W_Radio radio;
    radio.connectControls();
    QSignalSpy texts(&radio, &W_QWidget::sgTextChange);
    QSignalSpy values(&radio, qOverload<QString, int>(&W_QWidget::sgValueChange));

    const QStringList list = channels(868750, 100, 5);
    // Only the text signal reports the channel, once; no integer value is sent under "Chanel".
    radio.setChannels(&list);

    // The common panel's hidden list is refilled silently; only the buttons report.
    QCOMPARE(texts.count(), 1);
    QCOMPARE(texts.first(), (QVariantList{"Chanel", "868.750 MHz"}));
    QVERIFY(reported(values, "Chanel").isEmpty());
    QCOMPARE(radio.findChild<W_RadioCommonLeft *>()->findChild<QComboBox *>("Chanel")->count(), 5);

    // This picks the fifth W_Pb child, which is the last channel button, 869.150 MHz.
    QTest::mouseClick(radio.findChildren<W_Pb *>().at(4), Qt::LeftButton);
    QCOMPARE(texts.last(), (QVariantList{"Chanel", "869.150 MHz"}));
}

void TstRadioPanels::serialTimeoutForBaud_data()
{
    QTest::addColumn<QByteArray>("ini"); // empty: no range file
    QTest::addColumn<uint>("speed");
    QTest::addColumn<int>("timeout");
    QTest::addColumn<bool>("unknown");

    // 57600 is read from the file. 115200 has no key and 9600 holds no number, so both fall back
    // to the defaults. 14400 is rejected as a speed, so its 99 is never used.
    const QByteArray ini = "[Frames]\n19200_max=40\n[Serial Timeout]\n57600=40\n9600=x\n14400=99\n";
    QTest::newRow("default, no file") << QByteArray() << 9600u << 214 << false;
    QTest::newRow("default for slowest") << QByteArray() << 1200u << 1709 << false;
    QTest::newRow("from file") << ini << 57600u << 40 << false;
    QTest::newRow("default, key absent") << ini << 115200u << 18 << false;
    QTest::newRow("not a number") << ini << 9600u << 214 << false;
    QTest::newRow("unknown speed ignores file") << ini << 14400u << 200 << true;
}

void TstRadioPanels::serialTimeoutForBaud()
{
    QFETCH(QByteArray, ini);
    QFETCH(uint, speed);
    QFETCH(int, timeout);
    QFETCH(bool, unknown);

    const RangeSettings range = ini.isEmpty() ? NoRangeFile : rangeSettingsOf(ini);
    W_Radio radio;
    radio.connectControls();
    // The range settings are applied before the timeout is chosen, and the spy starts afterwards,
    // so only the timeout's reports are counted.
    radio.setRangeSettings(range);
    QSignalSpy spy(&radio, qOverload<QString, int>(&W_QWidget::sgValueChange));
    if (unknown) {
        // Once through the radio panel, once asked directly below.
        QTest::ignoreMessage(QtInfoMsg, "Несуществующая скорость 485");
        QTest::ignoreMessage(QtInfoMsg, "Несуществующая скорость 485");
    }

    radio.setSerialTimeoutForBaud(speed);

    const QList<QSpinBox *> boxes = radio.findChildren<QSpinBox *>("Serial Timeout");
    QCOMPARE(boxes.size(), 2);
    for (const QSpinBox *box : boxes)
        QCOMPARE(box->value(), timeout);
    // Both boxes report a nonzero timeout, so it appears twice.
    const QVariantList twice = timeout == 0 ? QVariantList{} : QVariantList{timeout, timeout};
    QCOMPARE(reported(spy, "Serial Timeout"), twice);
    // Asking the common panel directly repeats the lookup, so the same result is expected.
    QCOMPARE(radio.findChild<W_RadioCommonLeft *>()->serialTimeoutForBaud(speed), quint32(timeout));
}

void TstRadioPanels::powerDialClamps()
{
    W_Radio radio;
    radio.connectControls();
    QSignalSpy spy(&radio, qOverload<QString, int>(&W_QWidget::sgValueChange));
    auto *dial = radio.findChild<QDial *>();
    QVERIFY(dial);

    // End reports notch 15 and Home reports 0, which shows the dial spans 0 to 15.
    QTest::keyClick(dial, Qt::Key_End);
    QTest::keyClick(dial, Qt::Key_Home);
    radio.setValue(QStringLiteral("Power"), 300); // 300 & 0xFF = 44, beyond the last notch

    // The out-of-range power leaves the dial at its last notch, and that value is reported.
    QCOMPARE(dial->value(), 15);
    QCOMPARE(reported(spy, "Power"), (QVariantList{15, 0, 15}));
}

void TstRadioPanels::rateLabelAndGauge()
{
    W_Radio radio;
    radio.connectControls();
    QSignalSpy spy(&radio, qOverload<QString, int>(&W_QWidget::sgValueChange));
    // The rate label is padded with eight leading spaces and reads 0 before any rate is set.
    QVERIFY(showsLabel(radio, "        0"));

    radio.setValue(QStringLiteral("Radio AVG Rate"), 4800);
    QVERIFY(showsLabel(radio, "        4800"));
    // The rate stands out in bold, whatever scale the font weight uses.
    const QList<QLabel *> labels = radio.findChildren<QLabel *>();
    const auto rate = std::find_if(labels.begin(), labels.end(),
                                   [](const QLabel *label) { return label->text() == "        4800"; });
    QVERIFY(rate != labels.end());
    QVERIFY((*rate)->font().bold());
    // Comparing with QFont::Bold as an int pins the exact weight, not just boldness.
    QCOMPARE(int((*rate)->font().weight()), int(QFont::Bold));
    QCOMPARE(radio.avgRate(), 4800);
    QCOMPARE(reported(spy, "Radio AVG Rate"), (QVariantList{4800}));

    auto *bar = radio.findChild<QProgressBar *>();
    radio.setPercent(40);
    QCOMPARE(bar->value(), 40);
    // 200 is not a valid percentage, so the bar keeps 40.
    radio.setPercent(200);
    QCOMPARE(bar->value(), 40);
}

void TstRadioPanels::radioDelayRangeMovesSlider()
{
    RadioDelay panel;
    auto *slider = panel.findChild<CustomSlider *>("Radio Delay");
    QVERIFY(slider);
    // The slider starts at 1 with an empty delay text.
    QCOMPARE(slider->value(), 1);
    QCOMPARE(panel.findChild<QLineEdit *>()->text(), QString());
    QSignalSpy spy(&panel, &RadioDelay::sgChange);

    // Four Right presses report 2, 3, 4 and 5. Raising the range to 10 through 50 pushes the value
    // to 10, and narrowing it to 1 through 8 pulls it to 8. That makes six reports in all.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(slider, Qt::Key_Right);
    panel.setRange(10, 50);
    panel.setRange(1, 8);

    QCOMPARE(slider->value(), 8);
    QCOMPARE(spy.count(), 6);
    QCOMPARE(spy.at(3).at(0).toInt(), 5);
    QCOMPARE(spy.at(4).at(0).toInt(), 10);
    QCOMPARE(spy.at(5).at(0).toInt(), 8);
}

void TstRadioPanels::radioDelayText_data()
{
    QTest::addColumn<double>("ms");
    QTest::addColumn<QString>("text");

    QTest::newRow("fraction") << 2.5 << "2.5 ms";
    QTest::newRow("whole") << 12.0 << "12 ms";
    QTest::newRow("small") << 0.125 << "0.125 ms";
    // The text keeps six significant digits, so 1234567 switches to exponent form.
    QTest::newRow("six digits") << 1234567.0 << "1.23457e+06 ms";
}

void TstRadioPanels::radioDelayText()
{
    QFETCH(double, ms);
    QFETCH(QString, text);

    RadioDelay panel;
    panel.setDelay(ms);
    QCOMPARE(panel.findChild<QLineEdit *>()->text(), text);
    // The slider keeps the exact delay, not the rounded text.
    QCOMPARE(panel.findChild<CustomSlider *>()->delay(), ms);
}

void TstRadioPanels::progressAlwaysReadsDistance()
{
    W_Progress gauge;
    auto *bar = gauge.findChild<QProgressBar *>();
    QCOMPARE(bar->value(), 0);
    // The bar text stays "Distance %" whatever the value, with 0 and 100 labelled at the ends.
    QCOMPARE(bar->text(), QStringLiteral("Distance %"));
    QVERIFY(showsLabel(gauge, "0") && showsLabel(gauge, "100"));

    gauge.setValue(73);
    QCOMPARE(bar->value(), 73);
    QCOMPARE(bar->text(), QStringLiteral("Distance %"));
    // Values outside 0 to 100 are ignored and the bar keeps 73.
    gauge.setValue(101);
    gauge.setValue(-1);
    QCOMPARE(bar->value(), 73);
}

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    // The counter installs itself on the watched widget but is not its child, so the test owns it
    // on the stack.
    explicit PaintCounter(QWidget *watched) { watched->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        // Returning false lets every event, paint included, still reach the widget.
        return false;
    }
};

} // namespace

// The gauge shows its number beside the bar, and a new value reaches the
// screen through the event loop, never from inside the call that sets it.
void TstRadioPanels::distanceReadoutPaintsLater()
{
    W_Progress gauge;
    auto *bar = gauge.findChild<QProgressBar *>();
    auto *readout = gauge.findChild<QLabel *>(QStringLiteral("distanceReadout"));
    QVERIFY(readout);
    QCOMPARE(readout->text(), QStringLiteral("0 %"));
    // The window is shown and exposed, and pending events are flushed, so the first paints are not
    // counted.
    gauge.show();
    QVERIFY(QTest::qWaitForWindowExposed(&gauge));
    QCoreApplication::processEvents();
    PaintCounter barPaints(bar);
    PaintCounter readoutPaints(readout);

    for (int percent : {73, 100, 0, 50}) {
        const int painted = barPaints.count;
        // Right after the call the bar has not painted, yet the readout text is already updated.
        // QTRY_VERIFY then spins the event loop until the bar paints or QtTest's timeout expires.
        gauge.setValue(percent);
        QCOMPARE(barPaints.count, painted);
        QCOMPARE(readout->text(), QStringLiteral("%1 %").arg(percent));
        QTRY_VERIFY(barPaints.count > painted);
    }
    QVERIFY(readoutPaints.count > 0);
    QCOMPARE(bar->value(), 50);
    QCOMPARE(bar->text(), QStringLiteral("Distance %"));

    // Values the bar cannot show leave the readout as well.
    gauge.setValue(101);
    gauge.setValue(-1);
    QCOMPARE(readout->text(), QStringLiteral("50 %"));
}

void TstRadioPanels::powerLevelFollowsDial_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("level");

    // End puts the dial on notch 15 and Home on notch 0. Down then moves one notch below the last.
    QTest::newRow("turned to the last notch") << "End" << "14 dBm";
    QTest::newRow("turned to the first notch") << "Home" << "-10 dBm";
    QTest::newRow("one notch below the last") << "End, Down" << "12.5 dBm";
    QTest::newRow("set by name") << "set 9" << "8 dBm";
}

void TstRadioPanels::powerLevelFollowsDial()
{
    QFETCH(QString, how);
    QFETCH(QString, level);

    W_Radio radio;
    radio.connectControls();
    auto *dial = radio.findChild<QDial *>();
    auto *shown = radio.findChild<QLabel *>(QStringLiteral("powerLevel"));
    QVERIFY(dial && shown);
    QCOMPARE(shown->text(), QStringLiteral("-10 dBm"));
    QVERIFY(showsLabel(radio, "Power:"));

    if (how == "End" || how == "End, Down")
        QTest::keyClick(dial, Qt::Key_End);
    if (how == "Home")
        QTest::keyClick(dial, Qt::Key_Home);
    if (how == "End, Down")
        QTest::keyClick(dial, Qt::Key_Down);
    if (how == "set 9")
        radio.setValue(QStringLiteral("Power"), 9);
    QCOMPARE(shown->text(), level);

    // A power the dial cannot show: the level's place says so, the tooltip says
    // what the modem holds, and the level comes back with a power it can show.
    QWidget *power = radio.findChild<QWidget *>(QStringLiteral("Power"));
    // While marked, the level label reads "device" and the tooltip carries the raw value. Clearing
    // the mark brings back the level for the dial position.
    DeviceMark::mark(power, QStringLiteral("0x1234"));
    QVERIFY(showsLabel(radio, "Power:"));
    QCOMPARE(shown->text(), QStringLiteral("device"));
    QVERIFY(power->toolTip().contains(QStringLiteral("0x1234")));
    DeviceMark::clear(power);
    QVERIFY(showsLabel(radio, "Power:"));
    QCOMPARE(shown->text(), level);
}

void TstRadioPanels::qualityButtons()
{
    W_Quality panel;
    panel.connectControls();
    QSignalSpy spy(&panel, qOverload<QString, int>(&W_QWidget::sgValueChange));
    const QList<W_Rb *> buttons = panel.findChildren<W_Rb *>();
    // The seven buttons are 16 to 28 in steps of 2, so button 3 is quality 22.
    QCOMPARE(buttons.size(), 7);

    panel.setValue(QStringLiteral("Quality"), 22);
    QVERIFY(buttons.at(3)->isChecked());
    // 21 is not a listed quality, so 22 stays checked.
    panel.setValue(QStringLiteral("Quality"), 21);
    QVERIFY(buttons.at(3)->isChecked());

    // Space on a radio button checks it. Both presses report 16, even though the second finds it
    // already checked.
    QTest::keyClick(buttons.at(0), Qt::Key_Space);
    QTest::keyClick(buttons.at(0), Qt::Key_Space);
    QVERIFY(buttons.at(0)->isChecked());
    QVERIFY(!buttons.at(3)->isChecked());
    QCOMPARE(reported(spy, "Quality"), (QVariantList{16, 16}));
    // The Synchro Bits box keeps 22 after the quality buttons move to 16.
    QCOMPARE(panel.findChild<QSpinBox *>("Synchro Bits")->value(), 22);
}

void TstRadioPanels::qualityGestures_data()
{
    QTest::addColumn<int>("checked");          // quality checked beforehand, 0 for none
    QTest::addColumn<QStringList>("gestures"); // userGesture() names, in order
    QTest::addColumn<int>("on");               // the quality button they act on
    QTest::addColumn<QList<int>>("reports");   // "Quality" values, in order
    QTest::addColumn<int>("checkedAfter");     // 0 for none

    // A gesture that is taken back reports nothing and leaves the earlier check in place. A
    // following click on the same button then checks it and reports it.
    QTest::newRow("taken back, none checked") << 0 << QStringList{"taken back"} << 20 << QList<int>{} << 0;
    QTest::newRow("taken back keeps the checked one") << 22 << QStringList{"taken back"} << 26 << QList<int>{} << 22;
    QTest::newRow("taken back on the last") << 22 << QStringList{"taken back"} << 28 << QList<int>{} << 22;
    QTest::newRow("taken back, then clicked") << 0 << QStringList{"taken back", "click"} << 28 << QList<int>{28}
                                              << 28;
    QTest::newRow("click") << 22 << QStringList{"click"} << 16 << QList<int>{16} << 16;
    QTest::newRow("Space taken back") << 22 << QStringList{"space taken back"} << 24 << QList<int>{} << 22;
    // Arrow keys move the check from 22 to the next quality either way, and that quality is
    // reported.
    QTest::newRow("arrow right moves the check") << 22 << QStringList{"right"} << 22 << QList<int>{24} << 24;
    QTest::newRow("arrow left moves the check") << 22 << QStringList{"left"} << 22 << QList<int>{20} << 20;
}

// Through the radio panel, which is what the main window walks.
void TstRadioPanels::qualityGestures()
{
    QFETCH(int, checked);
    QFETCH(QStringList, gestures);
    QFETCH(int, on);
    QFETCH(QList<int>, reports);
    QFETCH(int, checkedAfter);

    W_Radio radio;
    radio.connectControls();
    radio.show();
    radio.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&radio));
    // 0 is not a quality, so it leaves every button unchecked.
    radio.setValue(QStringLiteral("Quality"), checked);
    QMap<int, W_Rb *> byValue;
    for (W_Rb *rb : radio.findChild<QGroupBox *>(QStringLiteral("Quality"))->findChildren<W_Rb *>())
        byValue[rb->value()] = rb;
    QCOMPARE(byValue.keys(), (QList<int>{16, 18, 20, 22, 24, 26, 28}));
    // checkedIndex gives a position in that ordered list, or a negative value when none is
    // checked; this maps it back to the quality, or to 0.
    const auto checkedValue = [&byValue] {
        const int i = checkedIndex(byValue.values());
        return i < 0 ? 0 : byValue.keys().at(i);
    };
    QCOMPARE(checkedValue(), checked);

    QSignalSpy spy(&radio, qOverload<QString, int>(&W_QWidget::sgValueChange));
    // std::as_const keeps the range loop from detaching the QStringList.
    for (const QString &gesture : std::as_const(gestures))
        userGesture(byValue.value(on), gesture);
    // The int list is turned element by element into a QVariantList to match what the spy holds.
    QCOMPARE(reported(spy, "Quality"), QVariantList(reports.cbegin(), reports.cend()));
    QCOMPARE(checkedValue(), checkedAfter);
}

void TstRadioPanels::channelIndex_data()
{
    QTest::addColumn<QStringList>("items"); // empty: the plan the panel starts with
    QTest::addColumn<uint>("mhzPart");
    QTest::addColumn<uint>("kHz");
    QTest::addColumn<int>("index");

    // The frequency is mhzPart plus kHz, in kHz: 868000 + 775 is 868.775 MHz, item 1 of the
    // starting plan. A frequency that is not listed gives 0.
    QTest::newRow("listed") << QStringList() << 868000u << 775u << 1;
    QTest::newRow("last") << QStringList() << 869000u << 175u << 9;
    QTest::newRow("not listed") << QStringList() << 868000u << 776u << 0;
    // With 300 items at 1 kHz steps, 868.280 MHz is item 280, so the index is not limited to 255.
    QTest::newRow("beyond 255 items") << channels(868000, 1, 300) << 868000u << 280u << 280;
}

void TstRadioPanels::channelIndex()
{
    QFETCH(QStringList, items);
    QFETCH(uint, mhzPart);
    QFETCH(uint, kHz);
    QFETCH(int, index);

    W_RadioCommonLeft panel;
    if (!items.isEmpty())
        panel.setChannels(&items);
    QCOMPARE(panel.channelIndex(mhzPart, kHz), index);
}

// QTEST_MAIN builds a full QApplication, which the widgets need.
QTEST_MAIN(TstRadioPanels)
#include "tst_radiopanels.moc"
