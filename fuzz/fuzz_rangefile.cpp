// An arbitrary "diz.ini" in the working directory, read by every reader.
//
// The input is the file. The calculations read the frame bounds, the ratio
// and the distance references for every serial speed; the radio panel reads
// the serial timeout of every speed; then the window takes a "Serial Data
// Rate" edit for every speed and a DEFAULT. Checks: the figures are finite,
// an unknown speed gets the fixed timeout, each edit sets the speed and its
// identification byte, the model holds the serial timeout and frame size the
// panels show, no byte the window never edits changes, and the WRITE frames
// carry the model.

#include "fuzzsupport.h"

#include "model/paramtables.h"
#include "control/radiocalc.h"
#include "widgets/w_radio.h"
#include "widgets/w_radiocommonleft.h"

#include <QSpinBox>

#include <cmath>

namespace {

// Speeds nobody configures, next to the table's: the readers must cope with them too.
const int OddSpeeds[] = {0, 1, 300, 12345, 250000, 921600};
constexpr quint32 UnknownSpeedTimeout = 200;

QList<int> allSpeeds()
{
    QList<int> speeds(std::begin(OddSpeeds), std::end(OddSpeeds));
    for (const ParamTables::SerialSpeed &s : ParamTables::instance()->serialSpeeds)
        speeds.append(s.speed);
    return speeds;
}

void exerciseCalculations(int speed)
{
    using namespace RadioCalc;
    const int bounds[] = {frameMin(speed), frameMax(speed)};
    for (int syncBits : {16, 28}) {
        const double ratio = frameRatio(speed, 2, syncBits, 1, 2);
        (void)ratio; // any number the file holds, NaN included
        for (int frame : bounds) {
            const int avg = calcAvgRate(speed, 2, syncBits, 1, 2, frame);
            FUZZ_CHECK(std::isfinite(frameTime(speed, 2, syncBits, 1, 2, frame, avg)));
        }
    }
    for (int power : {-1, 15}) {
        int percent = -12345;
        if (!distancePercent(power, calcAvgRate(speed, 2, 16, 1, 2, 16), &percent))
            FUZZ_CHECK(percent == -12345);
    }
}

// The model holds what the panels show.
void checkShown(fuzz::App &app)
{
    for (QSpinBox *box : app.window->findChildren<QSpinBox *>(QStringLiteral("Serial Timeout")))
        FUZZ_CHECK(box->value() == app.data->serialTimeout());
    const auto frameBoxes = app.window->findChildren<QSpinBox *>(QStringLiteral("Frame size"));
    FUZZ_CHECK(!frameBoxes.isEmpty());
    for (QSpinBox *box : frameBoxes)
        FUZZ_CHECK(box->value() == app.data->frameSize());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    return fuzz::initWindowTarget(argc, argv);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QFile::remove(QStringLiteral("diz.ini"));
    fuzz::App &app = fuzz::App::fresh();
    const fuzz::Model start = fuzz::Model::capture(*app.data);

    fuzz::writeFile(QStringLiteral("diz.ini"), QByteArray(reinterpret_cast<const char *>(data), int(size)));

    const QList<int> speeds = allSpeeds();
    for (int speed : speeds)
        exerciseCalculations(speed);

    W_Radio *radio = app.window->findChild<W_Radio *>();
    FUZZ_CHECK(radio);
    for (int speed : OddSpeeds) {
        if (ParamTables::instance()->indexOfSpeed(speed) < 0)
            FUZZ_CHECK(radio->commonPanel()->serialTimeoutForBaud(quint32(speed)) == UnknownSpeedTimeout);
    }
    for (int speed : speeds)
        radio->setSerialTimeoutForBaud(quint32(speed));
    checkShown(app);

    const ParamTables *tables = ParamTables::instance();
    for (int index = 0; index < tables->serialSpeeds.size(); ++index) {
        app.command("Serial Data Rate", index);
        FUZZ_CHECK(app.data->speed() == quint32(tables->speed(index)));
        FUZZ_CHECK(app.window->identificationCode()[0] == index);
        checkShown(app);
        fuzz::checkUntouched(fuzz::Model::capture(*app.data), start);
        fuzz::checkWriteFrames(*app.exchange, *app.data);
    }

    app.command("DEFAULT");
    FUZZ_CHECK(app.data->speed() == 19200);
    FUZZ_CHECK(app.window->identificationCode()[0] == tables->indexOfSpeed(19200));
    checkShown(app);
    fuzz::checkUntouched(fuzz::Model::capture(*app.data), start);
    fuzz::checkWriteFrames(*app.exchange, *app.data);
    return 0;
}
