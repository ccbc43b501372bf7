#include "link/exchange.h"

#include "model/configmodel.h"
#include "model/logging.h"
#include "link/parser.h"
#include "link/portdoctor.h"

#include <QtGlobal>

#include <algorithm>
#include <iterator>

namespace {

constexpr qint32 BaudRate = 9600;

} // namespace

bool Exchange::Outcome::onlyReadBackUnanswered() const
{
    const auto isReadBack = [](TypeParser kind) { return WriteReadBack::kinds().contains(kind); };
    return sequence == Sequence::Write && !silent && !cut && !(unanswered.isEmpty() && inconsistent.isEmpty())
           && std::all_of(unanswered.cbegin(), unanswered.cend(), isReadBack);
}

bool Exchange::Outcome::everyWriteAcknowledged() const
{
    if (sequence != Sequence::Write || silent)
        return false;
    // Requests end in the sequence's order, so those answered or given up
    // are its first ones; the writes come before any read-back.
    const QVector<SequenceStep> &steps = writeSequence();
    const int ended = answered + unanswered.size();
    for (int i = 0; i < steps.size() && !WriteReadBack::kinds().contains(steps.at(i).kind); ++i)
        if (i >= ended || (steps.at(i).kind != TypeParser::ConfigMode && unanswered.contains(steps.at(i).kind)))
            return false;
    return true;
}

void Exchange::ReadBlocks::takeInto(ConfigModel *model) const
{
    model->takeSettings(settings);
    model->takeRadioSetup(radioSetup);
    model->takeFs(fs);
}

Exchange::Exchange(ConfigModel *model, QObject *parent)
    : QObject(parent)
    , port(new QSerialPort(this))
    , model(model)
{
    registerTypeParser();
    qRegisterMetaType<Exchange::Outcome>();
    qRegisterMetaType<Exchange::Sequence>();
    connect(port, &QSerialPort::readyRead, this, &Exchange::slReadyRead);
    connect(port, &QSerialPort::errorOccurred, this, &Exchange::onPortError);
}

bool Exchange::portOpen(QString portName)
{
    port->setPortName(portName);
    port->setBaudRate(BaudRate);
    port->setDataBits(QSerialPort::Data8);
    port->setParity(QSerialPort::NoParity);
    port->setStopBits(QSerialPort::OneStop);
    port->setFlowControl(QSerialPort::NoFlowControl);

    if (port->isOpen()) {
        cancelRead();
        port->close();
        clearParsers();
    } else if (port->open(QIODevice::ReadWrite)) {
        ++openCount;
        portLostPending = false;
        readSettings();
    } else {
        emit sgPortError(portName, openFailure(portName));
    }
    const bool open = port->isOpen();
    emit sgPortOpen(open);
    return open;
}

bool Exchange::setTraceFile(const QString &path, QString *error)
{
    trace.setFailureHandler([this, path](const QString &reason) { emit sgTraceStopped(path, reason); });
    return trace.setFile(path, error);
}

bool Exchange::readSettings()
{
    return queueSequence(Sequence::Read, readSequence());
}

bool Exchange::writeSettings()
{
    return queueSequence(Sequence::Write, writeSequence());
}

bool Exchange::cancelRead()
{
    if (running != Sequence::Read)
        return false;
    trace.event(QStringLiteral("READ cancelled"));
    outcome.cut = true;
    abandonSequence();
    return true;
}

bool Exchange::queueSequence(Sequence sequence, const QVector<SequenceStep> &steps)
{
    if (!port->isOpen() || running) {
        trace.event(QStringLiteral("refused %1: %2").arg(sequence == Sequence::Read ? "READ" : "WRITE",
                                                           running ? "another sequence runs" : "port closed"));
        return false;
    }
    stopTest();
    running = sequence;
    outcome = Outcome();
    outcome.sequence = sequence;
    outcome.requests = steps.size();
    delivered.clear();
    writtenImage = model && sequence == Sequence::Write ? model->image() : QByteArray();
    agreement.reset(sequence == Sequence::Read ? readTwiceKinds() : WriteReadBack::kinds());
    emit sgSequenceStarted(sequence);
    for (const SequenceStep &step : steps)
        addParser(step.kind, step.argument);
    start(true);
    return true;
}

void Exchange::finishSequence()
{
    if (!running)
        return;
    // A kind that was read consistently in the end was answered, whichever of its reads was lost.
    outcome.inconsistent = agreement.unsettled();
    const auto settled = [this](TypeParser kind) { return agreement.isSettled(kind); };
    outcome.unanswered.erase(std::remove_if(outcome.unanswered.begin(), outcome.unanswered.end(), settled),
                             outcome.unanswered.end());
    if (running == Sequence::Read) {
        outcome.read = readToTake();
    } else {
        traceFirmwareOwnedChanges();
        outcome.readBack = WriteReadBack::report(writtenImage, delivered, outcome.inconsistent);
    }
    running.reset();
    emit sgSequenceFinished(outcome);
}

Exchange::ReadBlocks Exchange::readToTake() const
{
    // A reply that never came back the same twice may hold a garbled byte:
    // then nothing of the READ is taken, not even what the modem says of itself.
    ReadBlocks taken;
    if (!outcome.inconsistent.isEmpty())
        return taken;
    taken.rfVersion = delivered.value(TypeParser::ReadRfVersion);
    taken.firmware = delivered.value(TypeParser::ReadFirmware);
    // Part of one modem's configuration beside what was shown before would be
    // no configuration at all.
    const auto arrived = [this](TypeParser kind) { return delivered.contains(kind); };
    const TypeParser configuration[] = {TypeParser::ReadSettings, TypeParser::ReadRadioSetup, TypeParser::ReadFs};
    if (outcome.cut || !std::all_of(std::cbegin(configuration), std::cend(configuration), arrived))
        return taken;
    taken.settings = delivered.value(TypeParser::ReadSettings).value(0);
    taken.radioSetup = delivered.value(TypeParser::ReadRadioSetup).value(0);
    taken.fs = delivered.value(TypeParser::ReadFs).value(0);
    return taken;
}

void Exchange::traceFirmwareOwnedChanges()
{
    // Not the user's concern, and no reason to call a WRITE unverified, but
    // worth having in a bug report.
    for (const QString &change : WriteReadBack::firmwareOwnedChanges(writtenImage, delivered))
        trace.event(QStringLiteral("read-back, not compared: %1").arg(change));
}

void Exchange::abandonSequence()
{
    // A modem that entered configuration mode and only lost its answer would
    // stay there: unless the leave request went out already, it goes out
    // once now, with no answer awaited.
    const QByteArray leave = leaveConfigModeRequest();
    const bool leaveDropped = std::any_of(parsers.cbegin(), parsers.cend(), [&leave](const Parser *parser) {
        return parser->kind() == TypeParser::ConfigMode && parser->request() == leave;
    });
    dropQueue();
    if (leaveDropped)
        sendLeaveConfigMode();
    finishSequence();
}

void Exchange::sendLeaveConfigMode()
{
    if (!port->isOpen() || portLostPending)
        return;
    const QByteArray request = leaveConfigModeRequest();
    trace.event(QStringLiteral("given up: leaving configuration mode, no answer awaited"));
    trace.sent(TypeParser::ConfigMode, request, false);
    port->write(request);
    port->flush();
}

bool Exchange::isTestRunning() const
{
    return !parsers.isEmpty() && !running;
}

bool Exchange::startTest(QByteArray list)
{
    trace.event(QStringLiteral("stability check %1").arg(QString::fromLatin1(list.toHex(' '))));
    if (running || !port->isOpen())
        return false;
    stopTest();
    adreses = list;
    if (adreses.isEmpty())
        return true;
    // A previous test may have left the index beyond a shorter list.
    if (testIndex >= adreses.size())
        testIndex = 0;
    addParser(TypeParser::TestMode);
    addParser(TypeParser::TestPoll);
    parsers.first()->start();
    return true;
}

void Exchange::stopTest()
{
    // Only the check's own requests ever share the queue with nothing else.
    if (isTestRunning())
        clearParsers();
}

void Exchange::clearParsers()
{
    dropQueue();
    if (running) {
        outcome.cut = true;
        finishSequence();
    }
}

void Exchange::dropQueue()
{
    const QList<Parser *> dropped = parsers;
    parsers.clear();
    for (Parser *parser : dropped)
        dropParser(parser);
}

void Exchange::addParser(TypeParser kind, QByteArray argument)
{
    parsers.append(newParser(kind, argument));
}

Parser *Exchange::newParser(TypeParser kind, const QByteArray &argument)
{
    RequestSpec spec = buildRequest(kind, argument);
    if (kind != TypeParser::TestPoll) {
        spec.interval = requestInterval;
        spec.maxAttempts = requestAttempts;
    }
    spec.interval = quint16(qBound(1, qRound(spec.interval * intervalScale), 0xFFFF));
    auto *parser = new Parser(spec, this);
    connect(parser, &Parser::sgRequest, this, &Exchange::slRequest);
    connect(parser, &Parser::sgTimeout, this, &Exchange::slTimeout);
    return parser;
}

void Exchange::setRequestTiming(int intervalMs, int attempts)
{
    requestInterval = quint16(qBound(1, intervalMs, 0xFFFF));
    requestAttempts = quint8(qBound(1, attempts, 0xFF));
}

void Exchange::rereadIfDue(TypeParser kind)
{
    if (!running || !agreement.watches(kind))
        return;
    const bool planned = std::any_of(parsers.cbegin(), parsers.cend(),
                                     [kind](const Parser *parser) { return parser->kind() == kind; });
    if (planned || !agreement.takeReread(kind))
        return;
    trace.event(QStringLiteral("%1 read again: no two replies agree yet").arg(QLatin1String(typeParserName(kind))));
    parsers.prepend(newParser(kind, QByteArray()));
    ++outcome.requests;
    ++progressTotal; // the progress made so far stays
}

void Exchange::start(bool first)
{
    if (first) {
        emit sgSetProgres(0);
        progressTotal = quint16(parsers.size());
    } else {
        // No sequence started yet gives 0; a queue longer than the sequence clamps to 0.
        const int total = progressTotal;
        const int percent = total > 0 ? (total - parsers.size()) * 100 / total : 0;
        emit sgSetProgres(quint8(qBound(0, percent, 100)));
    }
    if (!parsers.isEmpty())
        parsers.first()->start();
}

RequestSpec Exchange::buildRequest(TypeParser kind, QByteArray argument) const
{
    RequestInputs inputs;
    inputs.argument = argument;
    if (model)
        inputs.image = model->image();
    if (testIndex < adreses.size())
        inputs.testAddress = quint8(adreses.at(testIndex));
    return makeRequestSpec(kind, inputs);
}

QByteArray Exchange::getTestRequest(uchar index)
{
    if (index >= adreses.size())
        return QByteArray();
    return testPollRequest(quint8(adreses.at(index)));
}

void Exchange::slRequest(QByteArray request)
{
    auto *parser = qobject_cast<Parser *>(sender());
    if (parser)
        trace.sent(parser->kind(), request, parser->attempt() > 0);
    if (!parsers.isEmpty() && parsers.first()->kind() == TypeParser::TestPoll)
        emit sgRequest(uchar(parsers.size()), TypeParser::TestPoll, request);
    if (port->isOpen()) {
        port->write(request);
        // On the line now, not after whatever the event loop has queued
        // first: a repaint of the panels would otherwise hold the request back.
        port->flush();
    }
    // Once it is on the line.
    if (parser && running)
        emit sgAttempt(parser->kind(), request, parser->attempt() + 1, parser->allowedAttempts());
}

void Exchange::slReadyRead()
{
    if (!port->isOpen())
        return;
    const QByteArray chunk = port->readAll();
    if (chunk.isEmpty())
        return;
    if (parsers.isEmpty()) {
        // Nothing asked for them: chatter on an idle line is read and dropped,
        // so it neither piles up in memory nor passes for the next reply.
        trace.dropped(chunk);
        return;
    }

    Parser *head = parsers.first();
    const TypeParser kind = head->kind();
    trace.received(kind, chunk);

    QByteArrayList fields;
    if (!head->match(chunk, &fields))
        return;
    const int expected = deliveredFieldCount(kind);
    bool deliver = expected > 0 && fields.size() == expected;

    // A poll keeps its place until its window ends. Any other request makes
    // way first, so the next request is on the line while the values it
    // delivered are applied.
    // The end of a sequence is reported after its last values.
    if (head->keepAfterMatch()) {
        if (deliver)
            emit sgGetSetting(kind, fields);
        return;
    }
    if (running)
        ++outcome.answered;
    // No checksum guards the line: a watched reply is delivered once it is
    // confirmed, by an earlier one or by being what WRITE sent.
    if (running && agreement.watches(kind)) {
        const bool asSent = running == Sequence::Write && WriteReadBack::asSent(writtenImage, kind, fields);
        deliver = agreement.record(kind, fields, asSent) && deliver;
    }
    if (deliver && running)
        delivered.insert(kind, fields);
    removeHead();
    rereadIfDue(kind);
    const bool last = parsers.isEmpty();
    if (!last)
        start(false);
    if (deliver)
        emit sgGetSetting(kind, fields);
    if (last)
        nextRequest();
}

void Exchange::slTimeout()
{
    if (parsers.isEmpty())
        return;
    Parser *head = parsers.first();
    if (head->kind() == TypeParser::TestPoll) {
        endPollWindow(head);
        return;
    }
    trace.timedOut(head->kind());
    // Given up: the sequence goes on with what did arrive, and ends
    // incomplete. A modem that does not answer the first request is not
    // there: nothing after it can succeed, so the sequence ends at once.
    if (running) {
        outcome.unanswered << head->kind();
        if (outcome.answered == 0) {
            outcome.silent = true;
            abandonSequence();
            return;
        }
    }
    const TypeParser kind = head->kind();
    removeHead();
    rereadIfDue(kind);
    nextRequest();
}

void Exchange::endPollWindow(Parser *head)
{
    const uchar count = uchar(parsers.size());
    const QByteArray request = head->request();
    emit sgPollEnded(request, head->matched(), head->replyTime());
    if (head->matched()) {
        emit sgOk(count, TypeParser::TestPoll, request);
    } else {
        trace.timedOut(TypeParser::TestPoll);
        emit sgTimeOut(count, TypeParser::TestPoll, request);
    }

    if (parsers.value(0) != head || adreses.isEmpty())
        return; // stopped by a receiver
    ++testIndex;
    if (testIndex >= adreses.size())
        testIndex = 0;
    head->setRequest(getTestRequest(testIndex));
    head->setAnswer(testPollAnswer(quint8(adreses.at(testIndex))));
    head->start();
}

void Exchange::nextRequest()
{
    if (parsers.isEmpty()) {
        emit sgSetProgres(100);
        finishSequence();
    } else {
        start(false);
    }
}

void Exchange::removeHead()
{
    if (!parsers.isEmpty())
        dropParser(parsers.takeFirst());
}

void Exchange::dropParser(Parser *parser)
{
    // It may be inside its own signal: silence it now, delete it later.
    parser->stop();
    disconnect(parser, nullptr, this, nullptr);
    parser->deleteLater();
}

QString Exchange::openFailure(const QString &name) const
{
    return PortDoctor::platform().whyNotOpen(name, port->error(), port->errorString());
}

void Exchange::onPortError(QSerialPort::SerialPortError error)
{
    // Only a vanished device closes the port: a resource error, or the read
    // error that follows a hang-up. Other errors (e.g. modem-line control that
    // the device does not support) leave it open.
    if (!port->isOpen()
        || (error != QSerialPort::ResourceError && error != QSerialPort::ReadError))
        return;
    trace.event(QStringLiteral("port lost: %1").arg(port->errorString()));
    portLostPending = true;
    // Closing from inside the port's own notification is unsafe; do it once that has returned.
    const quint32 opening = openCount;
    QMetaObject::invokeMethod(
        this, [this, opening] {
            if (opening == openCount)
                closeLostPort();
        },
        Qt::QueuedConnection);
}

void Exchange::closeLostPort()
{
    if (!port->isOpen())
        return;
    port->close();
    outcome.portLost = running.has_value();
    clearParsers();
    emit sgPortOpen(false);
}
