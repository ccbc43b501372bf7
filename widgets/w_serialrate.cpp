#include "widgets/w_serialrate.h"

#include "model/paramtables.h"

#include <QGridLayout>
#include <QGroupBox>

namespace {
// The parameter's name, under which the choice is reported and set.
const char *const ParameterName = "Serial Data Rate";
} // namespace

W_SerialRate::W_SerialRate()
{
    // Named explicitly, so that a translated title cannot change what the
    // choice is reported and set under.
    auto *group = new QGroupBox(tr("Serial Data Rate"));
    group->setObjectName(QLatin1String(ParameterName));
    auto *column = new QGridLayout(group);
    column->setSpacing(0);

    const QString changes =
        tr("Changes the serial timeout, the frame-size range of the Delay slider,\n"
           "the average radio rate and the frame time, and with them the deviation,\n"
           "the RX filter, the channel plan and Distance %.");
    group->setToolTip(tr("Speed of the RS-485 line, 1200 to 115200 bit/s.") + QLatin1Char('\n') + changes);

    // Buttons are children of the group box: that is what makes them report
    // as one parameter and exclude each other.
    const ParamTables *tables = ParamTables::instance();
    for (int i = 0; i < tables->serialSpeeds.size(); ++i) {
        const int speed = tables->speed(i);
        auto *button = new W_Rb(group, qint8(i), tr("%1 bps").arg(speed));
        button->setToolTip(tr("The RS-485 line at %1 bit/s.").arg(speed) + QLatin1Char('\n') + changes);
        buttons << button;
        column->addWidget(button, i, 0);
    }

    auto *grid = new QGridLayout(this);
    grid->setSpacing(0);
    grid->addWidget(group);
}
