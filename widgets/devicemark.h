#ifndef DEVICEMARK_H
#define DEVICEMARK_H

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

// A control that cannot show what the configuration holds (a parity the list
// does not have, a frame size beyond the slider, a frequency off the channel
// plan) is marked instead of showing a neighbouring value: it selects nothing
// and says "device" in its text field or after its caption ("Delay: device"),
// its texts take the mark's colour, and its tooltip says what the modem holds
// and why. The value stays in the configuration until the user changes that
// control. Marking and clearing never make a control report a change, and
// never change a size or a place: a panel reserves the room for its marks
// once (reserveRoom).
namespace DeviceMark {

// What a marked control says in place of the value, in the current language.
QString markWord();

// Gives every control below `root` that a mark can reach the room its mark
// needs, in the current language: call once, when the panel is built.
void reserveRoom(QWidget *root);

// The controls below `root` whose object name (or, for a group of radio
// buttons without one, title) is `name`, in the order of the tree.
QList<QWidget *> controlsNamed(QWidget *root, const QString &name);

// Shows `value` in each of `controls`: a control that can hold it is set to
// it and loses any mark; one that cannot is marked with `deviceText`, what
// the modem holds in the control's terms ("5", "868.875 MHz (not in the
// plan)"). Returns whether every control holds the value. Owners that show
// the same controls again and again find them once (controlsNamed).
bool showInt(const QList<QWidget *> &controls, int value, const QString &deviceText);
bool showDouble(const QList<QWidget *> &controls, double value, const QString &deviceText);
// The same for the controls named `name` below `root`, found at each call.
bool showInt(QWidget *root, const QString &name, int value, const QString &deviceText);
bool showDouble(QWidget *root, const QString &name, double value, const QString &deviceText);

void mark(QWidget *control, const QString &deviceText);
void clear(QWidget *control);

// The names marked below `root`, and the device text a control carries ("" if none).
QStringList markedNames(const QWidget *root);
QString deviceText(const QWidget *control);

} // namespace DeviceMark

#endif // DEVICEMARK_H
