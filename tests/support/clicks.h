#ifndef TESTS_CLICKS_H
#define TESTS_CLICKS_H

#include <QAbstractButton>
#include <QCheckBox>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWindow>
#include <QtTest>

// Where a user aims at a button: the indicator of a check box or radio button
// (its only hit area when it has no caption), else the centre.
inline QPoint aimPoint(QAbstractButton *button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    if (qobject_cast<QCheckBox *>(button))
        return button->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, button).center();
    if (qobject_cast<QRadioButton *>(button))
        return button->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, button).center();
    return button->rect().center();
}

// A completed user click: pressed and released over the button.
inline void userClick(QAbstractButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, aimPoint(button));
}

// A press the user takes back: pressed over the button, then slid off and
// released just beside it (on whatever is there, a neighbouring button too).
// The events go through the window as real input does, so the move and the
// release reach the pressed button by the mouse grab. The button must be
// shown in a window with room for the release beside it.
inline void takenBackPress(QAbstractButton *button)
{
    constexpr int Gap = 3;
    QWindow *window = button->window()->windowHandle();
    QVERIFY2(window && window->isExposed(), "the button's window must be shown");
    const auto inWindow = [button](QPoint p) { return button->mapTo(button->window(), p); };
    QPoint away = inWindow(QPoint(button->width() + Gap, button->height() / 2));
    if (away.x() >= window->width())
        away = inWindow(QPoint(-Gap, button->height() / 2));
    QVERIFY2(away.x() >= 0, "no room beside the button");

    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, inWindow(aimPoint(button)));
    QVERIFY(button->isDown());
    QTest::mouseMove(window, away);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, away);
    QVERIFY(!button->isDown());
}

// A Space press the user takes back: Space held on the button, Escape, then
// Space released.
inline void takenBackKey(QAbstractButton *button)
{
    QTest::keyPress(button, Qt::Key_Space);
    QVERIFY(button->isDown());
    QTest::keyClick(button, Qt::Key_Escape);
    QTest::keyRelease(button, Qt::Key_Space);
    QVERIFY(!button->isDown());
}

// Position of the checked button in a list, -1 when none is.
template<typename Button>
int checkedIndex(const QList<Button *> &buttons)
{
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons.at(i)->isChecked())
            return i;
    return -1;
}

// One user gesture on a button, named for data tables:
//   "click"             pressed and released over it
//   "taken back"        pressed over it, released beside it
//   "space"             Space pressed and released on it
//   "space taken back"  Space held on it, Escape, Space released
//   "up", "down", "left", "right"
//                       that arrow key on it once it has the focus (its
//                       window must be active)
inline void userGesture(QAbstractButton *button, const QString &gesture)
{
    static const QHash<QString, Qt::Key> arrows{
        {"up", Qt::Key_Up}, {"down", Qt::Key_Down}, {"left", Qt::Key_Left}, {"right", Qt::Key_Right}};

    if (gesture == QLatin1String("click")) {
        userClick(button);
    } else if (gesture == QLatin1String("taken back")) {
        takenBackPress(button);
    } else if (gesture == QLatin1String("space")) {
        QTest::keyClick(button, Qt::Key_Space);
    } else if (gesture == QLatin1String("space taken back")) {
        takenBackKey(button);
    } else if (arrows.contains(gesture)) {
        button->setFocus(Qt::TabFocusReason);
        QVERIFY2(button->hasFocus(), "arrow keys act on the focused button");
        QTest::keyClick(button, arrows.value(gesture));
    } else {
        QFAIL(qPrintable(QStringLiteral("unknown gesture ") + gesture));
    }
}

#endif // TESTS_CLICKS_H
