#ifndef SIMSESSION_H
#define SIMSESSION_H

#include "tools/modemsim/modemsim.h"
#include "tools/modemsim/ptyline.h"
#include "tools/modemsim/requestframer.h"
#include "tools/modemsim/simoptions.h"

#include <QFile>
#include <QObject>
#include <QRandomGenerator>
#include <QTimer>

// One run of the simulator: the modem behind its pseudo-terminal, with the
// faults, the log and the state file the options ask for.
class SimSession : public QObject
{
    Q_OBJECT
public:
    // A partial request older than this is taken for noise.
    static constexpr int StaleRequestMs = 200;

    explicit SimSession(const SimOptions &options, QObject *parent = nullptr);
    ~SimSession() override;

    bool start(QString *error);
    QString devicePath() const { return line.devicePath(); }
    const ModemSim &modem() const { return sim; }

private:
    void onReceived(const QByteArray &bytes);
    void handle(const QByteArray &request);
    void reply(const QByteArray &bytes);
    void replug();
    QByteArray garbled(QByteArray reply);
    void scheduleNoise();
    void sendNoise();
    void writeState();
    void log(const char *direction, const QByteArray &bytes, const QString &note = QString());
    void logDiscarded();

    SimOptions options;
    ModemSim sim;
    RequestFramer framer;
    PtyLine line;
    QTimer staleTimer;
    QTimer noiseTimer;
    QFile logFile;
    QRandomGenerator random;
    int requestCount = 0;
    int lineRequests = 0; // since the line was (re)plugged
    int blockWrites = 0;  // that reached the modem
    bool linked = false;
};

#endif // SIMSESSION_H
