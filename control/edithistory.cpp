/*
 * Keeps an undo stack of configuration snapshots. record pushes a step holding the before and
 * after bytes, and undoing or redoing a step passes the matching snapshot and the step's text to
 * the show callback. The stack's own undo and redo actions are kept for their texts and enabled
 * state, but their triggers go through undo and redo, which ask the refuse callback first.
 */
#include "control/edithistory.h"

#include <QAction>
#include <QUndoCommand>
#include <QUndoStack>

class EditHistory::Step : public QUndoCommand
{
public:
    Step(const QString &text, const QByteArray &before, const QByteArray &after, const Show &show)
        : QUndoCommand(text)
        , before(before)
        , after(after)
        , show(show)
    {
    }

    void undo() override { show(before, text(), true); }
    void redo() override
    {
        // The step was made when it was recorded.
        if (made)
            show(after, text(), false);
        // QUndoStack::push calls redo at once; with made still false, that first call only marks
        // the step as done.
        made = true;
    }

private:
    QByteArray before;
    QByteArray after;
    Show show;
    bool made = false;
};

EditHistory::EditHistory(Show showStep, Refuse refuseStep, QObject *parent)
    : QObject(parent)
    , stack(new QUndoStack(this))
    , show(std::move(showStep))
    , refuse(std::move(refuseStep))
{
    // The stack's own entries name the step and follow it; they take it
    // only when it may be taken now.
    undoEntry = stack->createUndoAction(this, tr("&Undo"));
    redoEntry = stack->createRedoAction(this, tr("&Redo"));
    for (QAction *entry : {undoEntry, redoEntry})
        disconnect(entry, nullptr, stack, nullptr);
    connect(undoEntry, &QAction::triggered, this, &EditHistory::undo);
    connect(redoEntry, &QAction::triggered, this, &EditHistory::redo);
}

void EditHistory::record(const QString &text, const QByteArray &before, const QByteArray &after)
{
    // Equal snapshots push nothing, so no step without a change is kept.
    if (before != after)
        stack->push(new Step(text, before, after, show));
}

void EditHistory::clear()
{
    stack->clear();
}

void EditHistory::undo()
{
    if (stack->canUndo() && !refuse())
        stack->undo();
}

void EditHistory::redo()
{
    if (stack->canRedo() && !refuse())
        stack->redo();
}

int EditHistory::steps() const
{
    return stack->index();
}
