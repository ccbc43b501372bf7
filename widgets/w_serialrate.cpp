#include "widgets/w_serialrate.h"

#include "model/paramtables.h"

#include <QGridLayout>
#include <QGroupBox>

W_SerialRate::W_SerialRate()
{
    auto *group = new QGroupBox(QStringLiteral("Serial Data Rate"));
    auto *column = new QGridLayout(group);
    column->setSpacing(0);

    // Buttons are children of the group box: that is what makes them report
    // as one parameter and exclude each other.
    const QStringList labels = ParamTables::instance()->serialSpeedLabels();
    for (int i = 0; i < labels.size(); ++i) {
        auto *button = new W_Rb(group, qint8(i), labels.at(i));
        buttons << button;
        column->addWidget(button, i, 0);
    }

    auto *grid = new QGridLayout(this);
    grid->setSpacing(0);
    grid->addWidget(group);
}
