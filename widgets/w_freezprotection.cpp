#include "widgets/w_freezprotection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>

namespace {

constexpr int MaxResetSteps = 250;   // the modem's byte counts 10 s steps
constexpr int ResetStepSeconds = 10;

} // namespace

W_FreezProtection::W_FreezProtection()
{
    auto *resetDelay = new QComboBox;
    resetDelay->setObjectName(QStringLiteral("Reset Delay"));
    resetDelay->addItem(QStringLiteral("Disable"));
    for (int n = 1; n <= MaxResetSteps; ++n)
        resetDelay->addItem(QStringLiteral("%1 sec").arg(ResetStepSeconds * n));

    auto *fullReboot = new QCheckBox(QStringLiteral("Full Reboot"));
    fullReboot->setObjectName(QStringLiteral("WDT EN"));

    auto *group = new QGroupBox(QStringLiteral("Freeze Protection"));
    auto *row = new QHBoxLayout(group);
    row->addWidget(new QLabel(QStringLiteral("Radio Module Reset Delay")));
    row->addWidget(resetDelay);
    // Two equal spacers share the free width between the two gaps.
    row->addItem(new QSpacerItem(379, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addWidget(fullReboot);
    row->addItem(new QSpacerItem(379, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    auto *grid = new QGridLayout(this);
    grid->addWidget(group);
}
