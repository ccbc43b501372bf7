#include "widgets/devicemark.h"

#include "model/numbertexts.h"
#include "widgets/readout.h"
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
#include <QPalette>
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

const char *const SavedPaletteProperty = "deviceMarkSavedPalette";

// What a control says in place of a value it cannot show: in a spin box,
// in a list that selects nothing, after the caption of a slider or a row of
// buttons. Short, as it takes the place of a figure; the tooltip says what
// the modem holds.
const char *const MarkWord = QT_TRANSLATE_NOOP("DeviceMark", "device");
const char *const CaptionMark = QT_TRANSLATE_NOOP("DeviceMark", "%1: device");

// A marked control's texts take this colour.
const QColor MarkColour(0xB3, 0x4D, 0x00);

QString translated(const char *text)
{
    return QCoreApplication::translate("DeviceMark", text);
}

// "Delay:" says "Delay: device", "Channel: 868.725 MHz" says "Channel: device".
QString markedCaption(const QString &caption)
{
    return translated(CaptionMark).arg(caption.section(QLatin1Char(':'), 0, 0).trimmed());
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
        if (part->toolTip() != toolTip)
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

QList<QWidget *> searchNamed(QWidget *root, const QString &name)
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

// The first label of a group or panel that names it ("Channel: ...", "Delay:").
QLabel *captionOf(QWidget *control)
{
    const QList<QLabel *> labels = control->findChildren<QLabel *>();
    return labels.isEmpty() ? nullptr : labels.first();
}

// A row of value buttons, or the channel row: it says so in its caption.
bool isButtonRow(const QWidget *control)
{
    const auto *group = qobject_cast<const QGroupBox *>(control);
    return group
        && (qobject_cast<const W_Chanel *>(group->parentWidget()) || group->findChild<W_Rb *>() != nullptr);
}

// The caption a slider or row of buttons says a mark in; a bare slider's
// caption is its panel's. Null for other controls, which say it themselves.
QLabel *markCaptionOf(QWidget *control)
{
    if (isButtonRow(control))
        return captionOf(control);
    if (qobject_cast<QAbstractSlider *>(control) && control->parentWidget())
        return captionOf(control->parentWidget());
    return nullptr;
}

// A spin box says `text` in place of its minimum. Either setting lays out
// the box's text again, so a box that says it already is left as it is.
template <typename Spin>
void showSpecialText(Spin *spin, const QString &text)
{
    const QSignalBlocker blocker(spin);
    if (spin->specialValueText() != text)
        spin->setSpecialValueText(text);
    if (spin->value() != spin->minimum())
        spin->setValue(spin->minimum());
}

// The look of a mark changes colours only, never a size.
void showMarkColour(QWidget *control)
{
    if (control->property(SavedPaletteProperty).isValid())
        return;
    control->setProperty(SavedPaletteProperty,
                         control->testAttribute(Qt::WA_SetPalette) ? QVariant(control->palette()) : QVariant(false));
    QPalette marked = control->palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        marked.setColor(role, MarkColour);
    control->setPalette(marked);
}

void hideMarkColour(QWidget *control)
{
    const QVariant saved = control->property(SavedPaletteProperty);
    if (!saved.isValid())
        return;
    // A control that had no palette of its own inherits again.
    control->setPalette(saved.userType() == QMetaType::QPalette ? saved.value<QPalette>() : QPalette());
    control->setProperty(SavedPaletteProperty, QVariant());
}

void showDeviceText(QWidget *control)
{
    if (auto *spin = qobject_cast<QSpinBox *>(control)) {
        showSpecialText(spin, translated(MarkWord));
    } else if (auto *spin = qobject_cast<QDoubleSpinBox *>(control)) {
        showSpecialText(spin, translated(MarkWord));
    } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
        // Selecting nothing, it shows its placeholder: the mark word.
        const QSignalBlocker blocker(combo);
        combo->setCurrentIndex(-1);
    } else if (auto *group = qobject_cast<QGroupBox *>(control)) {
        uncheckAll(group);
    }
    if (QLabel *caption = markCaptionOf(control)) {
        if (!caption->property(SavedCaptionProperty).isValid())
            caption->setProperty(SavedCaptionProperty, caption->text());
        caption->setText(markedCaption(caption->property(SavedCaptionProperty).toString()));
    }
    showMarkColour(control);
}

void hideDeviceText(QWidget *control)
{
    if (auto *spin = qobject_cast<QSpinBox *>(control))
        spin->setSpecialValueText(QString());
    else if (auto *spin = qobject_cast<QDoubleSpinBox *>(control))
        spin->setSpecialValueText(QString());
    if (QLabel *caption = markCaptionOf(control)) {
        const QVariant saved = caption->property(SavedCaptionProperty);
        if (saved.isValid()) {
            caption->setText(saved.toString());
            caption->setProperty(SavedCaptionProperty, QVariant());
        }
    }
    hideMarkColour(control);
}

// The texts a spin box shows at its ends.
QStringList endTexts(const QSpinBox *spin)
{
    return {spin->prefix() + QString::number(spin->minimum()) + spin->suffix(),
            spin->prefix() + QString::number(spin->maximum()) + spin->suffix()};
}

QStringList endTexts(const QDoubleSpinBox *spin)
{
    return {spin->prefix() + NumberTexts::fixed(spin->minimum(), spin->decimals()) + spin->suffix(),
            spin->prefix() + NumberTexts::fixed(spin->maximum(), spin->decimals()) + spin->suffix()};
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
        // Setting the value it shows would only lay its text out again.
        if (spin->value() != value)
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

QString markWord()
{
    return translated(MarkWord);
}

void reserveRoom(QWidget *root)
{
    const QString word = markWord();
    for (QWidget *control : root->findChildren<QWidget *>()) {
        if (control->objectName().isEmpty() && !qobject_cast<QGroupBox *>(control))
            continue;
        if (auto *spin = qobject_cast<QSpinBox *>(control)) {
            Readout::reserveWidth(spin, endTexts(spin) << word);
        } else if (auto *spin = qobject_cast<QDoubleSpinBox *>(control)) {
            Readout::reserveWidth(spin, endTexts(spin) << word);
        } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
            // Selecting nothing, a list shows its placeholder: the mark word.
            if (combo->placeholderText().isEmpty())
                combo->setPlaceholderText(word);
            QStringList texts{combo->placeholderText()};
            for (int i = 0; i < combo->count(); ++i)
                texts << combo->itemText(i);
            Readout::reserveWidth(combo, texts);
        } else if (QLabel *caption = markCaptionOf(control)) {
            Readout::reserveWidth(caption, {caption->text(), markedCaption(caption->text())});
        }
    }
}

QList<QWidget *> controlsNamed(QWidget *root, const QString &name)
{
    return searchNamed(root, name);
}

bool showInt(QWidget *root, const QString &name, int value, const QString &deviceText)
{
    return showInt(controlsNamed(root, name), value, deviceText);
}

bool showDouble(QWidget *root, const QString &name, double value, const QString &deviceText)
{
    return showDouble(controlsNamed(root, name), value, deviceText);
}

bool showInt(const QList<QWidget *> &controls, int value, const QString &deviceText)
{
    bool held = true;
    for (QWidget *control : controls) {
        if (!holdInt(control, value)) {
            mark(control, deviceText);
            held = false;
        }
    }
    return held;
}

bool showDouble(const QList<QWidget *> &controls, double value, const QString &deviceText)
{
    bool held = true;
    for (QWidget *control : controls) {
        auto *spin = qobject_cast<QDoubleSpinBox *>(control);
        if (!spin)
            continue;
        // Compared as shown, at the box's decimals.
        const double shown = QString::number(value, 'f', spin->decimals()).toDouble();
        if (std::isfinite(value) && shown >= spin->minimum() && shown <= spin->maximum()) {
            clear(spin);
            if (spin->value() != shown)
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
    const QString toolTip = markToolTip(deviceText);
    if (control->toolTip() != toolTip)
        control->setToolTip(toolTip);
    coverPartsToolTips(control, toolTip);
    showDeviceText(control);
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
