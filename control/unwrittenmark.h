#ifndef UNWRITTENMARK_H
#define UNWRITTENMARK_H

class QWidget;

// A control whose value differs from what the modem holds (the configuration
// last read, written, opened or started with) is framed in the mark's colour.
// The frame is drawn over the control by a child that takes no room and no
// clicks, so marking never changes a size, a place, a palette or a style
// sheet: the device mark's colours and the panels' style sheets stay as they
// are. The control carries the dynamic property "unwritten" while marked.
namespace UnwrittenMark {

// Gives `control` its frame, hidden: once, when the window is built, so that
// marking later adds no widget.
void prepare(QWidget *control);
void set(QWidget *control, bool unwritten);
bool isSet(const QWidget *control);

} // namespace UnwrittenMark

#endif // UNWRITTENMARK_H
