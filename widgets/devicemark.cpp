#include "widgets/devicemark.h"

#include "widgets/w_chanel.h"
#include "widgets/w_qwidget.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QWidget>

#include <cmath>

namespace {

// Dynamic properties a marked control carries.
const char *const DeviceTextProperty = "deviceValue";
const char *const SavedToolTipProperty = "deviceMarkSavedToolTip";
const char *const SavedCaptionProperty = "deviceMarkSavedCaption";
const char *const CoveredToolTipProperty = "deviceMarkCoveredToolTip";

// What a spin box shows instead of a number it cannot hold.
const char *const SpecialText = QT_TRANSLATE_NOOP("DeviceMark", "device: %1");

QString translated(const char *text)
{
    return QCoreApplication::translate("DeviceMark", text);
}

QString markToolTip(const QString &deviceText)
{
    return translated(QT_TRANSLATE_NOOP("DeviceMark", "The modem holds %1, which this control cannot show. "
                                                      "It is kept as it is until you change this control."))
        .arg(deviceText);
}

// The unnamed parts of a marked control that explain themselves (the
// buttons of a group, the dial and captions of the power panel) would hide
// the mark's tooltip under the pointer: while it is marked they say what it
// says. Named parts are controls of their own, marked or not by their own name.
void coverPartsToolTips(QWidget *control, const QString &toolTip)
{
    for (QWidget *part : control->findChildren<QWidget *>()) {
        if (!part->objectName().isEmpty())
            continue;
        if (!part->property(CoveredToolTipProperty).isValid()) {
            if (part->toolTip().isEmpty())
                continue;
            part->setProperty(CoveredToolTipProperty, part->toolTip());
        }
        part->setToolTip(toolTip);
    }
}

void uncoverPartsToolTips(QWidget *control)
{
    for (QWidget *part : control->findChildren<QWidget *>()) {
        const QVariant covered = part->property(CoveredToolTipProperty);
        if (!covered.isValid())
            continue;
        part->setToolTip(covered.toString());
        part->setProperty(CoveredToolTipProperty, QVariant());
    }
}

bool isNamed(const QWidget *widget, const QString &name)
{
    if (widget->objectName() == name)
        return true;
    const auto *group = qobject_cast<const QGroupBox *>(widget);
    return group && group->objectName().isEmpty() && group->title() == name;
}

QList<QWidget *> controlsNamed(QWidget *root, const QString &name)
{
    QList<QWidget *> found;
    for (QWidget *widget : root->findChildren<QWidget *>())
        if (isNamed(widget, name))
            found << widget;
    return found;
}

// A group of buttons of which one is on shows none.
void uncheckAll(QGroupBox *group)
{
    for (QAbstractButton *button : group->findChildren<QAbstractButton *>()) {
        const QSignalBlocker blocker(button);
        const bool exclusive = button->autoExclusive();
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(exclusive);
    }
}

// The first label of a group or panel that names it ("Channel: ...", "Power:").
QLabel *captionOf(QWidget *control)
{
    const QList<QLabel *> labels = control->findChildren<QLabel *>();
    return labels.isEmpty() ? nullptr : labels.first();
}

void showDeviceText(QWidget *control, const QString &deviceText)
{
    if (auto *spin = qobject_cast<QSpinBox *>(control)) {
        const QSignalBlocker blocker(spin);
        spin->setSpecialValueText(translated(SpecialText).arg(deviceText));
        spin->setValue(spin->minimum());
    } else if (auto *spin = qobject_cast<QDoubleSpinBox *>(control)) {
        const QSignalBlocker blocker(spin);
        spin->setSpecialValueText(translated(SpecialText).arg(deviceText));
        spin->setValue(spin->minimum());
    } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
        const QSignalBlocker blocker(combo);
        combo->setCurrentIndex(-1);
    } else if (auto *group = qobject_cast<QGroupBox *>(control)) {
        uncheckAll(group);
    }
    // Sliders, dials and button rows say it in their caption.
    if (qobject_cast<QGroupBox *>(control) || !control->findChildren<QAbstractSlider *>().isEmpty()
        || qobject_cast<QAbstractSlider *>(control)) {
        // A bare slider's caption is its panel's.
        QWidget *captioned = qobject_cast<QAbstractSlider *>(control) ? control->parentWidget() : control;
        if (QLabel *caption = captioned ? captionOf(captioned) : nullptr) {
            if (!caption->property(SavedCaptionProperty).isValid())
                caption->setProperty(SavedCaptionProperty, caption->text());
            const QString saved = caption->property(SavedCaptionProperty).toString();
            caption->setText(saved.section(QLatin1Char(':'), 0, 0)
                             + translated(QT_TRANSLATE_NOOP("DeviceMark", ": device %1")).arg(deviceText));
        }
    }
}

void hideDeviceText(QWidget *control)
{
    if (auto *spin = qobject_cast<QSpinBox *>(control))
        spin->setSpecialValueText(QString());
    else if (auto *spin = qobject_cast<QDoubleSpinBox *>(control))
        spin->setSpecialValueText(QString());
    QWidget *captioned = qobject_cast<QAbstractSlider *>(control) ? control->parentWidget() : control;
    if (QLabel *caption = captioned ? captionOf(captioned) : nullptr) {
        const QVariant saved = caption->property(SavedCaptionProperty);
        if (saved.isValid()) {
            caption->setText(saved.toString());
            caption->setProperty(SavedCaptionProperty, QVariant());
        }
    }
}

} // namespace

namespace {

// Sets a control to `value` if it can hold it; false if it cannot.
bool holdInt(QWidget *control, int value)
{
    if (auto *box = qobject_cast<QCheckBox *>(control)) {
        // Any value but 0 means on.
        box->setChecked(value != 0);
        return true;
    }
    if (auto *spin = qobject_cast<QSpinBox *>(control)) {
        if (value < spin->minimum() || value > spin->maximum())
            return false;
        DeviceMark::clear(spin);
        spin->setValue(value);
        return true;
    }
    if (auto *combo = qobject_cast<QComboBox *>(control)) {
        if (value < 0 || value >= combo->count())
            return false;
        DeviceMark::clear(combo);
        combo->setCurrentIndex(value);
        return true;
    }
    auto *slider = qobject_cast<QAbstractSlider *>(control);
    if (!slider && !qobject_cast<QGroupBox *>(control)) {
        // A panel around one dial (the power panel).
        const QList<QAbstractSlider *> sliders = control->findChildren<QAbstractSlider *>();
        slider = sliders.size() == 1 ? sliders.first() : nullptr;
    }
    if (slider) {
        if (value < slider->minimum() || value > slider->maximum())
            return false;
        DeviceMark::clear(control);
        slider->setValue(value);
        return true;
    }
    if (auto *group = qobject_cast<QGroupBox *>(control)) {
        if (auto *chanel = qobject_cast<W_Chanel *>(group->parentWidget())) {
            if (value < 0 || value >= chanel->channelButtons().size())
                return false;
            DeviceMark::clear(group);
            chanel->setChannel(value);
            return true;
        }
        for (W_Rb *button : group->findChildren<W_Rb *>()) {
            if (button->value() == value) {
                DeviceMark::clear(group);
                button->setChecked(true);
                return true;
            }
        }
        return false;
    }
    return true; // not a control that shows numbers
}

} // namespace

namespace DeviceMark {

bool showInt(QWidget *root, const QString &name, int value, const QString &deviceText)
{
    bool held = true;
    for (QWidget *control : controlsNamed(root, name)) {
        if (!holdInt(control, value)) {
            mark(control, deviceText);
            held = false;
        }
    }
    return held;
}

bool showDouble(QWidget *root, const QString &name, double value, const QString &deviceText)
{
    bool held = true;
    for (QWidget *control : controlsNamed(root, name)) {
        auto *spin = qobject_cast<QDoubleSpinBox *>(control);
        if (!spin)
            continue;
        // Compared as shown, at the box's decimals.
        const double shown = QString::number(value, 'f', spin->decimals()).toDouble();
        if (std::isfinite(value) && shown >= spin->minimum() && shown <= spin->maximum()) {
            clear(spin);
            spin->setValue(shown);
        } else {
            mark(spin, deviceText);
            held = false;
        }
    }
    return held;
}

void mark(QWidget *control, const QString &deviceText)
{
    if (!control->property(DeviceTextProperty).isValid())
        control->setProperty(SavedToolTipProperty, control->toolTip());
    control->setProperty(DeviceTextProperty, deviceText);
    control->setToolTip(markToolTip(deviceText));
    coverPartsToolTips(control, control->toolTip());
    showDeviceText(control, deviceText);
}

void clear(QWidget *control)
{
    if (!control->property(DeviceTextProperty).isValid())
        return;
    hideDeviceText(control);
    uncoverPartsToolTips(control);
    control->setToolTip(control->property(SavedToolTipProperty).toString());
    control->setProperty(DeviceTextProperty, QVariant());
    control->setProperty(SavedToolTipProperty, QVariant());
}

QStringList markedNames(const QWidget *root)
{
    QStringList names;
    for (const QWidget *widget : root->findChildren<QWidget *>()) {
        if (!widget->property(DeviceTextProperty).isValid())
            continue;
        const auto *group = qobject_cast<const QGroupBox *>(widget);
        const QString name = group && group->objectName().isEmpty() ? group->title() : widget->objectName();
        if (!names.contains(name))
            names << name;
    }
    return names;
}

QString deviceText(const QWidget *control)
{
    return control->property(DeviceTextProperty).toString();
}

} // namespace DeviceMark
