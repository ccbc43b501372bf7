/*
 * Turns the simulator's command line into SimOptions. QCommandLineParser recognises the options
 * listed in OptionSet, then a fixed series of steps each copies one group of values and checks it,
 * and parse() stops at the first step that reports a problem. The help text is written by hand,
 * with the three default identification texts filled in. parse() returns Help, Run, or Error with
 * the message kept in `error`.
 */
#include "tools/modemsim/simoptions.h"

#include "tools/modemsim/modemsim.h"

#include <QCommandLineParser>

namespace {

// helpText() fills the %1, %2 and %3 placeholders with the default firmware, hardware and
// RF-version texts.
const char Usage[] = R"(Usage: diz-modem-sim [options]

Stands in for the Diz radio modem on a pseudo-terminal. The first line on
standard output is the device to open (9600 baud, 8N1); the simulator then
answers every request of the configurator until SIGINT or SIGTERM.

Configuration
  --config FILE         start from a 148-byte settings file (*.diz) instead of
                        the built-in modem: RS-485 19200 bit/s 8N1, frame size
                        16, channel 868.875 MHz, 14 dBm
  --state FILE          write the current 148-byte image to FILE at start and
                        after every accepted block write
  --firmware TEXT       firmware version reported (default "%1")
  --hardware TEXT       hardware model reported (default "%2")
  --rf-version TEXT     radio module and its firmware, "MODULE/FW"
                        (default "%3")
  --remotes LIST        remote addresses (0-255) that answer test polls,
                        comma-separated; ADDR:RATIO loses that fraction of the
                        polls to ADDR, e.g. --remotes 3,7:0.5,12

Line
  --link PATH           also make a symbolic link to the device at PATH
  --no-pace             send replies at once instead of 10 bits per byte at
                        9600 bit/s
  --latency MS          wait MS milliseconds before each reply

Faults (all off by default)
  --silent              answer nothing: requests are logged but neither
                        acted on nor replied to, like a dead modem
  --drop-every N        ignore every Nth request
  --garble RATE         corrupt that fraction (0-1) of the reply bytes
  --chunks MODE         "random": write each reply in random pieces;
                        "whole" (default): in one piece
  --noise               send stray bytes while the line is idle
  --hangup-after N      take N requests (answered or dropped as usual), then
                        close the line like a pulled cable (the --link goes
                        too); the simulator keeps running until it is stopped
  --replug-after MS     MS milliseconds after each hang-up, plug in again: a
                        new line (a new device; --link follows it) to the
                        same modem, configuration kept; with --hangup-after
                        the count starts again, so the cable is pulled every
                        N requests
  --ignore-block LIST   acknowledge these block writes but do not store them,
                        like a modem that loses a write; LIST counts the block
                        writes of the run from 1, comma-separated (e.g. 3,9)
  --seed N              seed of the random faults and losses, for repeatable
                        runs (default: a fresh seed, written to the log)

Other
  --log FILE            write every request (>>) and reply (<<) in hex with
                        a timestamp, and every fault (--) to FILE
  -h, --help            show this text
)";

} // namespace

QString SimOptionsParser::helpText()
{
    // With several string arguments, arg() replaces %1 to %3 in a single pass, so a percent sign
    // inside a default text is left as it is.
    return QString::fromLatin1(Usage).arg(QLatin1String(ModemSim::DefaultFirmware),
                                          QLatin1String(ModemSim::DefaultHardware),
                                          QLatin1String(ModemSim::DefaultRfVersion));
}

namespace {

// The options, with their value names and defaults.
struct OptionSet {
    // Descriptions are left empty because helpText() supplies the text; only names, value names
    // and defaults matter here.
    const QCommandLineOption help{{"h", "help"}, "help"};
    const QCommandLineOption link{"link", "", "PATH"};
    const QCommandLineOption config{"config", "", "FILE"};
    const QCommandLineOption state{"state", "", "FILE"};
    const QCommandLineOption log{"log", "", "FILE"};
    // With a default, p.value() returns the built-in text when the option is absent.
    const QCommandLineOption firmware{"firmware", "", "TEXT", ModemSim::DefaultFirmware};
    const QCommandLineOption hardware{"hardware", "", "TEXT", ModemSim::DefaultHardware};
    const QCommandLineOption rfVersion{"rf-version", "", "TEXT", ModemSim::DefaultRfVersion};
    const QCommandLineOption remotes{"remotes", "", "LIST"};
    const QCommandLineOption noPace{"no-pace", ""};
    // The default "0" lets wholeNumber() succeed when --latency is not given; --drop-every and
    // --hangup-after work the same way.
    const QCommandLineOption latency{"latency", "", "MS", "0"};
    const QCommandLineOption dropEvery{"drop-every", "", "N", "0"};
    const QCommandLineOption garble{"garble", "", "RATE", "0"};
    const QCommandLineOption chunks{"chunks", "", "MODE", "whole"};
    const QCommandLineOption noise{"noise", ""};
    const QCommandLineOption silent{"silent", ""};
    const QCommandLineOption hangupAfter{"hangup-after", "", "N", "0"};
    // No default: takeCounts() uses isSet() to tell an absent --replug-after from a given 0.
    const QCommandLineOption replugAfter{"replug-after", "", "MS"};
    const QCommandLineOption ignoreBlock{"ignore-block", "", "LIST"};
    // No default: takeSeed() leaves the seed alone unless the option is set.
    const QCommandLineOption seed{"seed", "", "N"};

    QList<QCommandLineOption> all() const
    {
        // An option must be listed here to be recognised; one left out makes parse() fail with an
        // unknown-option message.
        return {help, link, config, state, log, firmware, hardware, rfVersion, remotes, noPace,
                latency, dropEvery, garble, chunks, noise, silent, hangupAfter, replugAfter, ignoreBlock,
                seed};
    }
};

// Each step takes a group of options into SimOptions and says what is wrong
// with them; an empty text means nothing is.
using Step = QString (*)(const QCommandLineParser &, const OptionSet &, SimOptions *);

bool wholeNumber(const QCommandLineParser &p, const QCommandLineOption &option, int *out)
{
    bool ok = false;
    *out = p.value(option).toInt(&ok);
    // Rejects text that is not an integer, including an empty value, and negatives: "-5" and "abc"
    // both fail.
    return ok && *out >= 0;
}

bool fraction(const QString &text, double *out)
{
    bool ok = false;
    *out = text.toDouble(&ok);
    // Both ends count: 0 and 1 pass, 1.5 fails.
    return ok && *out >= 0 && *out <= 1;
}

QString takeFilesAndTexts(const QCommandLineParser &p, const OptionSet &s, SimOptions *o)
{
    // Options without a default give empty strings when absent.
    o->link = p.value(s.link);
    o->configFile = p.value(s.config);
    o->stateFile = p.value(s.state);
    o->logFile = p.value(s.log);
    o->firmware = p.value(s.firmware).toUtf8();
    o->hardware = p.value(s.hardware).toUtf8();
    o->rfVersion = p.value(s.rfVersion).toUtf8();
    // The configurator reads these texts up to ',' and CR; either inside
    // would make the reply mean something else.
    if (o->firmware.contains(',') || o->firmware.contains('\r'))
        return QStringLiteral("--firmware must not contain ',' or CR");
    // A comma is allowed in the hardware and RF-version texts; only CR is refused.
    if (o->hardware.contains('\r') || o->rfVersion.contains('\r'))
        return QStringLiteral("--hardware and --rf-version must not contain CR");
    return QString();
}

QString takeCounts(const QCommandLineParser &p, const OptionSet &s, SimOptions *o)
{
    if (!wholeNumber(p, s.latency, &o->latencyMs))
        return QStringLiteral("--latency needs a number of milliseconds");
    // The default 0 passes; 1 is refused, along with negatives and non-numbers.
    if (!wholeNumber(p, s.dropEvery, &o->dropEvery) || o->dropEvery == 1)
        return QStringLiteral("--drop-every needs a whole number of 2 or more");
    if (!wholeNumber(p, s.hangupAfter, &o->hangupAfter))
        return QStringLiteral("--hangup-after needs a whole number");
    // -1 stands for "not given", so 0 remains a valid delay.
    o->replugAfterMs = -1;
    if (p.isSet(s.replugAfter) && !wholeNumber(p, s.replugAfter, &o->replugAfterMs))
        return QStringLiteral("--replug-after needs a number of milliseconds");
    return QString();
}

QString takeIgnoredBlockWrites(const QCommandLineParser &p, const OptionSet &s, SimOptions *o)
{
    o->ignoredBlockWrites.clear();
    // Empty entries are skipped and each entry is trimmed: "3,,9" gives 3 and 9, while a blank
    // entry such as " " trims to nothing and is refused, as are "0" and "x".
    for (const QString &entry : p.value(s.ignoreBlock).split(',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = entry.trimmed().toInt(&ok);
        if (!ok || n < 1)
            return QStringLiteral("--ignore-block: bad entry \"%1\"").arg(entry);
        o->ignoredBlockWrites.insert(n);
    }
    return QString();
}

QString takeLineFaults(const QCommandLineParser &p, const OptionSet &s, SimOptions *o)
{
    if (!fraction(p.value(s.garble), &o->garbleRate))
        return QStringLiteral("--garble needs a fraction from 0 to 1");
    const QString chunkMode = p.value(s.chunks);
    // The comparison is exact and case-sensitive, so "Random" is refused.
    if (chunkMode != QLatin1String("random") && chunkMode != QLatin1String("whole"))
        return QStringLiteral("--chunks takes \"random\" or \"whole\"");
    o->randomChunks = chunkMode == QLatin1String("random");
    // These flags take no value; their presence alone switches them.
    o->pace = !p.isSet(s.noPace);
    o->noise = p.isSet(s.noise);
    o->silent = p.isSet(s.silent);
    return QString();
}

QString takeSeed(const QCommandLineParser &p, const OptionSet &s, SimOptions *o)
{
    if (!p.isSet(s.seed))
        return QString();
    bool ok = false;
    // toUInt() accepts 0 to 4294967295; anything else, including a negative, fails.
    o->seed = p.value(s.seed).toUInt(&ok);
    if (!ok)
        return QStringLiteral("--seed needs a whole number");
    // Set only after a valid value.
    o->seedGiven = true;
    return QString();
}

QString takeRemotes(const QCommandLineParser &p, const OptionSet &s, SimOptions *o)
{
    o->remotes.clear();
    const QStringList entries = p.value(s.remotes).split(',', Qt::SkipEmptyParts);
    for (const QString &entry : entries) {
        // Trace of "3,7:0.5,12": 3 and 12 get loss 0 and 7 gets 0.5; "7:0.5:1" has three parts and
        // is refused, as is "300".
        const QStringList parts = entry.trimmed().split(':');
        bool ok = false;
        const int address = parts.value(0).toInt(&ok);
        // The loss stays 0 when no ratio follows the address.
        double loss = 0;
        if (!ok || address < 0 || address > 255 || parts.size() > 2
            || (parts.size() == 2 && !fraction(parts.at(1), &loss)))
            return QStringLiteral("--remotes: bad entry \"%1\"").arg(entry);
        o->remotes.insert(address, loss);
    }
    return QString();
}

// In this order, so that of several wrong options the same one is named.
const Step Steps[] = {takeFilesAndTexts, takeCounts, takeIgnoredBlockWrites, takeLineFaults, takeSeed, takeRemotes};

} // namespace

SimOptionsParser::Result SimOptionsParser::parse(const QStringList &arguments, SimOptions *o)
{
    const OptionSet options;
    QCommandLineParser p;
    p.addOptions(options.all());

    // Keeps the message in `error` and returns Error, so every failure path ends the same way.
    auto failed = [this](const QString &message) {
        error = message;
        return Result::Error;
    };
    // Unknown options and missing values fail here with the parser's own message.
    if (!p.parse(arguments))
        return failed(p.errorText());
    // Help wins over every check after it: --help with a bad --latency still prints help.
    if (p.isSet(options.help))
        return Result::Help;
    // Any bare argument is an error; only the first one is named.
    if (!p.positionalArguments().isEmpty())
        return failed(QStringLiteral("unexpected argument: %1").arg(p.positionalArguments().first()));
    // Steps write into o as they go, so after an Error, o may hold values from the steps before
    // the one that failed.
    for (Step step : Steps) {
        const QString problem = step(p, options, o);
        if (!problem.isEmpty())
            return failed(problem);
    }
    return Result::Run;
}
