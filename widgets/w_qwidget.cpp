#include "widgets/w_qwidget.h"

#include "model/logging.h"
#include "widgets/w_chanel.h"
#include "widgets/w_power.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

namespace {

// A control matches a requested name when its object name begins with it.
// (Not startsWith(): a null object name does not start with an empty,
// non-null name, yet the empty name must reach unnamed controls too.)
bool matches(const QString &objectName, const QString &name)
{
    return objectName.indexOf(name, 0, Qt::CaseSensitive) == 0;
}

// Calls `apply` on every object below `object`, parents before their
// children. `apply` returns whether it set a control. A control's reaction to
// being set may delete or rebuild other controls (a new channel plan replaces
// the channel buttons), so once anything has been set the walk visits only
// objects that are still children of a living parent. Nothing is allocated for
// that: each level holds a copy of its parent's child list (shared until the
// list changes) and one weak pointer to the parent, and checks membership only
// after a set.
template <typename Apply>
void walkBelow(QObject *object, const Apply &apply, int *sets)
{
    const QObjectList children = object->children();
    if (children.isEmpty())
        return;
    const QPointer<QObject> parent(object);
    const int setsBefore = *sets;
    auto stillHere = [&](QObject *child) {
        return *sets == setsBefore || (parent && parent->children().contains(child));
    };
    for (QObject *child : children) {
        if (!stillHere(child))
            continue;
        if (apply(child))
            ++*sets;
        if (stillHere(child))
            walkBelow(child, apply, sets);
    }
}

// Runs `set` when `control`'s object name matches; returns whether it did.
template <typename Control, typename Set>
bool setNamed(Control *control, const QString &name, const Set &set)
{
    if (!matches(control->objectName(), name))
        return false;
    set();
    return true;
}

// Checks the button of `group` that stands for `val`: its own buttons only,
// and checking one may run code as any set may.
bool checkGroupButton(QGroupBox *group, const QString &name, int val)
{
    if (!matches(group->title(), name) && !matches(group->objectName(), name))
        return false;
    const QObjectList members = group->children();
    const QPointer<QGroupBox> guard(group);
    bool set = false;
    for (QObject *member : members) {
        if (set && !(guard && guard->children().contains(member)))
            continue;
        auto *rb = qobject_cast<W_Rb *>(member);
        if (rb && rb->value() == val) {
            rb->setChecked(true);
            set = true;
        }
    }
    return set;
}

// Sets `child` to `val` when it is a control of `name` that holds an int.
bool setIntControl(QObject *child, const QString &name, int val)
{
    if (auto *box = qobject_cast<QCheckBox *>(child))
        return setNamed(box, name, [box, val] { box->setChecked(val != 0); });
    if (auto *spin = qobject_cast<QSpinBox *>(child))
        return setNamed(spin, name, [spin, val] { spin->setValue(val); });
    if (auto *combo = qobject_cast<QComboBox *>(child))
        return setNamed(combo, name, [combo, val] { combo->setCurrentIndex(val); });
    if (auto *slider = qobject_cast<QSlider *>(child))
        return setNamed(slider, name, [slider, val] { slider->setValue(val); });
    if (auto *group = qobject_cast<QGroupBox *>(child))
        return checkGroupButton(group, name, val);
    if (auto *power = qobject_cast<W_Power *>(child))
        return setNamed(power, name, [power, val] { power->setPower(val & 0xFF); });
    if (auto *chanel = qobject_cast<W_Chanel *>(child))
        return setNamed(chanel->channelGroup(), name, [chanel, val] { chanel->setChannel(val); });
    return false;
}

// Value a W_Rb stands for when its parameter value is its text.
constexpr quint8 TextValue = 255;

} // namespace

W_Rb::W_Rb(QWidget *parent, qint8 value, const QString &text)
    : QRadioButton(parent)
    , m_value(value)
    , m_valueText(text)
{
    setText(text);
}

void W_Rb::keyPressEvent(QKeyEvent *event)
{
    int step = 0;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        step = -1;
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        step = 1;
        break;
    default:
        break;
    }
    if (step == 0 || (event->modifiers() & ~Qt::KeypadModifier) || !parentWidget()) {
        QRadioButton::keyPressEvent(event);
        return;
    }
    // The group's buttons in the order they stand in.
    QList<W_Rb *> group;
    for (W_Rb *rb : parentWidget()->findChildren<W_Rb *>(QString(), Qt::FindDirectChildrenOnly))
        if (rb == this || (rb->isEnabled() && rb->isVisibleTo(parentWidget())))
            group << rb;
    event->accept();
    W_Rb *next = group.value(group.indexOf(this) + step);
    if (!next)
        return;
    next->setFocus(step < 0 ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    next->click();
}

W_QWidget::W_QWidget(QWidget *parent)
    : QWidget(parent)
{
}

void W_QWidget::connectControls()
{
    connectControls(this);
}

void W_QWidget::connectControls(QObject *object)
{
    if (auto *box = qobject_cast<QCheckBox *>(object)) {
        checkBoxes << box;
        connect(box, &QCheckBox::stateChanged, this, qOverload<int>(&W_QWidget::slValueChange));
    }
    if (auto *spin = qobject_cast<QSpinBox *>(object)) {
        spinBoxes << spin;
        connect(spin, qOverload<int>(&QSpinBox::valueChanged), this,
                qOverload<int>(&W_QWidget::slValueChange));
    }
    if (auto *spin = qobject_cast<QDoubleSpinBox *>(object)) {
        doubleSpinBoxes << spin;
        connect(spin, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
                qOverload<double>(&W_QWidget::slValueChange));
    }
    if (auto *slider = qobject_cast<QSlider *>(object)) {
        sliders << slider;
        qCDebug(lcPanels) << "slider" << slider->objectName();
        connect(slider, &QSlider::valueChanged, this, qOverload<int>(&W_QWidget::slValueChange));
    }
    if (auto *combo = qobject_cast<QComboBox *>(object)) {
        comboBoxes << combo;
        connect(combo, qOverload<int>(&QComboBox::currentIndexChanged), this,
                qOverload<int>(&W_QWidget::slValueChange));
        connect(combo, &QComboBox::currentTextChanged, this, &W_QWidget::slTextChange);
    }
    if (auto *rb = qobject_cast<W_Rb *>(object)) {
        radioButtons << rb;
        connect(rb, &W_Rb::clicked, this, [this, rb] { reportChoice(rb); });
    }
    if (auto *button = qobject_cast<QPushButton *>(object)) {
        pushButtons << button;
        connect(button, &QPushButton::clicked, this, [this, button] { reportCommand(button); });
    }
    if (auto *power = qobject_cast<W_Power *>(object)) {
        powerPanels << power;
        connect(power, &W_Power::sgSetPower, this, qOverload<int>(&W_QWidget::slValueChange));
    }

    const QObjectList children = object->children();
    if (!children.isEmpty())
        qCDebug(lcPanels) << object->objectName() << children.size();
    for (QObject *child : children)
        connectControls(child);
}

void W_QWidget::slValueChange(int v)
{
    emit sgValueChange(sender()->objectName(), v);
}

void W_QWidget::slValueChange(double v)
{
    emit sgValueChange(sender()->objectName(), v);
}

void W_QWidget::slTextChange(QString t)
{
    emit sgTextChange(sender()->objectName(), t);
}

void W_QWidget::reportChoice(const W_Rb *rb)
{
    auto *group = qobject_cast<QGroupBox *>(rb->parent());
    if (!group)
        return;
    const int value = rb->value();
    if (group->objectName().isEmpty())
        emit sgValueChange(group->title(), value);
    else if (quint8(rb->value()) == TextValue)
        emit sgTextChange(group->objectName(), rb->valueText());
    else
        emit sgValueChange(group->objectName(), value);
}

void W_QWidget::reportCommand(const QPushButton *button)
{
    // A toggle has already flipped, so its state before the click is the
    // opposite of what it shows now. Reading it off the button, rather than
    // keeping it from the press, keeps the report true to the button even
    // after a click that cannot flip it (an exclusive toggle already on
    // reports 0 again).
    const bool wasOn = button->isCheckable() && !button->isChecked();
    emit sgValueChange(button->objectName(), wasOn ? 1 : 0);
}

void W_QWidget::setValue(const QString &name, int val)
{
    setIntValue(this, name, val);
}

void W_QWidget::setValue(const QString &name, double val)
{
    setDoubleValue(this, name, val);
}

void W_QWidget::setText(const QString &name, const QString &val)
{
    setTextValue(this, name, val);
}

void W_QWidget::setIntValue(QObject *object, const QString &name, int val)
{
    if (auto *box = qobject_cast<QCheckBox *>(object))
        setNamed(box, name, [box, val] { box->setChecked(val != 0); });

    int sets = 0;
    walkBelow(object, [&](QObject *child) { return setIntControl(child, name, val); }, &sets);
}

void W_QWidget::setDoubleValue(QObject *object, const QString &name, double val)
{
    int sets = 0;
    walkBelow(object, [&](QObject *child) {
        auto *spin = qobject_cast<QDoubleSpinBox *>(child);
        if (!spin || !matches(spin->objectName(), name))
            return false;
        spin->setValue(val);
        return true;
    }, &sets);
}

void W_QWidget::setTextValue(QObject *object, const QString &name, const QString &val)
{
    int sets = 0;
    walkBelow(object, [&](QObject *child) {
        if (auto *button = qobject_cast<QPushButton *>(child)) {
            if (!matches(button->objectName(), name))
                return false;
            button->setText(val);
            return true;
        }
        if (auto *edit = qobject_cast<QLineEdit *>(child)) {
            if (!matches(edit->objectName(), name))
                return false;
            edit->setText(val);
            return true;
        }
        return false;
    }, &sets);
}
