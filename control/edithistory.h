#ifndef EDITHISTORY_H
#define EDITHISTORY_H

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QUndoStack;

// The user's steps over the configuration, to take back and make again: an
// edit with all it derives, DEFAULT or an opened settings file is one step,
// the whole configuration before and after it. Taking a step back shows the
// configuration before it; nothing goes to the modem.
class EditHistory : public QObject
{
    Q_OBJECT
public:
    // Shows `image` as the configuration; `text` names the step, `undone`
    // whether it was taken back or made again.
    using Show = std::function<void(const QByteArray &image, const QString &text, bool undone)>;
    // Whether a step may not be taken now; says why itself.
    using Refuse = std::function<bool()>;

    EditHistory(Show show, Refuse refuse, QObject *parent);

    // Records a step; one that changed nothing is no step.
    void record(const QString &text, const QByteArray &before, const QByteArray &after);
    // A new history: what came before cannot be taken back.
    void clear();
    void undo();
    void redo();

    // The Edit menu's entries: they name the step and are enabled while there is one.
    QAction *undoAction() const { return undoEntry; }
    QAction *redoAction() const { return redoEntry; }
    int steps() const;

private:
    class Step;

    QUndoStack *stack;
    Show show;
    Refuse refuse;
    QAction *undoEntry;
    QAction *redoEntry;
};

#endif // EDITHISTORY_H
