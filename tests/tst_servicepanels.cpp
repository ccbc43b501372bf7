/*
 * Drives the service panels (the key bar, the RS-485 panel, the freeze-protection panel and the
 * identification-code panel) on their own, each one built and wired by connectControls() without a
 * main window. Each test feeds clicks, key presses or userGesture() steps to a control and records
 * what the panel reports through sgValueChange (and sgTextChange) as (name, value) pairs in a
 * QSignalSpy. It then compares those reports and the controls' checked state or text with the
 * expected values. setValue() is the owner's way in; for the RS-485 delay and the freeze panel the
 * tests expect it to report the stored value as a user edit does.
 */
#include "model/paramtables.h"
#include "support/clicks.h"
#include "widgets/w_freezprotection.h"
#include "widgets/w_ident.h"
#include "widgets/w_key.h"
#include "widgets/w_rs485.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include <utility>

class TstServicePanels : public QObject
{
    Q_OBJECT
private slots:
    void keyBarReportsCompletedClicks_data();
    void keyBarReportsCompletedClicks();
    void disabledKeyBarReportsNothing();

    void rs485RateButtons();
    void rs485RateGestures_data();
    void rs485RateGestures();
    void rs485UserEdits_data();
    void rs485UserEdits();
    void rs485DelayRange();

    void freezeResetDelayItems();
    void freezeControls();

    void identCode_data();
    void identCode();
    void identFollowsOwnerBytes();
};

// Plain buttons report 0 once per completed click, by mouse or by Space, and nothing when a press
// is taken back. Freeze Protection alternates 0 (on) and 1 (off) per completed click, and a
// taken-back press neither reports nor toggles.
void TstServicePanels::keyBarReportsCompletedClicks_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("gestures"); // userGesture() names, in order, all on that button
    QTest::addColumn<QList<int>>("reports");    // one value per completed click, in order
    QTest::addColumn<bool>("checkedAfter");

    for (const char *plain : {"READ", "WRITE", "DEFAULT", "Engineering mode"}) {
        QTest::addRow("%s taken back", plain) << plain << QStringList{"taken back"} << QList<int>{} << false;
        QTest::addRow("%s every gesture", plain)
            << plain << QStringList{"click", "taken back", "space", "space taken back", "click"} << QList<int>{0, 0, 0}
            << false;
    }

    const QString freeze = QStringLiteral("Freeze Protection");
    QTest::newRow("Freeze on") << freeze << QStringList{"click"} << QList<int>{0} << true;
    QTest::newRow("Freeze on, off") << freeze << QStringList{"click", "click"} << QList<int>{0, 1} << false;
    QTest::newRow("Freeze on, off, on") << freeze << QStringList{"click", "click", "click"} << QList<int>{0, 1, 0}
                                        << true;
    QTest::newRow("Freeze taken back") << freeze << QStringList{"taken back"} << QList<int>{} << false;
    QTest::newRow("Freeze on, taken back") << freeze << QStringList{"click", "taken back"} << QList<int>{0} << true;
    QTest::newRow("Freeze taken back, on") << freeze << QStringList{"taken back", "click"} << QList<int>{0} << true;
    QTest::newRow("Freeze on, taken back, off")
        << freeze << QStringList{"click", "taken back", "click"} << QList<int>{0, 1} << false;
    QTest::newRow("Freeze by Space: on, taken back, off")
        << freeze << QStringList{"space", "space taken back", "space"} << QList<int>{0, 1} << false;
    QTest::newRow("Freeze on by Space, off by click, taken back")
        << freeze << QStringList{"space", "click", "taken back"} << QList<int>{0, 1} << false;
}

// The owner shows the freeze-protection panel on a 0 and hides it on a 1, so
// after every gesture the toggle must be on exactly when its last report was 0.
void TstServicePanels::keyBarReportsCompletedClicks()
{
    QFETCH(QString, name);
    QFETCH(QStringList, gestures);
    QFETCH(QList<int>, reports);
    QFETCH(bool, checkedAfter);

    W_Key bar;
    bar.connectControls();
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    // Buttons are found by object name, and the check below requires that name to be their visible
    // text.
    auto *button = bar.findChild<QPushButton *>(name);
    QVERIFY(button);
    QCOMPARE(button->text(), name);

    QSignalSpy values(&bar, qOverload<QString, int>(&W_QWidget::sgValueChange));
    QList<int> got;
    for (const QString &gesture : std::as_const(gestures)) {
        userGesture(button, gesture);
        // The spy is drained after each gesture, so got lists the reports in gesture order and the
        // checked-state check sees the reports up to this gesture.
        for (const QVariantList &args : std::as_const(values)) {
            QCOMPARE(args.at(0).toString(), name);
            got << args.at(1).toInt();
        }
        values.clear();
        // A plain button is not checkable and stays unchecked, which matches the false
        // checkedAfter of its rows.
        if (button->isCheckable())
            QCOMPARE(button->isChecked(), !got.isEmpty() && got.last() == 0);
    }
    QCOMPARE(got, reports);
    QCOMPARE(button->isChecked(), checkedAfter);
}

void TstServicePanels::disabledKeyBarReportsNothing()
{
    W_Key bar;
    bar.connectControls();
    bar.setEnabled(false);
    QSignalSpy values(&bar, qOverload<QString, int>(&W_QWidget::sgValueChange));
    const QList<QPushButton *> buttons = bar.findChildren<QPushButton *>();
    // Four plain buttons and the Freeze Protection toggle; a disabled button takes no clicks, so
    // nothing is reported.
    QCOMPARE(buttons.size(), 5);
    for (QPushButton *button : buttons) {
        QVERIFY(!button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QCOMPARE(values.count(), 0);
}

void TstServicePanels::rs485RateButtons()
{
    W_Rs485 panel;
    panel.connectControls();
    QSignalSpy values(&panel, qOverload<QString, int>(&W_QWidget::sgValueChange));

    // The panel holds one radio button per serial speed label, in the table's order, and none is
    // checked until a value arrives.
    const QStringList labels = ParamTables::instance()->serialSpeedLabels();
    const QList<W_Rb *> buttons = panel.findChildren<W_Rb *>();
    QCOMPARE(buttons.size(), labels.size());
    for (int i = 0; i < buttons.size(); ++i) {
        QCOMPARE(buttons.at(i)->text(), labels.at(i));
        QVERIFY(!buttons.at(i)->isChecked());
    }

    // Clicked out of order, so a wrong index cannot pass by coincidence.
    for (int i : {3, 0, 7, 5}) {
        values.clear();
        QTest::mouseClick(buttons.at(i), Qt::LeftButton);
        QCOMPARE(values.count(), 1);
        // The value reported is the button's position in that order, the same index that
        // setValue() takes.
        QCOMPARE(values.at(0), (QVariantList{"Serial Data Rate", i}));
        QVERIFY(buttons.at(i)->isChecked());
    }
    // Index 3 is 9600 bps and index 7 is 115200 bps, the same indexes the configuration rules use
    // for serial speeds.
    QCOMPARE(buttons.at(3)->text(), QStringLiteral("9600 bps"));

    panel.setValue(QStringLiteral("Serial Data Rate"), 7);
    QVERIFY(buttons.at(7)->isChecked());
    QCOMPARE(buttons.at(7)->text(), QStringLiteral("115200 bps"));
    // Checking one rate unchecks the one checked before, so at most one rate is checked at a time.
    panel.setValue(QStringLiteral("Serial Data Rate"), 2);
    QVERIFY(buttons.at(2)->isChecked());
    QVERIFY(!buttons.at(7)->isChecked());
}

void TstServicePanels::rs485RateGestures_data()
{
    QTest::addColumn<int>("checked");          // rate checked beforehand, -1 for none
    QTest::addColumn<QStringList>("gestures"); // userGesture() names, in order
    QTest::addColumn<int>("on");               // the rate button they act on
    QTest::addColumn<QList<int>>("reports");   // "Serial Data Rate" values, in order
    QTest::addColumn<int>("checkedAfter");

    // A press taken back changes neither the check nor the reports, whichever button it was on.
    QTest::newRow("taken back, none checked") << -1 << QStringList{"taken back"} << 5 << QList<int>{} << -1;
    QTest::newRow("taken back keeps the checked rate") << 3 << QStringList{"taken back"} << 5 << QList<int>{} << 3;
    QTest::newRow("taken back on the checked rate") << 3 << QStringList{"taken back"} << 3 << QList<int>{} << 3;
    QTest::newRow("taken back, then clicked") << -1 << QStringList{"taken back", "click"} << 7 << QList<int>{7} << 7;
    QTest::newRow("click") << 3 << QStringList{"click"} << 5 << QList<int>{5} << 5;
    // Clicking the rate already checked still reports its index once.
    QTest::newRow("click on the checked rate reports again") << 3 << QStringList{"click"} << 3 << QList<int>{3} << 3;
    QTest::newRow("Space") << -1 << QStringList{"space"} << 2 << QList<int>{2} << 2;
    QTest::newRow("Space taken back") << 3 << QStringList{"space taken back"} << 6 << QList<int>{} << 3;
    QTest::newRow("arrow down moves the check") << 3 << QStringList{"down"} << 3 << QList<int>{4} << 4;
    QTest::newRow("arrow up moves the check") << 3 << QStringList{"up"} << 3 << QList<int>{2} << 2;
    QTest::newRow("arrows walk the column") << 0 << QStringList{"down", "down", "up"} << 0 << QList<int>{1, 2, 1}
                                            << 1;
    // Moving past the first rate reports nothing and leaves it checked.
    QTest::newRow("arrow up from the first rate") << 0 << QStringList{"up"} << 0 << QList<int>{} << 0;
    // Pressing down on an unchecked button moves from that button, not from the checked one: the
    // arrow on 5 checks and reports 6.
    QTest::newRow("arrow on an unchecked rate chooses the next") << 3 << QStringList{"down"} << 5
                                                                 << QList<int>{6} << 6;
}

void TstServicePanels::rs485RateGestures()
{
    QFETCH(int, checked);
    QFETCH(QStringList, gestures);
    QFETCH(int, on);
    QFETCH(QList<int>, reports);
    QFETCH(int, checkedAfter);

    W_Rs485 panel;
    panel.connectControls();
    panel.show();
    panel.activateWindow();
    // Arrow keys move the check by moving focus, which only happens in the active window.
    QVERIFY(QTest::qWaitForWindowActive(&panel));
    // Setting -1 leaves no rate checked, which the rows with -1 rely on.
    panel.setValue(QStringLiteral("Serial Data Rate"), checked);
    const QList<W_Rb *> buttons = panel.findChildren<W_Rb *>();
    QCOMPARE(checkedIndex(buttons), checked);

    // Arrow keys click the next button through focus, so follow the focus.
    QSignalSpy values(&panel, qOverload<QString, int>(&W_QWidget::sgValueChange));
    auto *target = buttons.at(on);
    for (const QString &gesture : std::as_const(gestures)) {
        userGesture(target, gesture);
        if (auto *focused = qobject_cast<W_Rb *>(QApplication::focusWidget()))
            target = focused;
    }
    QList<int> got;
    for (const QVariantList &args : std::as_const(values)) {
        QCOMPARE(args.at(0).toString(), QStringLiteral("Serial Data Rate"));
        got << args.at(1).toInt();
    }
    QCOMPARE(got, reports);
    QCOMPARE(checkedIndex(buttons), checkedAfter);
}

void TstServicePanels::rs485UserEdits_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text"); // the combo box's new item; empty for the spin box

    // End selects the last of the four parity items, index 3; Down moves one item.
    QTest::newRow("9-bit parity") << "Parity" << int(Qt::Key_End) << 3 << "9-bit data, no parity";
    QTest::newRow("even parity") << "Parity" << int(Qt::Key_Down) << 1 << "8-bit data, even parity";
    QTest::newRow("two stop bits") << "Stop bit" << int(Qt::Key_Down) << 1 << "2";
    QTest::newRow("delay up") << "Delay Tx-Rx" << int(Qt::Key_Up) << 1 << "";
}

void TstServicePanels::rs485UserEdits()
{
    QFETCH(QString, name);
    QFETCH(int, key);
    QFETCH(int, value);
    QFETCH(QString, text);

    W_Rs485 panel;
    panel.connectControls();
    QSignalSpy values(&panel, qOverload<QString, int>(&W_QWidget::sgValueChange));
    QSignalSpy texts(&panel, &W_QWidget::sgTextChange);
    auto *control = panel.findChild<QWidget *>(name);
    QVERIFY(control);

    QTest::keyClick(control, Qt::Key(key));
    // Once through the whole panel, although the sub-panel is walked on its own too.
    QCOMPARE(values.count(), 1);
    QCOMPARE(values.at(0), (QVariantList{name, value}));
    // The spin box reports only its number, while each combo box also sends its new item text
    // through sgTextChange.
    if (text.isEmpty()) {
        QCOMPARE(texts.count(), 0);
    } else {
        QCOMPARE(texts.count(), 1);
        QCOMPARE(texts.at(0), (QVariantList{name, text}));
    }
}

void TstServicePanels::rs485DelayRange()
{
    W_Rs485 panel;
    panel.connectControls();
    auto *delay = panel.findChild<QSpinBox *>(QStringLiteral("Delay Tx-Rx"));
    QVERIFY(delay);
    QCOMPARE(delay->value(), 0);
    QSignalSpy values(&panel, qOverload<QString, int>(&W_QWidget::sgValueChange));

    // The delay holds 0 to 250: 251 is stored as 250 and reported as 250, Up at 250 changes
    // nothing and reports nothing, and -1 is stored as 0.
    panel.setValue(QStringLiteral("Delay Tx-Rx"), 251);
    QCOMPARE(delay->value(), 250);
    QTest::keyClick(delay, Qt::Key_Up);
    QCOMPARE(delay->value(), 250);
    panel.setValue(QStringLiteral("Delay Tx-Rx"), -1);
    QCOMPARE(delay->value(), 0);
    QCOMPARE(values.count(), 2);
    QCOMPARE(values.at(0), (QVariantList{"Delay Tx-Rx", 250}));
    QCOMPARE(values.at(1), (QVariantList{"Delay Tx-Rx", 0}));
}

void TstServicePanels::freezeResetDelayItems()
{
    W_FreezProtection panel;
    auto *delay = panel.findChild<QComboBox *>(QStringLiteral("Reset Delay"));
    QVERIFY(delay);
    // Item 0 is "Disable" and item i reads i x 10 seconds, so 251 items run up to 2500 sec.
    QCOMPARE(delay->count(), 251);
    QCOMPARE(delay->currentIndex(), 0);
    QCOMPARE(delay->itemText(0), QStringLiteral("Disable"));
    QCOMPARE(delay->itemText(1), QStringLiteral("10 sec"));
    QCOMPARE(delay->itemText(30), QStringLiteral("300 sec"));
    QCOMPARE(delay->itemText(250), QStringLiteral("2500 sec"));
}

void TstServicePanels::freezeControls()
{
    W_FreezProtection panel;
    panel.connectControls();
    auto *delay = panel.findChild<QComboBox *>(QStringLiteral("Reset Delay"));
    auto *reboot = panel.findChild<QCheckBox *>(QStringLiteral("WDT EN"));
    QVERIFY(delay && reboot);
    QCOMPARE(reboot->text(), QStringLiteral("Full Reboot"));
    QVERIFY(!reboot->isChecked());
    QSignalSpy values(&panel, qOverload<QString, int>(&W_QWidget::sgValueChange));

    // Space toggles the check box; each toggle reports Qt's check state, 2 for checked and 0 for
    // unchecked. End then selects the last delay item, 250.
    QTest::keyClick(reboot, Qt::Key_Space);
    QTest::keyClick(reboot, Qt::Key_Space);
    QTest::keyClick(delay, Qt::Key_End);
    panel.setValue(QStringLiteral("Reset Delay"), 30);
    QCOMPARE(delay->currentText(), QStringLiteral("300 sec"));
    panel.setValue(QStringLiteral("Reset Delay"), 0);
    QCOMPARE(delay->currentText(), QStringLiteral("Disable"));
    // Setting 1 checks the box, and the report gives the check state 2, not the 1 that was set.
    panel.setValue(QStringLiteral("WDT EN"), 1);
    QVERIFY(reboot->isChecked());

    const QList<QVariantList> expected{{"WDT EN", 2}, {"WDT EN", 0}, {"Reset Delay", 250},
                                       {"Reset Delay", 30}, {"Reset Delay", 0}, {"WDT EN", 2}};
    QCOMPARE(values.count(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(values.at(i), expected.at(i));
}

void TstServicePanels::identCode_data()
{
    QTest::addColumn<QList<int>>("bytes");
    QTest::addColumn<QString>("text");

    // Each byte is written with at least two digits, a leading zero below 10, and 100 and above as
    // they are, with the five fields separated by single spaces.
    QTest::newRow("padding and three digits") << QList<int>{7, 0, 12, 255, 3} << "07 00 12 255 03";
    QTest::newRow("all zero, five fields") << QList<int>{0, 0, 0, 0, 0} << "00 00 00 00 00";
    QTest::newRow("width boundaries") << QList<int>{9, 10, 99, 100, 128} << "09 10 99 100 128";
}

void TstServicePanels::identCode()
{
    QFETCH(QList<int>, bytes);
    QFETCH(QString, text);

    // Value-initialised, so any byte the row does not set stays zero.
    W_Ident::IdentCode code{};
    for (int i = 0; i < int(code.size()); ++i)
        code[i] = quint8(bytes.at(i));
    W_Ident panel(&code);
    auto *label = panel.findChild<QLabel *>(QStringLiteral("NUMSET"));
    QVERIFY(label);
    // Before the first refresh the label shows its placeholder of four zero fields, not the bytes.
    QCOMPARE(label->text(), QStringLiteral("00 00 00 00"));
    panel.refresh();
    QCOMPARE(label->text(), text);
}

void TstServicePanels::identFollowsOwnerBytes()
{
    W_Ident::IdentCode code{1, 2, 3, 4, 5};
    // The panel keeps a pointer to the owner's bytes and reads them again on each refresh.
    W_Ident panel(&code);
    auto *label = panel.findChild<QLabel *>(QStringLiteral("NUMSET"));
    auto *group = panel.findChild<QGroupBox *>();
    QVERIFY(label && group);
    QCOMPARE(group->title(), QStringLiteral("Identification Code"));

    panel.refresh();
    QCOMPARE(label->text(), QStringLiteral("01 02 03 04 05"));
    code[4] = 200;
    QCOMPARE(label->text(), QStringLiteral("01 02 03 04 05")); // shown only on refresh
    panel.refresh();
    QCOMPARE(label->text(), QStringLiteral("01 02 03 04 200"));

    // With no bytes to read, refresh leaves the placeholder as it is.
    W_Ident unbound(nullptr);
    unbound.refresh();
    QCOMPARE(unbound.findChild<QLabel *>(QStringLiteral("NUMSET"))->text(), QStringLiteral("00 00 00 00"));
}

QTEST_MAIN(TstServicePanels)
#include "tst_servicepanels.moc"
