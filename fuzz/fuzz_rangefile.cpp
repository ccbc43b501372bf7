// An arbitrary "diz.ini" in the working directory, read by every reader.
//
// The input is the file. The calculations read the frame bounds, the ratio
// and the distance references for every serial speed; the radio panel reads
// the serial timeout of every speed; then the window takes a "Serial Data
// Rate" edit for every speed and a DEFAULT. Checks: the figures are finite,
// an unknown speed gets the fixed timeout, each edit sets the speed and its
// identification byte, the model holds the serial timeout and frame size the
// panels show and every other control shows the model or is marked, no byte
// outside the fields the edits write changes, DEFAULT brings every device
// setting back to the start-up one but the timeout the file gives 19200
// bit/s, the WRITE frames carry the model, and a refresh changes nothing.

#include "fuzzsupport.h"

#include "model/paramtables.h"
#include "model/radiocalc.h"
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

// The model holds what the panels show: the timeout and frame size come from
// the panels' own boxes, so those can always show them.
void checkShown(fuzz::App &app)
{
    const auto timeoutBoxes = app.window->findChildren<QSpinBox *>(QStringLiteral("Serial Timeout"));
    FUZZ_CHECK(!timeoutBoxes.isEmpty());
    for (QSpinBox *box : timeoutBoxes)
        FUZZ_CHECK(box->value() == app.model->serialTimeout());
    const auto frameBoxes = app.window->findChildren<QSpinBox *>(QStringLiteral("Frame size"));
    FUZZ_CHECK(!frameBoxes.isEmpty());
    for (QSpinBox *box : frameBoxes)
        FUZZ_CHECK(box->value() == app.model->frameSize());
    fuzz::checkShowsModel(app);
}

// Image bytes that no edit writes, [from, to): the device settings' unnamed
// bytes, the radio setup outside the modulation, rate, filter, preamble,
// sync and power fields, the frequency block outside the frequency, and the
// transmit and receive blocks.
struct Span
{
    int from, to;
};
constexpr Span NotEdited[] = {
    {ConfigModel::SettingsOffset + 4, ConfigModel::SettingsOffset + 8},
    {ConfigModel::SettingsOffset + 9, ConfigModel::SettingsOffset + 10},
    {ConfigModel::SettingsOffset + 18, ConfigModel::SettingsOffset + 19},
    {ConfigModel::SettingsOffset + 20, ConfigModel::SettingsOffset + 24},
    {ConfigModel::RadioSetupOffset, ConfigModel::RadioSetupOffset + RadioSetupField::Modulation},
    {ConfigModel::RadioSetupOffset + RadioSetupField::FormatConf + 1,
     ConfigModel::RadioSetupOffset + RadioSetupField::TxPower},
    {ConfigModel::RadioSetupOffset + RadioSetupField::TxPower + 2, ConfigModel::FsOffset},
    {ConfigModel::FsOffset, ConfigModel::FsOffset + FsField::Frequency},
    {ConfigModel::FsOffset + FsField::FractFreq + 2, ConfigModel::ImageSize},
};

// The edits keep every byte they do not write, and the bits of the fields
// they write that lie outside the edited value.
void checkEditsKept(const QByteArray &now, const QByteArray &start)
{
    FUZZ_CHECK(now.size() == ConfigModel::ImageSize);
    for (const Span &s : NotEdited)
        FUZZ_CHECK(now.mid(s.from, s.to - s.from) == start.mid(s.from, s.to - s.from));
    const auto bits = [](const QByteArray &image, int offset, quint8 mask) {
        return quint8(image.at(ConfigModel::RadioSetupOffset + offset)) & mask;
    };
    // Preamble and sync-word lengths are six-bit fields; the rate word leaves the symbol-rate word's top bits.
    FUZZ_CHECK(bits(now, RadioSetupField::PreamConf, 0xC0) == bits(start, RadioSetupField::PreamConf, 0xC0));
    FUZZ_CHECK(bits(now, RadioSetupField::FormatConf, 0xC0) == bits(start, RadioSetupField::FormatConf, 0xC0));
    FUZZ_CHECK(bits(now, RadioSetupField::SymbolRate, 0xF0) == bits(start, RadioSetupField::SymbolRate, 0xF0));
    FUZZ_CHECK(bits(now, RadioSetupField::SymbolRate + 3, 0xE0) == bits(start, RadioSetupField::SymbolRate + 3, 0xE0));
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
    const QByteArray start = app.model->image();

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
        FUZZ_CHECK(app.model->speed() == quint32(tables->speed(index)));
        FUZZ_CHECK(app.window->identificationCode()[0] == index);
        checkShown(app);
        checkEditsKept(app.model->image(), start);
        fuzz::checkWriteFrames(*app.exchange, app.model->image());
    }

    app.command("DEFAULT");
    FUZZ_CHECK(app.model->speed() == 19200);
    FUZZ_CHECK(app.window->identificationCode()[0] == tables->indexOfSpeed(19200));
    checkShown(app);
    checkEditsKept(app.model->image(), start);
    QByteArray defaults = ConfigModel::startupImage().left(ConfigModel::SettingsSize);
    defaults[ConfigModel::SerialTimeoutOffset] = char(app.model->serialTimeout() & 0xFF);
    defaults[ConfigModel::SerialTimeoutOffset + 1] = char(app.model->serialTimeout() >> 8);
    FUZZ_CHECK(app.model->settingsBlock() == defaults);
    fuzz::checkWriteFrames(*app.exchange, app.model->image());
    app.refreshUnchanged();
    return 0;
}
