/*
 * Builds the quality row: a group box named "Quality" holding a caption, a " min" label, one
 * text-less W_Rb per entry of ValueTexts::QualitySyncBits, a "max" label and a disabled spin box
 * named "Synchro Bits". Each button stands for its sync-bit count, and because the grid makes the
 * group box its parent, a walked click reports as ("Quality", that count). The constructor builds
 * and places every widget first, then explain() attaches tool tips, which relies on the widgets
 * already having their names and parents.
 */
#include "widgets/w_quality.h"

#include "model/configrules.h"
#include "model/valuetexts.h"
#include "widgets/tooltips.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QStyle>

namespace {
// Columns 0 and 1 hold the "Quality: " caption and " min"; the buttons start here, and "max", the
// "Synchro Bits: " caption and the spin box take the columns after the last button.
constexpr int FirstButtonColumn = 2;

// Keyed by object name, so "Quality" names the group box and "Synchro Bits" the spin box; the
// context string matches the one passed to ToolTips::apply in explain().
const ToolTipRow ToolTipTable[] = {
    {"Quality",
     QT_TRANSLATE_NOOP("W_Quality",
                       "Quality: the length of the synchronisation word sent before each radio frame,\n"
                       "from min (16 bits) to max (28 bits) in steps of 2 bits.\n"
                       "A longer word rejects more noise but needs a faster radio: it changes the average radio rate,\n"
                       "the deviation, the signal band, the frame time and Distance %.")},
    {"Synchro Bits",
     QT_TRANSLATE_NOOP("W_Quality", "Synchronisation word length in bits, 16 to 28, as Quality sets it.")},
};
} // namespace

W_Quality::W_Quality(QWidget *parent)
    : W_QWidget(parent)
    , qualityGroup(new QGroupBox)
    , synchroBits(new QSpinBox)
{
    qualityGroup->setObjectName(QStringLiteral("Quality"));
    qualityGroup->setStyleSheet(QStringLiteral("QGroupBox { margin-top: 0px; padding-top: 8px; }"));

    synchroBits->setObjectName(QStringLiteral("Synchro Bits"));
    synchroBits->setRange(ConfigRules::QualitySyncRange.lowest, ConfigRules::QualitySyncRange.highest);
    // Starting value until something sets "Synchro Bits" by name; it must lie inside
    // QualitySyncRange or setValue clamps it.
    synchroBits->setValue(22);
    // Disabled so the user cannot edit it; a set by name still reaches it.
    synchroBits->setEnabled(false);

    setStyleSheet(QStringLiteral(
        "QGroupBox { margin-top: 0px; padding-top: 0px; padding-bottom: 0spx;  margin-bottom: 0px;}"));

    auto *outer = new QGridLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(qualityGroup, 0, 0);

    // The grid hands the buttons to the group box, which makes a click report "Quality".
    auto *grid = new QGridLayout(qualityGroup);
    grid->setSpacing(0);
    grid->setContentsMargins(5, 0, 5, 0);
    grid->addWidget(new QLabel(tr("Quality: ")), 0, 0);
    grid->addWidget(new QLabel(tr(" min")), 0, 1);
    QList<W_Rb *> buttons;
    int column = FirstButtonColumn;
    // For example, with seven values the buttons take columns 2 to 8, "max" column 9, the caption
    // column 10 and the spin box column 11.
    for (qint8 value : ValueTexts::QualitySyncBits) {
        // Empty text means the button shows nothing; its value appears only in its tool tip.
        buttons << new W_Rb(this, value, QString());
        grid->addWidget(buttons.last(), 0, column++);
    }
    grid->addWidget(new QLabel(tr("max")), 0, column++);
    // "max" would otherwise run straight into "Synchro Bits: " ("maxSynchro Bits:").
    auto *synchroCaption = new QLabel(tr("Synchro Bits: "));
    // The grid's spacing is 0, so this left margin, the style's horizontal layout spacing, is the
    // only gap between "max" and the caption.
    synchroCaption->setContentsMargins(style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing), 0, 0, 0);
    synchroCaption->setBuddy(synchroBits);
    grid->addWidget(synchroCaption, 0, column++);
    grid->addWidget(synchroBits, 0, column);
    grid->addWidget(new QWidget, 1, 0, 1, 10);

    explain(buttons);
}

void W_Quality::explain(const QList<W_Rb *> &buttons)
{
    ToolTips::apply(this, "W_Quality", ToolTipTable);
    // Read back after ToolTips::apply, so the labels and buttons below copy whatever tip the group
    // box received.
    const QString groupTip = qualityGroup->toolTip();
    for (QLabel *caption : qualityGroup->findChildren<QLabel *>())
        caption->setToolTip(groupTip);
    for (W_Rb *button : buttons)
        button->setToolTip(tr("%1-bit synchronisation word.").arg(int(button->value())) + QLatin1Char('\n') + groupTip);
    ToolTips::shareWithCaptions(this);
}
