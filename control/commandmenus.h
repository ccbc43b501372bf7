#ifndef COMMANDMENUS_H
#define COMMANDMENUS_H

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QString>

class QAbstractButton;
class QAction;
class QMainWindow;
class QMenu;

// The menu bar's commands that stand for buttons of the window: each action
// clicks its button, so it runs exactly the button's command, and is enabled
// exactly while the button is.
class CommandMenus : public QObject
{
    Q_OBJECT
public:
    explicit CommandMenus(QMainWindow *window);

    // Adds an action to `menu` that clicks `button`; its text follows the
    // button's when `followText` (Connect / Disconnect).
    QAction *addButton(QMenu *menu, const QString &text, QAbstractButton *button, const QKeySequence &keys,
                       bool followText = false);

    QList<QAction *> buttonActions() const { return actions; }
    // Brings every action in step with its button (texts do not announce their changes).
    void refresh();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow(QAction *action, QAbstractButton *button);

    QList<QAction *> actions;
    QList<QAbstractButton *> buttons;
    QList<bool> textFollows;
};

#endif // COMMANDMENUS_H
