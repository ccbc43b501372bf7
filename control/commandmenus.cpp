/*
 * Mirrors buttons of a window as menu actions. addButton makes an action that clicks its button
 * and records action, button and text-follow flag at the same index of three parallel lists. The
 * event filter and refresh both call follow, which copies enabled state, tooltip and, where asked,
 * text from button to action.
 */
#include "control/commandmenus.h"

#include <QAbstractButton>
#include <QAction>
#include <QEvent>
#include <QMainWindow>
#include <QMenu>

CommandMenus::CommandMenus(QMainWindow *window)
    : QObject(window)
{
}

QAction *CommandMenus::addButton(QMenu *menu, const QString &text, QAbstractButton *button, const QKeySequence &keys,
                                 bool followText)
{
    auto *action = menu->addAction(text);
    action->setShortcut(keys);
    // A shortcut works wherever the focus is in the window.
    action->setShortcutContext(Qt::WindowShortcut);
    // A trigger that reaches a disabled button, by shortcut or menu, does nothing.
    connect(action, &QAction::triggered, button, [button] {
        if (button->isEnabled())
            button->click();
    });
    actions << action;
    buttons << button;
    textFollows << followText;
    button->installEventFilter(this);
    // Must come after the appends, since follow finds the text-follow flag by the action's index.
    follow(action, button);
    return action;
}

bool CommandMenus::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::ToolTipChange) {
        // A watched object that is not a recorded button gives -1 and is ignored.
        const int i = buttons.indexOf(static_cast<QAbstractButton *>(watched));
        if (i >= 0)
            follow(actions.at(i), buttons.at(i));
    }
    return QObject::eventFilter(watched, event);
}

void CommandMenus::refresh()
{
    for (int i = 0; i < actions.size(); ++i)
        follow(actions.at(i), buttons.at(i));
}

void CommandMenus::follow(QAction *action, QAbstractButton *button)
{
    action->setEnabled(button->isEnabled());
    action->setToolTip(button->toolTip());
    action->setStatusTip(QString());
    if (textFollows.value(actions.indexOf(action)))
        action->setText(button->text());
}
