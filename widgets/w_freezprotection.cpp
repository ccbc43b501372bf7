/*
 * Builds the freeze-protection panel: a reset-delay combo box, where index 0 reads "Disable" and
 * index n reads n × 10 s up to ConfigRules::ResetDelayStepsRange.highest, beside a "Full Reboot"
 * check box, both in one group box. The controls carry the object names "Reset Delay" and "WDT
 * EN", which are also the keys of the tooltip table. Tooltips are applied only after the layout
 * has made both controls children of the panel.
 */
#include "widgets/w_freezprotection.h"

#include "model/configrules.h"
#include "widgets/devicemark.h"
#include "widgets/tooltips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>

namespace {

// Seconds per delay step: the item at index n reads n × 10 s, so index 3 shows "30 sec".
constexpr int ResetStepSeconds = 10;

const ToolTipRow ToolTipTable[] = {
    {"Reset Delay",
     QT_TRANSLATE_NOOP("W_FreezProtection",
                       "Resets a hung radio module after this delay: 10 to 2500 s in steps of 10 s.\n"
                       "Disable switches the reset off.")},
    {"WDT EN",
     QT_TRANSLATE_NOOP("W_FreezProtection", "Lets the modem's watchdog reboot the whole modem when it hangs.")},
};

} // namespace

W_FreezProtection::W_FreezProtection()
{
    auto *resetDelay = new QComboBox;
    resetDelay->setObjectName(QStringLiteral("Reset Delay"));
    // All at once: item by item, the box's model reports each insertion on its own.
    QStringList delays{tr("Disable")};
    // One slot for "Disable" plus one per step: with highest = h the box holds h + 1 items,
    // indices 0 to h.
    delays.reserve(ConfigRules::ResetDelayStepsRange.highest + 1);
    // Starts at 1 because index 0 is already taken by "Disable".
    for (int n = 1; n <= ConfigRules::ResetDelayStepsRange.highest; ++n)
        delays << tr("%1 sec").arg(ResetStepSeconds * n);
    resetDelay->addItems(delays);

    auto *fullReboot = new QCheckBox(tr("Full Reboot"));
    fullReboot->setObjectName(QStringLiteral("WDT EN"));

    auto *group = new QGroupBox(tr("Freeze Protection"));
    group->setToolTip(tr("Protection against a hung radio module."));
    auto *caption = new QLabel(tr("Radio Module Reset Delay"));
    caption->setBuddy(resetDelay);
    auto *row = new QHBoxLayout(group);
    row->addWidget(caption);
    row->addWidget(resetDelay);
    // Two equal spacers share the free width between the two gaps.
    row->addItem(new QSpacerItem(379, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addWidget(fullReboot);
    row->addItem(new QSpacerItem(379, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    auto *grid = new QGridLayout(this);
    grid->addWidget(group);

    ToolTips::apply(this, "W_FreezProtection", ToolTipTable);
    ToolTips::shareWithCaptions(this);
    DeviceMark::reserveRoom(this);
}
