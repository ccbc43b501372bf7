/*
 * Marks a control as unwritten with a blue frame drawn over it and a dynamic property that holds
 * the state. The frame is a child widget found again by its object name. prepare makes it once,
 * hidden, and set changes the property and the frame together, so isSet reads the property alone.
 */
#include "control/unwrittenmark.h"

#include <QColor>
#include <QEvent>
#include <QPainter>
#include <QVariant>
#include <QWidget>

namespace {

const char *const UnwrittenProperty = "unwritten";
const char *const FrameName = "unwrittenFrame";
const QColor FrameColour(0x1E, 0x6F, 0xD9);
constexpr int FrameWidth = 2;

// The frame over one control: it follows the control's size and is painted
// above its contents.
class Frame : public QWidget
{
public:
    explicit Frame(QWidget *control)
        : QWidget(control)
    {
        setObjectName(QLatin1String(FrameName));
        // Clicks go through to the control and no background is filled, so only the outline covers
        // it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(control->rect());
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parent() && event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QPen pen(FrameColour, FrameWidth);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        // Inset by half the pen width, 1 pixel here, so the whole 2-pixel stroke stays inside the
        // widget.
        painter.drawRect(QRectF(rect()).adjusted(FrameWidth / 2.0, FrameWidth / 2.0, -FrameWidth / 2.0, -FrameWidth / 2.0));
    }
};

QWidget *frameOf(const QWidget *control)
{
    return control->findChild<QWidget *>(QLatin1String(FrameName), Qt::FindDirectChildrenOnly);
}

} // namespace

namespace UnwrittenMark {

void prepare(QWidget *control)
{
    if (!frameOf(control))
        (new Frame(control))->hide();
}

void set(QWidget *control, bool unwritten)
{
    if (isSet(control) == unwritten)
        return;
    control->setProperty(UnwrittenProperty, unwritten);
    prepare(control);
    QWidget *frame = frameOf(control);
    frame->setVisible(unwritten);
    // Raised so the frame paints above children the control gained since prepare.
    if (unwritten)
        frame->raise();
}

bool isSet(const QWidget *control)
{
    return control->property(UnwrittenProperty).toBool();
}

} // namespace UnwrittenMark
