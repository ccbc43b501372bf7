#include "widgets/w_rs485common.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

namespace {

constexpr int MaxDelayTxRx = 250; // x100 µs, so 25 ms

} // namespace

W_Rs485Common::W_Rs485Common()
{
    auto *parity = new QComboBox;
    parity->setObjectName(QStringLiteral("Parity"));
    parity->addItems({QStringLiteral("8-bit data, no parity"), QStringLiteral("8-bit data, even parity"),
                      QStringLiteral("8-bit data, odd parity"), QStringLiteral("9-bit data, no parity")});

    auto *stopBit = new QComboBox;
    stopBit->setObjectName(QStringLiteral("Stop bit"));
    stopBit->addItems({QStringLiteral("1"), QStringLiteral("2")});

    auto *delay = new QSpinBox;
    delay->setObjectName(QStringLiteral("Delay Tx-Rx"));
    delay->setRange(0, MaxDelayTxRx);
    delay->setSingleStep(1);
    delay->setValue(0);

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Parity:")), 0, 0);
    grid->addWidget(parity, 1, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Stop bit:")), 2, 0);
    grid->addWidget(stopBit, 3, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Delay Tx-Rx (x100 µs):")), 4, 0);
    grid->addWidget(delay, 5, 0);
}
