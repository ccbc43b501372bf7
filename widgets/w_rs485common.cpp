/*
 * Builds three named controls, "Parity", "Stop bit" and "Delay Tx-Rx". It stacks each caption
 * above its control in one column, then attaches tooltips from the table below.
 */
#include "widgets/w_rs485common.h"

#include "model/configrules.h"
#include "model/valuetexts.h"
#include "widgets/tooltips.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

namespace {

// The first field of each row matches the object name that the constructor gives one control; the
// text is translated in the "W_Rs485Common" context.
const ToolTipRow ToolTipTable[] = {
    {"Parity", QT_TRANSLATE_NOOP("W_Rs485Common", "Character format on the RS-485 line: data bits and parity.")},
    {"Stop bit", QT_TRANSLATE_NOOP("W_Rs485Common", "Stop bits of each character on the RS-485 line: 1 or 2.")},
    {"Delay Tx-Rx",
     QT_TRANSLATE_NOOP("W_Rs485Common",
                       "Turnaround delay between the modem's transmitting and receiving on the RS-485 line,\n"
                       "in units of 100 µs: 0 to 250 (0 to 25 ms).")},
};

} // namespace

W_Rs485Common::W_Rs485Common()
{
    auto *parity = new QComboBox;
    parity->setObjectName(QStringLiteral("Parity"));
    parity->addItems(ValueTexts::parityDescriptions());

    auto *stopBit = new QComboBox;
    stopBit->setObjectName(QStringLiteral("Stop bit"));
    stopBit->addItems({QStringLiteral("1"), QStringLiteral("2")});

    auto *delay = new QSpinBox;
    delay->setObjectName(QStringLiteral("Delay Tx-Rx"));
    delay->setRange(ConfigRules::DelayTxRxRange.lowest, ConfigRules::DelayTxRxRange.highest);
    delay->setSingleStep(1);
    delay->setValue(0);

    // Each caption above its control, in column 0.
    const struct {
        QString caption;
        QWidget *control;
        // Grid columns the control spans: 2 for the combo boxes, 1 for the delay box.
        int columns;
    } rows[] = {
        {tr("Parity:"), parity, 2},
        {tr("Stop bit:"), stopBit, 2},
        {tr("Delay Tx-Rx (x100 µs):"), delay, 1},
    };
    auto *grid = new QGridLayout(this);
    int row = 0;
    for (const auto &captioned : rows) {
        auto *label = new QLabel(captioned.caption);
        label->setBuddy(captioned.control);
        // row advances twice per entry, so captions land on even rows and controls on odd ones:
        // Parity 0 and 1, Stop bit 2 and 3, Delay 4 and 5.
        grid->addWidget(label, row++, 0);
        grid->addWidget(captioned.control, row++, 0, 1, captioned.columns);
    }

    ToolTips::apply(this, "W_Rs485Common", ToolTipTable);
    // Runs after apply, once the controls carry their tips.
    ToolTips::shareWithCaptions(this);
}
