#ifndef READOUT_H
#define READOUT_H

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionSpinBox>

#include <algorithm>
#include <cmath>

// A readout is a read-only field that shows a changing figure. Each one is
// given, once, the width of the widest text it can ever show, so that no
// reading is cut or scrolled and its neighbours stay put as the figure
// changes. Widths come from the field's font in the language it is built in.
namespace Readout {

// A figure's text with every digit made the same digit, for each digit: the
// widest of them is as wide as any figure of that shape can be, whatever the
// font's digits.
inline QStringList digitShapes(const QString &text)
{
    QStringList shapes{text};
    for (QChar digit = QLatin1Char('0'); digit <= QLatin1Char('9'); digit = QChar(digit.unicode() + 1)) {
        QString shape = text;
        for (QChar &c : shape)
            if (c.isDigit())
                c = digit;
        shapes << shape;
    }
    return shapes;
}

// Every shape general notation ('g', six significant digits) gives a value
// from 0 up to `highest`: one per power of ten, six digits each.
inline QStringList generalNotationShapes(double highest)
{
    QStringList shapes{QString::number(0.0, 'g')};
    constexpr double AllSignificant = 1.11111;
    for (double scale = 1; scale <= highest; scale *= 10)
        shapes << QString::number(AllSignificant * scale, 'g');
    shapes << QString::number(highest, 'g');
    return shapes;
}

// The widest of `texts` in any digits, by the font's advance.
inline QString widestShape(const QFontMetrics &metrics, const QStringList &texts)
{
    QString widestText;
    int widest = -1;
    for (const QString &text : texts) {
        for (const QString &shape : digitShapes(text)) {
            const int advance = metrics.horizontalAdvance(shape);
            if (advance > widest) {
                widest = advance;
                widestText = shape;
            }
        }
    }
    return widestText;
}

inline int widestAdvance(const QFontMetrics &metrics, const QStringList &texts)
{
    return metrics.horizontalAdvance(widestShape(metrics, texts));
}

// Keeps a label at least as wide as it needs for the widest of `texts` in any
// digits. Only the widest is laid out: a label's size hint is costly.
inline void reserveWidth(QLabel *readout, const QStringList &texts)
{
    readout->ensurePolished();
    const QString shown = readout->text();
    readout->setText(widestShape(readout->fontMetrics(), texts));
    const int widest = readout->sizeHint().width();
    readout->setText(shown);
    readout->setMinimumWidth(qMax(readout->minimumWidth(), widest));
}

// The space a line edit gives its text, as it paints it: inside the frame,
// the text margins and two pixels a side, and one for the cursor.
inline int textRoom(const QLineEdit *edit)
{
    constexpr int SideMargin = 2; // a line edit's own, on each side of its text
    constexpr int CursorWidth = 1;
    QStyleOptionFrame frame;
    frame.initFrom(edit);
    frame.rect = edit->contentsRect();
    frame.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, edit) : 0;
    frame.midLineWidth = 0;
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &frame, edit);
    const QMargins text = edit->textMargins();
    return contents.width() - text.left() - text.right() - 2 * SideMargin - CursorWidth;
}

// Fixes a line edit's width to show the widest of `texts` in any digits whole.
inline void reserveWidth(QLineEdit *readout, const QStringList &texts)
{
    readout->ensurePolished();
    const int needed = widestAdvance(readout->fontMetrics(), texts);
    // The room a width gives grows with the width: the chrome is what a width loses.
    const int chrome = readout->width() - textRoom(readout);
    readout->setFixedWidth(needed + chrome);
}

// A spin box's text field is a line edit without a frame in the box's edit
// field: keeps the box wide enough to show the widest of `texts` whole there.
inline void reserveWidth(QAbstractSpinBox *box, const QStringList &texts)
{
    box->ensurePolished();
    constexpr int ProbeWidth = 200;
    constexpr int SideMargin = 2; // the line edit's own, on each side of its text
    constexpr int CursorWidth = 1;
    QStyleOptionSpinBox option;
    option.initFrom(box);
    option.rect = QRect(0, 0, ProbeWidth, box->sizeHint().height());
    option.frame = box->hasFrame();
    option.buttonSymbols = box->buttonSymbols();
    option.subControls = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField | QStyle::SC_SpinBoxUp
                       | QStyle::SC_SpinBoxDown;
    const QRect field = box->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxEditField, box);
    const int chrome = ProbeWidth - field.width() + 2 * SideMargin + CursorWidth;
    const int needed = chrome + widestAdvance(box->fontMetrics(), texts);
    box->setMinimumWidth(std::max({box->minimumWidth(), box->sizeHint().width(), needed}));
}

// Keeps a list wide enough to show the widest of `texts` (besides its items) whole.
inline void reserveWidth(QComboBox *list, const QStringList &texts)
{
    list->ensurePolished();
    constexpr int LabelInset = 2; // the current text is drawn a pixel in from each side of the field
    QStyleOptionComboBox option;
    option.initFrom(list);
    option.editable = list->isEditable();
    option.frame = list->hasFrame();
    option.rect = QRect(QPoint(), list->sizeHint());
    const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list);
    const int chrome = option.rect.width() - field.width() + LabelInset;
    // A list shows its texts as they are, not as changing figures: no digit shapes.
    int widest = 0;
    for (const QString &text : texts)
        widest = qMax(widest, list->fontMetrics().horizontalAdvance(text));
    const int needed = chrome + widest;
    list->setMinimumWidth(std::max({list->minimumWidth(), list->sizeHint().width(), needed}));
}

} // namespace Readout

#endif // READOUT_H
