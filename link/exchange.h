#ifndef EXCHANGE_H
#define EXCHANGE_H

#include "link/replyagreement.h"
#include "link/requestcatalogue.h"
#include "link/traffictrace.h"
#include "link/writereadback.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QList>
#include <QObject>
#include <QSerialPort>
#include <QString>

#include <optional>

class ConfigModel;
class Parser;

// The device link: owns the serial port to the modem and the queue of
// pending requests. Only the head of the queue ever runs; it is replaced by
// the next request when answered or given up. Reports only through signals.
class Exchange : public QObject
{
    Q_OBJECT
public:
    // The READ and WRITE sequences, as reported when they start and end.
    enum class Sequence { Read, Write };
    Q_ENUM(Sequence)

    // What a READ hands over to be taken, all or nothing, so that the window
    // and dizctl take the same: the modem's texts once every reply agreed,
    // and its configuration only when the READ is whole (every reply agreed,
    // the port stayed, and the three blocks arrived). Empty: nothing to take.
    struct ReadBlocks {
        QByteArrayList rfVersion; // ReadRfVersion's fields, as sgGetSetting carries them
        QByteArrayList firmware;  // ReadFirmware's: firmware, hardware
        QByteArray settings;      // the device-settings block
        QByteArray radioSetup;
        QByteArray fs;

        bool hasConfiguration() const { return !settings.isEmpty(); }
        // Takes the configuration READ brought into `model`, as READ takes it over.
        void takeInto(ConfigModel *model) const;
    };

    // How a sequence ended.
    struct Outcome {
        Sequence sequence = Sequence::Read;
        int requests = 0; // in the sequence, with the reads made again
        int answered = 0;
        QList<TypeParser> unanswered; // given up after their attempts, and never read consistently
        // Came back, but never the same twice (READ) or as sent or the same
        // twice (WRITE's read-back): delivered nothing.
        QList<TypeParser> inconsistent;
        // The first request got no answer, so nothing after it was sent.
        bool silent = false;
        // The port closed or went away before the sequence ended.
        bool cut = false;
        bool portLost = false; // went away, rather than closed by the user
        ReadBlocks read; // READ only
        // WRITE only: its read-back against the image it sent. Says what the
        // modem holds once every write was acknowledged (complete(), or
        // onlyReadBackUnanswered()); otherwise the writes' own fate says more.
        WriteReadBack::Report readBack;

        bool complete() const { return !silent && !cut && unanswered.isEmpty() && inconsistent.isEmpty(); }
        // A WRITE whose every write was acknowledged, with only read-back
        // replies missing or inconsistent: the modem holds what was sent, not verified.
        bool onlyReadBackUnanswered() const;
        // A WRITE, ended however (the port lost, too), whose requests up to
        // WriteDone were all acknowledged: only read-backs, leaving
        // configuration mode or WriteFinish may be missing.
        bool everyWriteAcknowledged() const;
    };

    // WRITE sends `model`'s bytes as they stand when it is queued.
    explicit Exchange(ConfigModel *model, QObject *parent = nullptr);

    // Queue and start the READ / WRITE sequence. A running stability check is
    // stopped first. Refused (false) while the port is closed or another
    // sequence runs: a sequence is never overtaken or cut short by a command.
    bool readSettings();
    bool writeSettings();
    // Stops a running READ as if the port had closed (the outcome is cut):
    // a modem told to enter configuration mode is told to leave it. False,
    // and nothing done, when no READ runs; a WRITE is never cut short.
    bool cancelRead();
    bool isSequenceRunning() const { return running.has_value(); }
    bool isTestRunning() const;
    bool isOpen() const { return port->isOpen(); }
    // Also writes the serial traffic to `path` ("-": the standard error
    // stream); false (with the reason) if it is not a regular file or cannot
    // be opened. A later write error stops the tracing: sgTraceStopped.
    bool setTraceFile(const QString &path, QString *error);

    // Starts the stability check over `adreses` (the addresses, so spelt in
    // the documented interface), polled in turn until
    // stopTest(). Refused (false) while a sequence runs or the port is closed;
    // an empty list only stops a running check.
    bool startTest(QByteArray adreses);
    // Ends the stability check; a READ or WRITE in progress is left alone.
    void stopTest();
    // Drops every queued request: the port is going away.
    void clearParsers();

    void addParser(TypeParser kind, QByteArray argument = QByteArray());
    // Reports progress (0 when `first`) and starts the head request.
    void start(bool first);
    // The request for `kind` as it would be queued now: write kinds copy the
    // current blocks, TestPoll addresses the current test address.
    RequestSpec buildRequest(TypeParser kind, QByteArray argument = QByteArray()) const;

    int countParsers() const { return parsers.size(); }

    // How the READ and WRITE requests queued from now on are sent: `intervalMs`
    // between sends, `attempts` sends before one is given up. The stability
    // check's polls keep their own window. Defaults: the protocol's.
    void setRequestTiming(int intervalMs, int attempts);

    // For tests only: multiplies the resend interval of every request queued
    // from now on, so that timeouts pass quickly. The protocol's values stay 1.
    void setIntervalScale(double scale) { intervalScale = scale; }

signals:
    void sgRequest(uchar countParsers, TypeParser typeParser, QByteArray request);
    void sgTimeOut(uchar countParsers, TypeParser typeParser, QByteArray request);
    void sgOk(uchar countParsers, TypeParser typeParser, QByteArray request);
    // A stability-check poll's window ended, just before sgOk or sgTimeOut:
    // answered `replyMs` after it was sent, or not at all (-1).
    void sgPollEnded(QByteArray request, bool answered, int replyMs);
    void sgGetSetting(TypeParser type, QByteArrayList param);
    // Progress of the running READ or WRITE, 0-100 ("Progres": the name the
    // modem's documented interface gives it).
    void sgSetProgres(quint8 percent);
    void sgPortOpen(bool open);
    void sgSequenceStarted(Exchange::Sequence sequence);
    void sgSequenceFinished(Exchange::Outcome outcome);
    // A request of the running READ or WRITE goes out: its `attempt`
    // (1 for the first send) of `attempts`.
    void sgAttempt(TypeParser kind, QByteArray request, int attempt, int attempts);
    // The port could not be opened; `reason` says why in the user's words.
    void sgPortError(QString portName, QString reason);
    // Writing the trace to `path` failed (`reason`); the trace goes on to the
    // debug category only. Emitted once per trace file.
    void sgTraceStopped(QString path, QString reason);

public slots:
    // Opens the port at 9600 8N1 and reads the modem, or closes it if it is open.
    // Emits and returns the resulting open state.
    bool portOpen(QString portName);

private slots:
    void slReadyRead();
    void slRequest(QByteArray request);
    void slTimeout();
    QByteArray getTestRequest(uchar index);

private:
    bool queueSequence(Sequence sequence, const QVector<SequenceStep> &steps);
    void finishSequence();
    ReadBlocks readToTake() const;
    void abandonSequence();
    void sendLeaveConfigMode();
    void traceFirmwareOwnedChanges();
    // Why the port of that name (as the user chose it) did not open.
    QString openFailure(const QString &name) const;
    Parser *newParser(TypeParser kind, const QByteArray &argument);
    // Once the sequence's own reads of `kind` are done and they disagree, it
    // is read again next.
    void rereadIfDue(TypeParser kind);
    void removeHead();
    void dropQueue();
    void dropParser(Parser *parser);
    void nextRequest();
    void endPollWindow(Parser *head);
    void onPortError(QSerialPort::SerialPortError error);
    void closeLostPort();

    QSerialPort *port;
    QList<Parser *> parsers;
    QByteArray adreses;
    quint8 testIndex = 0;
    ConfigModel *model;
    TrafficTrace trace;
    std::optional<Sequence> running;
    Outcome outcome;
    // The image WRITE sent, for its read-back to be checked against.
    QByteArray writtenImage;
    // The values the running sequence delivered, by kind: what a READ hands
    // over, or WRITE's read-back.
    WriteReadBack::Replies delivered;
    // The replies a sequence delivers only once they agree (READ) or match
    // what was sent (WRITE's read-back).
    ReplyAgreement agreement;
    quint16 progressTotal = 0;
    double intervalScale = 1.0;
    quint16 requestInterval = RequestSpec::DefaultInterval;
    quint8 requestAttempts = RequestSpec::DefaultAttempts;
    quint32 openCount = 0; // tells a stale lost-port notice from the current opening
    bool portLostPending = false; // the port went away; it is closed once its notice has returned
};

Q_DECLARE_METATYPE(Exchange::Outcome)

#endif // EXCHANGE_H
