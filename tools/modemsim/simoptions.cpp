#include "tools/modemsim/simoptions.h"

#include "tools/modemsim/modemsim.h"

#include <QCommandLineParser>

namespace {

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
    return QString::fromLatin1(Usage).arg(QLatin1String(ModemSim::DefaultFirmware),
                                          QLatin1String(ModemSim::DefaultHardware),
                                          QLatin1String(ModemSim::DefaultRfVersion));
}

SimOptionsParser::Result SimOptionsParser::parse(const QStringList &arguments, SimOptions *o)
{
    QCommandLineParser p;
    const QCommandLineOption help({"h", "help"}, "help");
    const QCommandLineOption link("link", "", "PATH");
    const QCommandLineOption config("config", "", "FILE");
    const QCommandLineOption state("state", "", "FILE");
    const QCommandLineOption log("log", "", "FILE");
    const QCommandLineOption firmware("firmware", "", "TEXT", ModemSim::DefaultFirmware);
    const QCommandLineOption hardware("hardware", "", "TEXT", ModemSim::DefaultHardware);
    const QCommandLineOption rfVersion("rf-version", "", "TEXT", ModemSim::DefaultRfVersion);
    const QCommandLineOption remotes("remotes", "", "LIST");
    const QCommandLineOption noPace("no-pace", "");
    const QCommandLineOption latency("latency", "", "MS", "0");
    const QCommandLineOption dropEvery("drop-every", "", "N", "0");
    const QCommandLineOption garble("garble", "", "RATE", "0");
    const QCommandLineOption chunks("chunks", "", "MODE", "whole");
    const QCommandLineOption noise("noise", "");
    const QCommandLineOption silent("silent", "");
    const QCommandLineOption hangupAfter("hangup-after", "", "N", "0");
    const QCommandLineOption replugAfter("replug-after", "", "MS");
    const QCommandLineOption ignoreBlock("ignore-block", "", "LIST");
    const QCommandLineOption seed("seed", "", "N");
    p.addOptions({help, link, config, state, log, firmware, hardware, rfVersion, remotes, noPace,
                  latency, dropEvery, garble, chunks, noise, silent, hangupAfter, replugAfter, ignoreBlock,
                  seed});

    auto failed = [this](const QString &message) {
        error = message;
        return Result::Error;
    };
    if (!p.parse(arguments))
        return failed(p.errorText());
    if (p.isSet(help))
        return Result::Help;
    if (!p.positionalArguments().isEmpty())
        return failed(QStringLiteral("unexpected argument: %1").arg(p.positionalArguments().first()));

    o->link = p.value(link);
    o->configFile = p.value(config);
    o->stateFile = p.value(state);
    o->logFile = p.value(log);
    o->firmware = p.value(firmware).toUtf8();
    o->hardware = p.value(hardware).toUtf8();
    o->rfVersion = p.value(rfVersion).toUtf8();
    // The configurator reads these texts up to ',' and CR; either inside
    // would make the reply mean something else.
    if (o->firmware.contains(',') || o->firmware.contains('\r'))
        return failed("--firmware must not contain ',' or CR");
    if (o->hardware.contains('\r') || o->rfVersion.contains('\r'))
        return failed("--hardware and --rf-version must not contain CR");

    auto integer = [&](const QCommandLineOption &opt, int *out) {
        bool ok = false;
        *out = p.value(opt).toInt(&ok);
        return ok && *out >= 0;
    };
    auto ratio = [](const QString &text, double *out) {
        bool ok = false;
        *out = text.toDouble(&ok);
        return ok && *out >= 0 && *out <= 1;
    };
    if (!integer(latency, &o->latencyMs))
        return failed("--latency needs a number of milliseconds");
    if (!integer(dropEvery, &o->dropEvery) || o->dropEvery == 1)
        return failed("--drop-every needs a whole number of 2 or more");
    if (!integer(hangupAfter, &o->hangupAfter))
        return failed("--hangup-after needs a whole number");
    o->replugAfterMs = -1;
    if (p.isSet(replugAfter) && !integer(replugAfter, &o->replugAfterMs))
        return failed("--replug-after needs a number of milliseconds");
    o->ignoredBlockWrites.clear();
    for (const QString &entry : p.value(ignoreBlock).split(',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = entry.trimmed().toInt(&ok);
        if (!ok || n < 1)
            return failed(QStringLiteral("--ignore-block: bad entry \"%1\"").arg(entry));
        o->ignoredBlockWrites.insert(n);
    }
    if (!ratio(p.value(garble), &o->garbleRate))
        return failed("--garble needs a fraction from 0 to 1");

    const QString chunkMode = p.value(chunks);
    if (chunkMode != QLatin1String("random") && chunkMode != QLatin1String("whole"))
        return failed("--chunks takes \"random\" or \"whole\"");
    o->randomChunks = chunkMode == QLatin1String("random");
    o->pace = !p.isSet(noPace);
    o->noise = p.isSet(noise);
    o->silent = p.isSet(silent);

    if (p.isSet(seed)) {
        bool ok = false;
        o->seed = p.value(seed).toUInt(&ok);
        if (!ok)
            return failed("--seed needs a whole number");
        o->seedGiven = true;
    }

    o->remotes.clear();
    const QStringList entries = p.value(remotes).split(',', Qt::SkipEmptyParts);
    for (const QString &entry : entries) {
        const QStringList parts = entry.trimmed().split(':');
        bool ok = false;
        const int address = parts.value(0).toInt(&ok);
        double loss = 0;
        if (!ok || address < 0 || address > 255 || parts.size() > 2
            || (parts.size() == 2 && !ratio(parts.at(1), &loss)))
            return failed(QStringLiteral("--remotes: bad entry \"%1\"").arg(entry));
        o->remotes.insert(address, loss);
    }
    return Result::Run;
}
