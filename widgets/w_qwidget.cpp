#include "widgets/w_qwidget.h"

#include "model/logging.h"
#include "widgets/w_chanel.h"
#include "widgets/w_power.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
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

// A control's reaction to being set may rebuild other controls (a new channel
// plan replaces the channel buttons), so the setting walks hold weak pointers.
QList<QPointer<QObject>> guardedChildren(const QObject *object)
{
    QList<QPointer<QObject>> guarded;
    for (QObject *child : object->children())
        guarded << child;
    return guarded;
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
        if (matches(box->objectName(), name))
            box->setChecked(val != 0);

    for (const QPointer<QObject> &child : guardedChildren(object)) {
        if (!child)
            continue;
        if (auto *spin = qobject_cast<QSpinBox *>(child)) {
            if (matches(spin->objectName(), name))
                spin->setValue(val);
        } else if (auto *combo = qobject_cast<QComboBox *>(child)) {
            if (matches(combo->objectName(), name))
                combo->setCurrentIndex(val);
        } else if (auto *slider = qobject_cast<QSlider *>(child)) {
            if (matches(slider->objectName(), name))
                slider->setValue(val);
        } else if (auto *group = qobject_cast<QGroupBox *>(child)) {
            if (matches(group->title(), name) || matches(group->objectName(), name)) {
                for (const QPointer<QObject> &member : guardedChildren(group)) {
                    auto *rb = qobject_cast<W_Rb *>(member.data());
                    if (rb && rb->value() == val)
                        rb->setChecked(true);
                }
            }
        } else if (auto *power = qobject_cast<W_Power *>(child)) {
            if (matches(power->objectName(), name))
                power->setPower(val & 0xFF);
        } else if (auto *chanel = qobject_cast<W_Chanel *>(child)) {
            if (matches(chanel->channelGroup()->objectName(), name))
                chanel->setChannel(val);
        }
        if (child)
            setIntValue(child, name, val);
    }
}

void W_QWidget::setDoubleValue(QObject *object, const QString &name, double val)
{
    for (const QPointer<QObject> &child : guardedChildren(object)) {
        if (auto *spin = qobject_cast<QDoubleSpinBox *>(child))
            if (matches(spin->objectName(), name))
                spin->setValue(val);
        if (child)
            setDoubleValue(child, name, val);
    }
}

void W_QWidget::setTextValue(QObject *object, const QString &name, const QString &val)
{
    for (const QPointer<QObject> &child : guardedChildren(object)) {
        if (auto *button = qobject_cast<QPushButton *>(child)) {
            if (matches(button->objectName(), name))
                button->setText(val);
        } else if (auto *edit = qobject_cast<QLineEdit *>(child)) {
            if (matches(edit->objectName(), name))
                edit->setText(val);
        }
        if (child)
            setTextValue(child, name, val);
    }
}
