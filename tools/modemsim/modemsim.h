#ifndef MODEMSIM_H
#define MODEMSIM_H

#include <QByteArray>
#include <QMap>
#include <QRandomGenerator>
#include <QString>

namespace ModemProtocol {
struct Block;
}

// The modem's behaviour on its serial line: takes one whole request (as
// RequestFramer cuts them) and gives the reply the modem sends. Holds the
// modem's configuration as the 148-byte image of a settings file: the
// device-settings block and the four radio blocks, back to back.
class ModemSim
{
public:
    struct Answer {
        QByteArray reply;   // empty: the modem stays silent
        bool stored = false; // a block write changed the configuration
    };

    // A plausible modem: RS-485 at 19200 bit/s 8N1, frame size 16, a channel
    // of the 10-channel plan at 14 dBm, otherwise the radio blocks' initial contents.
    ModemSim();

    Answer answer(const QByteArray &request);

    QByteArray image() const { return config; }
    // Anything but exactly 148 bytes is refused.
    bool setImage(const QByteArray &image);
    bool loadImageFile(const QString &path, QString *error);
    bool saveImageFile(const QString &path, QString *error) const;

    void setFirmware(const QByteArray &text) { firmware = text; }
    void setHardware(const QByteArray &text) { hardware = text; }
    void setRfVersion(const QByteArray &text) { rfVersion = text; }
    // A remote that answers test polls, losing that fraction of them (0 to 1).
    void addRemote(int address, double lossRatio);
    void setSeed(quint32 seed) { random.seed(seed); }

    static QByteArray defaultImage();
    static const char *DefaultFirmware;
    static const char *DefaultHardware;
    static const char *DefaultRfVersion;

private:
    QByteArray blockReply(const ModemProtocol::Block &block, quint8 command) const;
    QByteArray testPollReply(const QByteArray &request);

    QByteArray config;
    QByteArray firmware;
    QByteArray hardware;
    QByteArray rfVersion;
    QMap<int, double> remotes;
    QRandomGenerator random;
};

#endif // MODEMSIM_H
