#include "widgets/w_power.h"

#include "model/paramtables.h"

#include <QDial>
#include <QGridLayout>
#include <QLabel>

W_Power::W_Power(QWidget *parent)
    : QWidget(parent)
    , dial(new QDial(this))
    , tables(ParamTables::instance())
{
    dial->setNotchTarget(5.0);
    dial->setNotchesVisible(true);
    dial->setMaximumWidth(75);
    dial->setRange(0, quint8(tables->powerLabels().size()) - 1);

    auto *grid = new QGridLayout(this);
    grid->setSpacing(1);
    grid->setContentsMargins(1, 1, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Power:")), 0, 0, 1, 3, Qt::AlignCenter);
    grid->addWidget(new QLabel(QStringLiteral("Min")), 1, 0, Qt::AlignRight | Qt::AlignBottom);
    grid->addWidget(dial, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Max")), 1, 2, Qt::AlignLeft | Qt::AlignBottom);

    connect(dial, &QDial::valueChanged, this, &W_Power::sgSetPower);
}

void W_Power::setPower(int index)
{
    dial->setValue(quint8(index));
}

int W_Power::power() const
{
    return dial->value();
}
