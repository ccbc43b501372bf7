/*
 * Drives a panel of standard and custom controls through user gestures and by-name setters, and
 * checks what the panel reports and what each control shows afterwards. A fresh Fixture is built
 * before every test. It nests panels inside one another, wires them with connectControls and
 * records every sgValueChange and sgTextChange report as text. Data-driven rows hand runCase an
 * action, the reports it must produce and the controls it must change. runCase snapshots
 * Fixture::state before and after the action and compares the two. Separate tests cover exclusive
 * push buttons and the clamping of the power dial.
 */
#include "support/clicks.h"
#include "widgets/w_chanel.h"
#include "widgets/w_pb.h"
#include "widgets/w_power.h"
#include "widgets/w_qwidget.h"

#include <QComboBox>
#include <QDial>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>
#include <memory>
#include <utility>

namespace {

// A walked panel holding one or more controls of every kind, each away from
// the value an empty-name setValue(…, 0) would give it. Its reports are
// recorded as "int:Name=v", "double:Name=v" and "text:Name=v".
class Fixture
{
public:
    // Builds the panel tree, gives each control a starting value away from zero, wires the panel
    // and only then starts recording reports.
    Fixture();

    // Every control's visible state, keyed by a fixed label.
    QMap<QString, QString> state() const;

    // Top of the tree; connectControls and the by-name setters are called on it, and its two
    // signals feed reports.
    W_QWidget outer;
    QSpinBox *deep, *serialTimeout, *baudSerial, *unnamed;
    QDoubleSpinBox *ratio;
    QComboBox *mode;
    QCheckBox *enable, *flag;
    QSlider *level;
    QGroupBox *group, *plain;
    // Radio buttons carrying a signed 8-bit value and a label; state() keys them by valueText,
    // which the expected rows spell as these labels.
    W_Rb *rb200, *rbText, *rbZero, *rbMinusOne, *rbNought, *stray;
    QPushButton *toggle, *read;
    QLineEdit *info;
    W_Power *power;
    W_Chanel *chanel;
    // Owned here, and its address is handed to chanel, so it must outlive the channel buttons;
    // state() maps the checked button back to an index in it.
    QStringList channels{"868.750 MHz", "868.850 MHz", "868.950 MHz"};
    // Appended to by the three report connections in the constructor; init clears it, so only
    // reports caused by a row's action remain.
    QStringList reports;
};

// The parent must already have a layout, since the new widget is added to parent->layout()
// straight away; each constructor step below creates that layout first.
template<typename T>
T *named(QWidget *parent, const QString &name)
{
    auto *widget = new T(parent);
    widget->setObjectName(name);
    parent->layout()->addWidget(widget);
    return widget;
}

Fixture::Fixture()
{
    // The layout comes first because named() adds every child to it.
    new QVBoxLayout(&outer);
    // Children are created in this order; the setting walk visits them so.
    auto *middle = named<W_QWidget>(&outer, "middle");
    new QVBoxLayout(middle);
    auto *inner = named<W_QWidget>(middle, "inner");
    new QVBoxLayout(inner);
    deep = named<QSpinBox>(inner, "Deep Spin");
    serialTimeout = named<QSpinBox>(&outer, "Serial Timeout");
    baudSerial = named<QSpinBox>(&outer, "Baud Serial");
    // A spin box with no object name; the empty- and null-name rows expect it to report as
    // "int:=0".
    unnamed = named<QSpinBox>(&outer, QString());
    // All four start at 3, so a setValue to 0 shows up as a change and a setValue to 3 counts as
    // no change.
    for (QSpinBox *spin : {deep, serialTimeout, baudSerial, unnamed})
        spin->setValue(3);
    ratio = named<QDoubleSpinBox>(&outer, "Ratio");
    // With a step of 0.25, one Up key takes 1.5 to 1.75, as the double-spin-box row expects.
    ratio->setSingleStep(0.25);
    ratio->setValue(1.5);
    mode = named<QComboBox>(&outer, "Mode");
    mode->addItems({"A", "B", "C"});
    // Starts on "C" (index 2), so one Up key lands on index 1, "B".
    mode->setCurrentIndex(2);
    enable = named<QCheckBox>(&outer, "Enable");
    enable->setChecked(true);
    flag = named<QCheckBox>(&outer, "Flag");
    level = named<QSlider>(&outer, "Level");
    level->setRange(0, 10);
    level->setValue(4);

    group = named<QGroupBox>(&outer, "Group");
    group->setTitle("Group Title");
    new QVBoxLayout(group);
    // 200 does not fit in qint8 and wraps to 200 - 256 = -56; that is why the rows report and set
    // this button as -56 and never as 200.
    rb200 = new W_Rb(group, qint8(quint8(200)), "two hundred");
    // 255 wraps to -1; in a named group box this button reports its text instead of a number.
    rbText = new W_Rb(group, qint8(quint8(255)), "by text");
    rbZero = new W_Rb(group, 0, "zero");
    // No object name, so the rows reach this group only by its title, "Plain Title", or by a
    // prefix of it such as "Plain".
    plain = named<QGroupBox>(&outer, QString());
    plain->setTitle("Plain Title");
    new QVBoxLayout(plain);
    rbMinusOne = new W_Rb(plain, qint8(quint8(255)), "minus one");
    rbNought = new W_Rb(plain, 0, "nought");
    // Starts checked, so any row that moves the check in this group lists "minus one=off".
    rbMinusOne->setChecked(true);
    // The W_Rb constructor gets only a parent, so each button is placed in its box's layout here,
    // in creation order, which keeps arrow-key movement in that order.
    for (QGroupBox *box : {group, plain})
        for (W_Rb *rb : box->findChildren<W_Rb *>())
            box->layout()->addWidget(rb);

    toggle = named<QPushButton>(&outer, "Toggle");
    toggle->setCheckable(true);
    toggle->setText("toggle");
    read = named<QPushButton>(&outer, "READ");
    read->setText("READ");
    info = named<QLineEdit>(&outer, "Info");
    // Sits directly in the outer panel with no group box around it, and the row for it expects no
    // report.
    stray = new W_Rb(&outer, 0, "stray");
    outer.layout()->addWidget(stray);
    power = named<W_Power>(&outer, "Power");
    // Starts at 5 so that the power-dial rows can tell a move from no move.
    power->setPower(5);
    // Left without an object name, yet the by-name rows still reach it under "Chanel".
    chanel = named<W_Chanel>(&outer, QString());

    // Wires every control that exists at this point; anything created later is not wired.
    outer.connectControls();
    // Channel buttons come after the wiring, as in the radio panel.
    chanel->setChannels(&channels);
    chanel->setChannel(2);

    // qOverload picks between the int and double forms of sgValueChange; a plain member pointer
    // would be ambiguous.
    QObject::connect(&outer, qOverload<QString, int>(&W_QWidget::sgValueChange), &outer,
                     [this](const QString &n, int v) { reports << QString("int:%1=%2").arg(n).arg(v); });
    QObject::connect(&outer, qOverload<QString, double>(&W_QWidget::sgValueChange), &outer,
                     [this](const QString &n, double v) { reports << QString("double:%1=%2").arg(n).arg(v); });
    QObject::connect(&outer, &W_QWidget::sgTextChange, &outer,
                     [this](const QString &n, const QString &v) { reports << QString("text:%1=%2").arg(n, v); });
}

// Reduces every control to one string, so that a plain map comparison shows exactly which ones a
// row changed.
QMap<QString, QString> Fixture::state() const
{
    // Shared by radio buttons, check boxes and the checkable push button.
    const auto onOff = [](const QAbstractButton *b) { return QString(b->isChecked() ? "on" : "off"); };
    QMap<QString, QString> s;
    s["Deep Spin"] = QString::number(deep->value());
    s["Serial Timeout"] = QString::number(serialTimeout->value());
    s["Baud Serial"] = QString::number(baudSerial->value());
    s["(unnamed spin)"] = QString::number(unnamed->value());
    s["Ratio"] = QString::number(ratio->value());
    s["Mode"] = QString::number(mode->currentIndex());
    s["Enable"] = onOff(enable);
    s["Flag"] = onOff(flag);
    s["Level"] = QString::number(level->value());
    for (const W_Rb *rb : {rb200, rbText, rbZero, rbMinusOne, rbNought, stray})
        s[rb->valueText()] = onOff(rb);
    s["Toggle"] = onOff(toggle);
    s["Toggle caption"] = toggle->text();
    s["READ caption"] = read->text();
    s["Info"] = info->text();
    s["Power"] = QString::number(power->power());
    QString channelOn; // the text of the one button on
    for (const W_Pb *button : chanel->channelButtons())
        if (button->isChecked())
            channelOn = button->fullText();
    // indexOf yields -1 when no channel button is checked, so a cleared selection still counts as
    // a change.
    s["Chanel"] = QString::number(channels.indexOf(channelOn));
    return s;
}

// "key=value" for every entry that differs, in key order.
QStringList changes(const QMap<QString, QString> &before, const QMap<QString, QString> &after)
{
    // Only keys in after are looked at, and a key missing from before reads as an empty string;
    // QMap iterates in key order, which is why runCase sorts the expected list.
    QStringList changed;
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (before.value(it.key()) != it.value())
            changed << it.key() + "=" + it.value();
    return changed;
}

using Action = std::function<void(Fixture &)>;

} // namespace

// Needed before Action can serve as a QTest column type and travel through QFETCH.
Q_DECLARE_METATYPE(Action)

class TstQWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void reportsUserEdits_data();
    void reportsUserEdits();
    void buttonsReportCompletedClicks_data();
    void buttonsReportCompletedClicks();
    void exclusiveToggleReportsWhatItShows();
    void setsByName_data();
    void setsByName();
    void powerDial_data();
    void powerDial();

private:
    void addColumns();
    void runCase();

    std::unique_ptr<Fixture> f;
};

// Runs once before all tests, not per row.
void TstQWidget::initTestCase()
{
    // The wiring walk logs every object it visits; keep the test output readable.
    QLoggingCategory::setFilterRules(QStringLiteral("diz.panels.debug=false"));
}

void TstQWidget::init()
{
    // A new fixture for each row, so no row sees another row's changes.
    f = std::make_unique<Fixture>();
    f->outer.show();
    // Active, so that arrow keys can move the focus and the check.
    f->outer.activateWindow();
    // Key-driven rows need focus to move, and that works only once the window is really active.
    QVERIFY(QTest::qWaitForWindowActive(&f->outer));
    // Building and wiring the fixture, for example setChannel(2), may already report; clearing
    // here leaves only what the action causes.
    f->reports.clear();
}

void TstQWidget::cleanup()
{
    // Destroys the panel after each row, before init builds the next one.
    f.reset();
}

void TstQWidget::addColumns()
{
    // Shared by the three data-driven tests that run through runCase.
    QTest::addColumn<Action>("action");
    QTest::addColumn<QStringList>("reports");
    QTest::addColumn<QStringList>("changed");
}

// Runs the row's action and checks both what the panel reported while the
// action ran and which controls changed. Reports must all be in by the time
// the action returns: nothing may arrive later from the event loop.
void TstQWidget::runCase()
{
    QFETCH(Action, action);
    QFETCH(QStringList, reports);
    QFETCH(QStringList, changed);

    const QMap<QString, QString> before = f->state();
    action(*f);
    QCOMPARE(f->reports, reports);
    // The expected list is written in any order, while changes() returns keys in map order.
    std::sort(changed.begin(), changed.end());
    QCOMPARE(changes(before, f->state()), changed);

    // Runs any queued work; if it adds a report, the second comparison fails, which catches
    // reports that arrive late.
    QCoreApplication::processEvents();
    QCOMPARE(f->reports, reports);
}

void TstQWidget::reportsUserEdits_data()
{
    addColumns();
    // Takes a pointer to a Fixture member, so a row names the target control before any fixture
    // exists and the click is sent to that row's own fixture.
    const auto key = [](auto member, Qt::Key k) { return [member, k](Fixture &x) { QTest::keyClick(x.*member, k); }; };

    QTest::newRow("spin box two panels deep") << Action(key(&Fixture::deep, Qt::Key_Up))
                                              << QStringList{"int:Deep Spin=4"} << QStringList{"Deep Spin=4"};
    QTest::newRow("double spin box") << Action(key(&Fixture::ratio, Qt::Key_Up))
                                     << QStringList{"double:Ratio=1.75"} << QStringList{"Ratio=1.75"};
    // Index 2 goes up to 1, so the int report comes first and the text "B" follows it.
    QTest::newRow("combo box: index, then text") << Action(key(&Fixture::mode, Qt::Key_Up))
                                                 << QStringList{"int:Mode=1", "text:Mode=B"} << QStringList{"Mode=1"};
    QTest::newRow("slider") << Action(key(&Fixture::level, Qt::Key_Right))
                            << QStringList{"int:Level=5"} << QStringList{"Level=5"};
    // A check box reports its check state, so checking it gives 2 (Qt::Checked) rather than 1.
    QTest::newRow("check box checked") << Action([](Fixture &x) { userClick(x.flag); })
                                       << QStringList{"int:Flag=2"} << QStringList{"Flag=on"};
    QTest::newRow("check box unchecked") << Action([](Fixture &x) { userClick(x.enable); })
                                         << QStringList{"int:Enable=0"} << QStringList{"Enable=off"};
    QTest::newRow("W_Rb 200 is -56") << Action([](Fixture &x) { userClick(x.rb200); })
                                     << QStringList{"int:Group=-56"} << QStringList{"two hundred=on"};
    // Clicking a radio button that is already checked changes nothing but reports a second time.
    QTest::newRow("W_Rb clicked again reports again")
        << Action([](Fixture &x) { userClick(x.rb200); userClick(x.rb200); })
        << QStringList{"int:Group=-56", "int:Group=-56"} << QStringList{"two hundred=on"};
    QTest::newRow("W_Rb 255 in a named group: its text")
        << Action([](Fixture &x) { userClick(x.rbText); })
        << QStringList{"text:Group=by text"} << QStringList{"by text=on"};
    // Nought reports 0 and minus one reports -1, both under the group's title; the check ends
    // where it began, so no control changes.
    QTest::newRow("W_Rb 255 in an unnamed group: title, -1")
        << Action([](Fixture &x) { userClick(x.rbNought); userClick(x.rbMinusOne); })
        << QStringList{"int:Plain Title=0", "int:Plain Title=-1"} << QStringList{};
    QTest::newRow("W_Rb outside a group box") << Action([](Fixture &x) { userClick(x.stray); })
                                              << QStringList{} << QStringList{"stray=on"};
    // The checkable button reports 0 when it is switched on and 1 when it is switched off, as the
    // next row shows.
    QTest::newRow("checkable push button: 0, then 1")
        << Action([](Fixture &x) { QTest::mouseClick(x.toggle, Qt::LeftButton); })
        << QStringList{"int:Toggle=0"} << QStringList{"Toggle=on"};
    QTest::newRow("checkable push button clicked while on")
        << Action([](Fixture &x) {
               QTest::mouseClick(x.toggle, Qt::LeftButton);
               QTest::mouseClick(x.toggle, Qt::LeftButton);
           })
        << QStringList{"int:Toggle=0", "int:Toggle=1"} << QStringList{};
    QTest::newRow("plain push button") << Action([](Fixture &x) { QTest::mouseClick(x.read, Qt::LeftButton); })
                                       << QStringList{"int:READ=0"} << QStringList{};
    QTest::newRow("push button from the keyboard") << Action(key(&Fixture::read, Qt::Key_Space))
                                                   << QStringList{"int:READ=0"} << QStringList{};
    // End moves the dial to its maximum, 15.
    QTest::newRow("power dial to its last notch")
        << Action([](Fixture &x) { QTest::keyClick(x.power->findChild<QDial *>(), Qt::Key_End); })
        << QStringList{"int:Power=15"} << QStringList{"Power=15"};
    QTest::newRow("line edit reports nothing") << Action([](Fixture &x) { QTest::keyClicks(x.info, "ab"); })
                                               << QStringList{} << QStringList{"Info=ab"};
    // These buttons were made after connectControls, so clicking them moves the selection from 2
    // to 0 without any report.
    QTest::newRow("channel button made after the wiring")
        << Action([](Fixture &x) { QTest::mouseClick(x.chanel->channelButtons().first(), Qt::LeftButton); })
        << QStringList{} << QStringList{"Chanel=0"};
}

void TstQWidget::reportsUserEdits()
{
    runCase();
}

// Presses that end away from the button, and keys, on radio buttons and push
// buttons. Only what Qt turns into a click counts; everything else leaves
// the buttons as they were and reports nothing.
void TstQWidget::buttonsReportCompletedClicks_data()
{
    addColumns();
    // Each gesture name is handed to userGesture in order, on the control the member pointer
    // selects.
    const auto on = [](auto member, QStringList gestures) {
        return Action([member, gestures](Fixture &x) {
            for (const QString &gesture : gestures)
                userGesture(x.*member, gesture);
        });
    };

    QTest::newRow("W_Rb press taken back") << on(&Fixture::rbZero, {"taken back"}) << QStringList{}
                                           << QStringList{};
    QTest::newRow("W_Rb press taken back keeps the checked one") << on(&Fixture::rbNought, {"taken back"})
                                                                 << QStringList{} << QStringList{};
    QTest::newRow("W_Rb taken back, then clicked") << on(&Fixture::rb200, {"taken back", "click"})
                                                   << QStringList{"int:Group=-56"} << QStringList{"two hundred=on"};
    QTest::newRow("W_Rb Space") << on(&Fixture::rbZero, {"space"}) << QStringList{"int:Group=0"}
                                << QStringList{"zero=on"};
    QTest::newRow("W_Rb Space taken back") << on(&Fixture::rbZero, {"space taken back"}) << QStringList{}
                                           << QStringList{};
    // Down moves the check from minus one to nought, and the value 0 is reported under the group's
    // title.
    QTest::newRow("W_Rb arrow key moves the check") << on(&Fixture::rbMinusOne, {"down"})
                                                    << QStringList{"int:Plain Title=0"}
                                                    << QStringList{"minus one=off", "nought=on"};
    // With rb200 not checked, Down checks the next button, rbText, which reports by text.
    QTest::newRow("W_Rb arrow key from an unchecked button chooses the next")
        << on(&Fixture::rb200, {"down"}) << QStringList{"text:Group=by text"} << QStringList{"by text=on"};
    QTest::newRow("W_Rb arrow key past the group's end chooses nothing")
        << on(&Fixture::rbNought, {"down"}) << QStringList{} << QStringList{};

    QTest::newRow("toggle press taken back") << on(&Fixture::toggle, {"taken back"}) << QStringList{}
                                             << QStringList{};
    // The press that is taken back between the two clicks neither toggles nor reports, so only the
    // two clicks' reports appear.
    QTest::newRow("toggle taken back between clicks") << on(&Fixture::toggle, {"click", "taken back", "click"})
                                                      << QStringList{"int:Toggle=0", "int:Toggle=1"} << QStringList{};
    QTest::newRow("toggle by Space") << on(&Fixture::toggle, {"space"}) << QStringList{"int:Toggle=0"}
                                     << QStringList{"Toggle=on"};
    QTest::newRow("toggle on by click, off by Space") << on(&Fixture::toggle, {"click", "space"})
                                                      << QStringList{"int:Toggle=0", "int:Toggle=1"} << QStringList{};
    // Space pressed and taken back leaves the toggle on, as the first click left it.
    QTest::newRow("toggle Space taken back") << on(&Fixture::toggle, {"click", "space taken back"})
                                             << QStringList{"int:Toggle=0"} << QStringList{"Toggle=on"};
    QTest::newRow("plain push button press taken back") << on(&Fixture::read, {"taken back"}) << QStringList{}
                                                        << QStringList{};
    QTest::newRow("plain push button Space taken back") << on(&Fixture::read, {"space taken back"})
                                                        << QStringList{} << QStringList{};
    QTest::newRow("check box press taken back") << on(&Fixture::flag, {"taken back"}) << QStringList{}
                                                << QStringList{};
}

void TstQWidget::buttonsReportCompletedClicks()
{
    runCase();
}

// A click that cannot switch an exclusive toggle off reports it as switched
// on, as it still shows: an owner that shows or hides something by the
// report stays in step with the button.
void TstQWidget::exclusiveToggleReportsWhatItShows()
{
    // A separate panel, so the exclusive pair does not join any group in the fixture.
    W_QWidget panel;
    auto *row = new QHBoxLayout(&panel);
    for (const char *name : {"A", "B"}) {
        auto *button = new QPushButton(QString::fromLatin1(name));
        button->setObjectName(QString::fromLatin1(name));
        button->setCheckable(true);
        button->setAutoExclusive(true);
        row->addWidget(button);
    }
    panel.connectControls();
    QSignalSpy values(&panel, qOverload<QString, int>(&W_QWidget::sgValueChange));
    auto *a = panel.findChild<QPushButton *>("A");
    auto *b = panel.findChild<QPushButton *>("B");

    userClick(a);
    // A checked auto-exclusive button stays on when clicked, and this second click again reports
    // 0, the value for "on".
    userClick(a);
    QVERIFY(a->isChecked());
    userClick(b);
    QVERIFY(b->isChecked() && !a->isChecked());
    // The reports are A on, A still on, then B on; switching A off as a side effect sends no
    // report.
    QCOMPARE(values, (QList<QVariantList>{{"A", 0}, {"A", 0}, {"B", 0}}));
}

void TstQWidget::setsByName_data()
{
    addColumns();
    // Copies the name and value into the action, so each row runs on its own fresh fixture.
    const auto setInt = [](QString n, int v) { return Action([n, v](Fixture &x) { x.outer.setValue(n, v); }); };
    const auto setDouble = [](QString n, double v) { return Action([n, v](Fixture &x) { x.outer.setValue(n, v); }); };
    const auto setText = [](QString n, QString t) { return Action([n, t](Fixture &x) { x.outer.setText(n, t); }); };

    // "Serial" is a prefix of "Serial Timeout"; the row expects that box, and not "Baud Serial",
    // to be set.
    QTest::newRow("prefix sets the longer name") << setInt("Serial", 5)
                                                 << QStringList{"int:Serial Timeout=5"} << QStringList{"Serial Timeout=5"};
    QTest::newRow("names are case-sensitive") << setInt("serial", 5) << QStringList{} << QStringList{};
    // The box already shows 3, so nothing changes and nothing is reported.
    QTest::newRow("current value reports nothing") << setInt("Serial Timeout", 3) << QStringList{} << QStringList{};
    QTest::newRow("spin box two panels deep") << setInt("Deep Spin", 7)
                                              << QStringList{"int:Deep Spin=7"} << QStringList{"Deep Spin=7"};
    QTest::newRow("combo box") << setInt("Mode", 0)
                               << QStringList{"int:Mode=0", "text:Mode=A"} << QStringList{"Mode=0"};
    QTest::newRow("slider") << setInt("Level", 9) << QStringList{"int:Level=9"} << QStringList{"Level=9"};
    QTest::newRow("check box with 2") << setInt("Flag", 2) << QStringList{"int:Flag=2"} << QStringList{"Flag=on"};
    // Both 1 and 2 check the box, and the report is always the check state 2.
    QTest::newRow("check box with 1") << setInt("Flag", 1) << QStringList{"int:Flag=2"} << QStringList{"Flag=on"};
    QTest::newRow("check box with 0") << setInt("Enable", 0) << QStringList{"int:Enable=0"} << QStringList{"Enable=off"};
    // Setting a radio button by value checks it without any report.
    QTest::newRow("W_Rb by -56") << setInt("Group", -56) << QStringList{} << QStringList{"two hundred=on"};
    // 200 matches no button, because rb200 holds -56 after the wrap.
    QTest::newRow("W_Rb not by 200") << setInt("Group", 200) << QStringList{} << QStringList{};
    QTest::newRow("text W_Rb by -1") << setInt("Group", -1) << QStringList{} << QStringList{"by text=on"};
    // The group's title matches even though it also has the name "Group".
    QTest::newRow("group matched by its title alone") << setInt("Group Title", 0) << QStringList{}
                                                      << QStringList{"zero=on"};
    QTest::newRow("unnamed group by its title") << setInt("Plain", 0) << QStringList{}
                                                << QStringList{"minus one=off", "nought=on"};
    QTest::newRow("no button of that value keeps the checked one") << setInt("Plain", 7) << QStringList{}
                                                                   << QStringList{};
    // 300 keeps its low 8 bits, 300 - 256 = 44, which is then clamped to the dial's maximum, 15.
    QTest::newRow("power: low 8 bits, then clamped") << setInt("Power", 300)
                                                     << QStringList{"int:Power=15"} << QStringList{"Power=15"};
    // 259 - 256 = 3, which fits inside the dial's range.
    QTest::newRow("power: low 8 bits") << setInt("Power", 259) << QStringList{"int:Power=3"} << QStringList{"Power=3"};
    QTest::newRow("channel by its group's name") << setInt("Chanel", 0) << QStringList{} << QStringList{"Chanel=0"};
    // The channels are numbered 0 to 2, so 3 selects none and the current one stays.
    QTest::newRow("channel beyond the last") << setInt("Chanel", 3) << QStringList{} << QStringList{};
    QTest::newRow("double spin box") << setDouble("Ratio", 2.5)
                                     << QStringList{"double:Ratio=2.5"} << QStringList{"Ratio=2.5"};
    // An int never reaches a double spin box, even when the name matches exactly.
    QTest::newRow("int never sets a double box") << setInt("Ratio", 2) << QStringList{} << QStringList{};
    QTest::newRow("double never sets an int control") << setDouble("Serial Timeout", 5.0) << QStringList{}
                                                      << QStringList{};
    // An empty name matches every double control; Ratio is the only one.
    QTest::newRow("double with an empty name") << setDouble("", 0.0)
                                               << QStringList{"double:Ratio=0"} << QStringList{"Ratio=0"};
    QTest::newRow("text of a line edit") << setText("Info", "hello") << QStringList{} << QStringList{"Info=hello"};
    QTest::newRow("caption of a push button by prefix") << setText("Tog", "ON") << QStringList{}
                                                        << QStringList{"Toggle caption=ON"};

    // Flag is already 0 and sends nothing; Ratio takes no ints; radio and channel buttons change
    // without reporting; the unnamed spin box reports with an empty name.
    const QStringList allToZero{"int:Deep Spin=0", "int:Serial Timeout=0", "int:Baud Serial=0", "int:=0",
                                "int:Mode=0",      "text:Mode=A",          "int:Enable=0",      "int:Level=0",
                                "int:Power=0"};
    const QStringList allChanged{"Deep Spin=0", "Serial Timeout=0", "Baud Serial=0", "(unnamed spin)=0",
                                 "Mode=0",      "Enable=off",       "Level=0",       "zero=on",
                                 "minus one=off", "nought=on",      "Power=0",       "Chanel=0"};
    QTest::newRow("empty name sets everything") << setInt(QStringLiteral(""), 0) << allToZero << allChanged;
    // A null name and an empty name must act alike.
    QTest::newRow("null name sets everything") << setInt(QString(), 0) << allToZero << allChanged;
}

void TstQWidget::setsByName()
{
    runCase();
}

void TstQWidget::powerDial_data()
{
    // index is passed to setPower, shown is the dial's expected position and reported lists the
    // sgSetPower values.
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QList<int>>("reported");

    QTest::newRow("in range") << 9 << 9 << QList<int>{9};
    QTest::newRow("unchanged") << 5 << 5 << QList<int>{};
    // 300 - 256 = 44, which is above 15, so the dial shows 15.
    QTest::newRow("300 is 44, clamped") << 300 << 15 << QList<int>{15};
    QTest::newRow("256 is 0") << 256 << 0 << QList<int>{0};
    // -1 becomes 255 when reduced to 8 bits, which is then clamped to 15.
    QTest::newRow("-1 is 255, clamped") << -1 << 15 << QList<int>{15};
}

void TstQWidget::powerDial()
{
    QFETCH(int, index);
    QFETCH(int, shown);
    QFETCH(QList<int>, reported);

    W_Power panel;
    // Set before the spy is attached, so the "unchanged" row (5) expects no report.
    panel.setPower(5);
    QSignalSpy spy(&panel, &W_Power::sgSetPower);
    panel.setPower(index);
    QCOMPARE(panel.findChild<QDial *>()->value(), shown);
    QList<int> got;
    // std::as_const stops the range loop from detaching the spy's list.
    for (const QList<QVariant> &args : std::as_const(spy))
        got << args.first().toInt();
    QCOMPARE(got, reported);
}

QTEST_MAIN(TstQWidget)
#include "tst_qwidget.moc"
