/*
 * Runs one simulated modem on a pseudo-terminal. Bytes from the line go through the framer into
 * requests, and each request passes the fault options (silence, drops, ignored block writes,
 * hang-up) before the modem model answers it. Replies may be garbled before they are sent. Two
 * single-shot timers flush partial requests that have gone stale and send stray noise on a quiet
 * line. start must succeed first: it loads the image, seeds both generators, opens the log, writes
 * the first state, then opens the line and links it; a hang-up can lead to replug, which opens a
 * new line and resets the counts kept per line.
 */
#include "tools/modemsim/simsession.h"

#include "tools/modemsim/modemprotocol.h"

#include <QDateTime>
#include <QFileInfo>

namespace {

// A block write the modem takes: a write command followed by exactly its block.
bool isBlockWrite(const QByteArray &request)
{
    // Only a request exactly two bytes longer than the block its first byte writes counts as a
    // block write; any other request is passed on as usual.
    const ModemProtocol::Block *block = request.isEmpty() ? nullptr : ModemProtocol::blockWrittenBy(quint8(request.at(0)));
    return block && request.size() == 2 + block->size;
}

// Noise comes every 150 to 600 ms, in bursts of 1 to 3 bytes.
constexpr int NoiseMinGapMs = 150;
constexpr int NoiseMaxGapMs = 600;
constexpr int NoiseMaxBytes = 3;

} // namespace

SimSession::SimSession(const SimOptions &opts, QObject *parent)
    : QObject(parent)
    , options(opts)
{
    staleTimer.setSingleShot(true);
    noiseTimer.setSingleShot(true);
    connect(&line, &PtyLine::received, this, &SimSession::onReceived);
    connect(&line, &PtyLine::hungUp, this, [this] {
        // Stopping both timers keeps a dead line from getting a stale flush or noise.
        staleTimer.stop();
        noiseTimer.stop();
        log("--", QByteArray(), QStringLiteral("line closed (hang-up)"));
        // A pulled cable takes its device with it: a link left in place could
        // lead a client to whatever pseudo-terminal gets the number next.
        if (linked)
            QFile::remove(options.link);
        // A delay of 0 still replugs on a later pass of the event loop, not inside this handler.
        if (options.replugAfterMs >= 0)
            QTimer::singleShot(options.replugAfterMs, this, &SimSession::replug);
    });
    connect(&staleTimer, &QTimer::timeout, this, [this] {
        // Bytes held too long may still form requests, which are handled like fresh ones; the
        // bytes dropped are logged first.
        const QList<QByteArray> requests = framer.flushStale();
        logDiscarded();
        for (const QByteArray &r : requests)
            handle(r);
    });
    connect(&noiseTimer, &QTimer::timeout, this, &SimSession::sendNoise);
}

SimSession::~SimSession()
{
    if (linked)
        QFile::remove(options.link);
    log("--", QByteArray(), QStringLiteral("stopped"));
}

bool SimSession::start(QString *error)
{
    if (!options.configFile.isEmpty() && !sim.loadImageFile(options.configFile, error))
        return false;
    sim.setFirmware(options.firmware);
    sim.setHardware(options.hardware);
    sim.setRfVersion(options.rfVersion);
    for (auto r = options.remotes.cbegin(); r != options.remotes.cend(); ++r)
        sim.addRemote(r.key(), r.value());
    // The seed is logged below, so a run can be repeated by giving it back.
    const quint32 seed = options.seedGiven ? options.seed : QRandomGenerator::global()->generate();
    sim.setSeed(seed);
    // The session's generator gets a different seed from the modem's, so garbling, chunking and
    // noise draw from their own sequence.
    random.seed(seed ^ 0x5eed5eedu);

    if (!options.logFile.isEmpty()) {
        logFile.setFileName(options.logFile);
        if (!logFile.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
            *error = QStringLiteral("cannot write %1: %2").arg(options.logFile, logFile.errorString());
            return false;
        }
    }
    // The state file holds the starting image even if no write is ever stored.
    if (!options.stateFile.isEmpty() && !sim.saveImageFile(options.stateFile, error))
        return false;
    if (!line.open(error))
        return false;
    line.setPaced(options.pace);
    line.setRandomChunks(options.randomChunks ? &random : nullptr);

    if (!options.link.isEmpty()) {
        // A link left behind by an earlier run is replaced; anything else is not ours.
        const QFileInfo existing(options.link);
        // Only a symbolic link is removed; a real file at the path makes the link fail and start
        // return false.
        if (existing.isSymLink())
            QFile::remove(options.link);
        if (!QFile::link(line.devicePath(), options.link)) {
            *error = QStringLiteral("cannot create the link %1").arg(options.link);
            return false;
        }
        // Set only once the link exists, so the destructor and a hang-up remove only a link this
        // session made.
        linked = true;
    }
    log("--", QByteArray(), QStringLiteral("device %1, seed %2").arg(line.devicePath()).arg(seed));
    if (options.noise)
        scheduleNoise();
    return true;
}

void SimSession::onReceived(const QByteArray &bytes)
{
    const QList<QByteArray> requests = framer.feed(bytes);
    logDiscarded();
    for (const QByteArray &r : requests)
        handle(r);
    // Restarted on each arrival, so the 200 ms counts from the last bytes received.
    if (framer.hasPartial())
        staleTimer.start(StaleRequestMs);
    else
        staleTimer.stop();
}

void SimSession::handle(const QByteArray &request)
{
    // With hangupAfter 3, requests 1 to 3 are handled and the third asks for the hang-up; a fourth
    // arriving before the line closes is dropped uncounted.
    if (!line.isOpen() || (options.hangupAfter > 0 && lineRequests >= options.hangupAfter))
        return;
    ++requestCount;
    ++lineRequests;
    log(">>", request, QLatin1String(ModemProtocol::requestName(request)));

    if (options.silent) {
        log("--", QByteArray(), QStringLiteral("silent: not answered"));
    } else if (options.dropEvery > 0 && requestCount % options.dropEvery == 0) {
        log("--", QByteArray(), QStringLiteral("request %1 dropped").arg(requestCount));
    } else if (isBlockWrite(request) && options.ignoredBlockWrites.contains(++blockWrites)) {
        log("--", QByteArray(), QStringLiteral("block write %1 acknowledged, not stored").arg(blockWrites));
        reply(ModemProtocol::Ack);
    } else {
        const ModemSim::Answer answer = sim.answer(request);
        // The state file is rewritten only when the model reports a stored change.
        if (answer.stored)
            writeState();
        if (answer.reply.isEmpty())
            log("--", QByteArray(), QStringLiteral("no answer"));
        else
            reply(answer.reply);
    }
    if (options.hangupAfter > 0 && lineRequests == options.hangupAfter)
        line.hangUpWhenSent();
}

void SimSession::reply(const QByteArray &bytes)
{
    const QByteArray sent = garbled(bytes);
    log("<<", sent, sent == bytes ? QString() : QStringLiteral("garbled"));
    line.send(sent, options.latencyMs);
}

// The cable back in: a new line to the same modem, under the same link.
void SimSession::replug()
{
    QString error;
    if (!line.open(&error)) {
        log("--", QByteArray(), error);
        return;
    }
    // The new framer drops bytes left from the old line; requestCount and blockWrites carry on
    // across lines.
    framer = RequestFramer();
    lineRequests = 0;
    if (linked) {
        // Made again because the new line can have another device path.
        QFile::remove(options.link);
        if (!QFile::link(line.devicePath(), options.link))
            log("--", QByteArray(), QStringLiteral("cannot create the link %1").arg(options.link));
    }
    log("--", QByteArray(), QStringLiteral("plugged in again: device %1").arg(line.devicePath()));
    if (options.noise)
        scheduleNoise();
}

QByteArray SimSession::garbled(QByteArray reply)
{
    if (options.garbleRate <= 0)
        return reply;
    for (char &c : reply)
        if (random.generateDouble() < options.garbleRate)
            c = char(quint8(c) ^ quint8(random.bounded(1, 256))); // never the byte itself
    return reply;
}

void SimSession::scheduleNoise()
{
    // The upper bound is exclusive, hence the +1.
    noiseTimer.start(random.bounded(NoiseMinGapMs, NoiseMaxGapMs + 1));
}

// Stray bytes only on a quiet line, so they fall between replies.
void SimSession::sendNoise()
{
    // Noise stops with the line; replug schedules it again.
    if (!line.isOpen())
        return;
    if (line.isIdle() && !framer.hasPartial()) {
        QByteArray noise(random.bounded(1, NoiseMaxBytes + 1), '\0');
        for (char &c : noise)
            c = char(random.bounded(256));
        log("--", noise, QStringLiteral("noise"));
        line.send(noise);
    }
    scheduleNoise();
}

void SimSession::writeState()
{
    QString error;
    // A failed save is only logged; the session goes on.
    if (!options.stateFile.isEmpty() && !sim.saveImageFile(options.stateFile, &error))
        log("--", QByteArray(), error);
}

void SimSession::log(const char *direction, const QByteArray &bytes, const QString &note)
{
    if (!logFile.isOpen())
        return;
    // One entry reads: time, direction, bytes in spaced hex, then two spaces and the note; each
    // write is flushed, so the log survives a killed process.
    QByteArray entry = QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toUtf8();
    entry += ' ';
    entry += direction;
    if (!bytes.isEmpty())
        entry += ' ' + bytes.toHex(' ');
    if (!note.isEmpty())
        entry += "  " + note.toUtf8();
    entry += '\n';
    logFile.write(entry);
    logFile.flush();
}

void SimSession::logDiscarded()
{
    const QByteArray discarded = framer.takeDiscarded();
    if (!discarded.isEmpty())
        log("--", discarded, QStringLiteral("discarded"));
}
