#ifndef TOOLTIPS_H
#define TOOLTIPS_H

#include <QCoreApplication>
#include <QLabel>
#include <QWidget>

#include <cstddef>

// One row of a panel's tooltip table: the parameter name of the control(s)
// it explains and the text, marked with QT_TRANSLATE_NOOP in the panel's
// context. The texts say what the control sets, in which unit and range, and
// which other figures follow it.
struct ToolTipRow {
    const char *name;
    const char *text;
};

namespace ToolTips {

// Gives every widget below `root` that carries a row's name (twins too) that
// row's text, translated in `context`. Panels call it while they are built,
// before DeviceMark can mark a control: a mark keeps the text and puts it back.
template <std::size_t N>
void apply(QWidget *root, const char *context, const ToolTipRow (&rows)[N])
{
    for (const ToolTipRow &row : rows) {
        const QString text = QCoreApplication::translate(context, row.text);
        for (QWidget *widget : root->findChildren<QWidget *>(QLatin1String(row.name)))
            widget->setToolTip(text);
    }
}

// A caption explains what its control explains: every label below `root`
// with a buddy takes the buddy's tooltip.
inline void shareWithCaptions(QWidget *root)
{
    for (QLabel *label : root->findChildren<QLabel *>())
        if (label->buddy())
            label->setToolTip(label->buddy()->toolTip());
}

} // namespace ToolTips

#endif // TOOLTIPS_H
