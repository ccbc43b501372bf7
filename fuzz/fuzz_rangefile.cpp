// An arbitrary "diz.ini" in the working directory, read as the window reads it.
//
// The input is the file. The calculations, handed what it says, take the
// frame bounds, the ratio, the distance references and the serial timeout for
// every serial speed; then the window takes one command: a "Serial Data Rate"
// edit or DEFAULT.
// Checks: the figures are finite; only the table's speeds have a timeout, and
// every timeout fits the panel's box; the command sets the speed, its
// timeout and its identification byte (DEFAULT: every device setting back to
// the start-up one but that timeout); the model holds the serial timeout and
// frame size the panels show and every other control shows the model or is
// marked; no byte outside the fields the edits write changes; the WRITE
// frames carry the model; a refresh changes nothing; and the window's
// actions follow what the file says, as read here.

#include "fuzzsupport.h"

#include "model/paramtables.h"
#include "model/radiocalc.h"
#include "model/rangefile.h"
#include "widgets/w_radio.h"
#include "widgets/w_radiocommonleft.h"

#include <QDir>
#include <QFile>
#include <QSlider>
#include <QSpinBox>

#include <cmath>

namespace {

// Speeds nobody configures, next to the table's: the readers must cope with them too.
const int OddSpeeds[] = {0, 1, 300, 12345, 250000, 921600};

QList<int> allSpeeds()
{
    QList<int> speeds(std::begin(OddSpeeds), std::end(OddSpeeds));
    for (const ParamTables::SerialSpeed &s : ParamTables::instance()->serialSpeeds)
        speeds.append(s.speed);
    return speeds;
}

void exerciseCalculations(const RangeSettings &range, int speed)
{
    using namespace RadioCalc;
    const int bounds[] = {frameMin(range, speed), frameMax(range, speed)};
    for (int syncBits : {16, 28}) {
        const double ratio = frameRatio(range, speed, 2, syncBits, 1, 2);
        (void)ratio; // any number the file holds, NaN included
        for (int frame : bounds) {
            const int avg = calcAvgRate(range, speed, 2, syncBits, 1, 2, frame);
            FUZZ_CHECK(std::isfinite(frameTime(speed, 2, syncBits, 1, 2, frame, avg)));
        }
    }
    for (int power : {-1, 15}) {
        int percent = -12345;
        if (!distancePercent(range, power, calcAvgRate(range, speed, 2, 16, 1, 2, 16), &percent))
            FUZZ_CHECK(percent == -12345);
    }
}

// The model holds what the panels show: the timeout comes from the file or
// the table within the panel's box, so the box always shows it. The frame
// size a speed edit chooses lies in the speed's range, which the file may put
// beyond the frame-size box (0-127), and DEFAULT's may lie outside the
// speed's range and so off the slider; one of the two shows it.
void checkShown(fuzz::App &app)
{
    const auto timeoutBoxes = fuzz::named<QSpinBox>(app, QStringLiteral("Serial Timeout"));
    FUZZ_CHECK(!timeoutBoxes.isEmpty());
    for (QSpinBox *box : timeoutBoxes)
        FUZZ_CHECK(box->value() == app.model->serialTimeout());
    const auto frameBoxes = fuzz::named<QSpinBox>(app, QStringLiteral("Frame size"));
    const auto frameSliders = fuzz::named<QSlider>(app, QStringLiteral("Radio Delay"));
    FUZZ_CHECK(frameBoxes.size() == 1 && frameSliders.size() == 1);
    FUZZ_CHECK(frameBoxes.first()->value() == app.model->frameSize()
               || frameSliders.first()->value() == app.model->frameSize());
    fuzz::checkShowsModel(app, true);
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

// Each input's file gets a modification time of its own: two inputs of one
// size written within the file system's clock tick would otherwise look like
// one unchanged file, and the second would be checked against the first's values.
void writeRangeFile(const QString &name, const QByteArray &bytes)
{
    static qint64 inputs = 0;
    fuzz::writeFile(name, bytes);
    QFile file(name);
    FUZZ_CHECK(file.open(QIODevice::ReadWrite));
    FUZZ_CHECK(file.setFileTime(QDateTime::fromSecsSinceEpoch(1000000000 + ++inputs, Qt::UTC),
                                QFileDevice::FileModificationTime));
}

// What a reader of its own makes of the window's range file. It reads a copy:
// QSettings keeps one parse of a file for the whole process and tells a
// file's format errors only to the reader that parsed it, so a second reader
// of the window's file would miss them.
RangeSettings readingOfItsOwn(const QByteArray &bytes)
{
    const QString window = QLatin1String(RangeFile::FileName);
    const QString copy = QStringLiteral("own/") + window;
    QDir().mkpath(QStringLiteral("own"));
    writeRangeFile(copy, bytes);
    RangeSettings range = RangeFile(copy).settings();
    if (!range.source.isEmpty())
        range.source = window;
    range.problems.replaceInStrings(copy, window);
    return range;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    return fuzz::initWindowTarget(argc, argv);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Without a range file every input starts from the built-in ranges.
    QFile::remove(QLatin1String(RangeFile::FileName));
    fuzz::App &app = fuzz::App::fresh(true);
    const QByteArray start = app.model->image();

    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    writeRangeFile(QLatin1String(RangeFile::FileName), bytes);
    const RangeSettings range = readingOfItsOwn(bytes);

    const QList<int> speeds = allSpeeds();
    for (int speed : speeds)
        exerciseCalculations(range, speed);

    // A timeout for every speed of the table, one the panel's box can show,
    // and none for any other speed (the panel then uses its fixed one).
    for (int speed : speeds) {
        const std::optional<int> timeout = range.serialTimeout(speed);
        FUZZ_CHECK(timeout.has_value() == (ParamTables::instance()->indexOfSpeed(speed) >= 0));
        FUZZ_CHECK(!timeout || (*timeout >= 0 && *timeout <= RangeSettings::SerialTimeoutHighest));
    }

    // One command per input, chosen by the file's size so that mutations
    // reach each of them while an input stays quick: a serial speed edit for
    // one of the table's speeds, or DEFAULT.
    const ParamTables *tables = ParamTables::instance();
    const int index = int(size % size_t(tables->serialSpeeds.size() + 1));
    if (index < tables->serialSpeeds.size()) {
        app.command("Serial Data Rate", index);
        FUZZ_CHECK(app.model->speed() == quint32(tables->speed(index)));
        FUZZ_CHECK(app.window->identificationCode()[0] == index);
    } else {
        app.command("DEFAULT");
        FUZZ_CHECK(app.model->speed() == ConfigModel::DefaultSpeed);
        FUZZ_CHECK(app.window->identificationCode()[0] == tables->indexOfSpeed(int(ConfigModel::DefaultSpeed)));
        // Every device setting is the start-up one, but the timeout the file gives the default speed.
        QByteArray defaults = ConfigModel::startupImage().left(ConfigModel::SettingsSize);
        defaults[ConfigModel::SerialTimeoutOffset] = char(app.model->serialTimeout() & 0xFF);
        defaults[ConfigModel::SerialTimeoutOffset + 1] = char(app.model->serialTimeout() >> 8);
        FUZZ_CHECK(app.model->settingsBlock() == defaults);
    }
    // The command followed the file as it is; the speed gets its timeout, or the table's.
    FUZZ_CHECK(app.window->rangeSettings() == range);
    FUZZ_CHECK(app.model->serialTimeout() == range.serialTimeout(int(app.model->speed())).value_or(-1));
    checkShown(app);
    checkEditsKept(app.model->image(), start);
    fuzz::checkWriteFrames(*app.exchange, app.model->image());
    app.refreshUnchanged();
    // The file is as it was, and so is what the window's last action took.
    FUZZ_CHECK(app.window->rangeSettings() == range);
    return 0;
}
