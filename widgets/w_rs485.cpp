/*
 * Puts the serial rate buttons above the character-format controls inside a titled "RS-485" group,
 * using nested zero-spacing grids.
 */
#include "widgets/w_rs485.h"

#include "widgets/devicemark.h"

#include "widgets/w_rs485common.h"
#include "widgets/w_serialrate.h"

#include <QGridLayout>
#include <QGroupBox>

W_Rs485::W_Rs485()
    : serialRate(new W_SerialRate)
    , common(new W_Rs485Common)
{
    common->connectControls();
    serialRate->setContentsMargins(0, 0, 0, 0);

    auto *group = new QGroupBox(tr("RS-485"));
    group->setToolTip(tr("The modem's RS-485 line: its speed, character format and turnaround delay."));
    auto *inner = new QGridLayout(group);
    inner->setSpacing(0);
    // One-pixel margins keep both parts close to the group's frame.
    inner->setContentsMargins(1, 1, 1, 1);
    inner->addWidget(serialRate, 0, 0);
    inner->addWidget(common, 1, 0);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(10, 3, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(group);
    DeviceMark::reserveRoom(this);
}
