#ifndef SIMOPTIONS_H
#define SIMOPTIONS_H

#include <QByteArray>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

// Everything diz-modem-sim can be told on its command line.
struct SimOptions {
    QString link;       // symbolic link to the device, if set
    QString configFile; // 148-byte settings file to start from
    QString stateFile;  // where the current image goes after each block write
    QString logFile;
    QByteArray firmware;
    QByteArray hardware;
    QByteArray rfVersion; // "module/firmware"
    QMap<int, double> remotes; // address -> fraction of polls lost

    bool pace = true;
    int latencyMs = 0;
    bool silent = false; // take requests, answer none
    int dropEvery = 0;   // 0: never
    double garbleRate = 0;
    bool randomChunks = false;
    bool noise = false;
    int hangupAfter = 0; // 0: never
    int replugAfterMs = -1; // after a hang-up, a new line this much later; -1: never
    QSet<int> ignoredBlockWrites; // block writes (counted from 1) acknowledged but not stored
    quint32 seed = 0;
    bool seedGiven = false;
};

class SimOptionsParser
{
public:
    enum class Result { Run, Help, Error };

    // `arguments` includes the program name, as QCoreApplication::arguments().
    Result parse(const QStringList &arguments, SimOptions *options);
    QString errorText() const { return error; }
    static QString helpText();

private:
    QString error;
};

#endif // SIMOPTIONS_H
