#ifndef PTYLINE_H
#define PTYLINE_H

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

class QRandomGenerator;
class QSocketNotifier;

// A raw, non-blocking pseudo-terminal at 9600 bit/s: `master` is the modem's
// end, `keeper` a slave fd held open so the line keeps its settings and the
// master sees no hang-up between clients. On failure both are -1 and `error`
// says why.
bool openRawPty(int *master, int *keeper, QString *path, QString *error);

// Bytes the line at `device` holds that no reader has taken yet; -1 when it
// cannot be opened.
int unreadOnLine(const QString &device);

// The modem's end of a pseudo-terminal: the configurator opens
// devicePath() as its serial port. Outgoing bytes are scheduled as a real
// line would deliver them: at 9600 bit/s with 10 bits per byte when paced,
// one reply after the other.
class PtyLine : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 ByteNs = 10 * 1000000000LL / 9600;

    explicit PtyLine(QObject *parent = nullptr);
    ~PtyLine() override;

    bool open(QString *error);
    bool isOpen() const { return master >= 0; }
    QString devicePath() const { return path; }

    void setPaced(bool on) { paced = on; }
    // With a generator, every send is cut into pieces of random size.
    void setRandomChunks(QRandomGenerator *generator) { chunkRandom = generator; }

    // Queues bytes to go out `delayMs` from now, or after what is already queued.
    void send(const QByteArray &bytes, int delayMs = 0);
    bool isIdle() const { return queue.isEmpty(); }

    // Closes the line at once, or once everything queued has gone out.
    void hangUp();
    void hangUpWhenSent();

signals:
    void received(const QByteArray &bytes);
    void hungUp();

private:
    struct Piece {
        qint64 dueNs;
        QByteArray bytes;
    };
    static constexpr int MaxChunk = 8;
    static constexpr qint64 ChunkGapNs = 2000000; // keeps unpaced pieces apart
    static constexpr qint64 RetryNs = 5000000;    // when the client is not reading
    // Bytes already in the pty are lost when the master closes; give the
    // client this long to read the last reply, as it would on a real wire.
    static constexpr int HangUpGraceMs = 100;

    void readMaster();
    void flush();
    void writeOut(const QByteArray &bytes);
    void closeFds();

    int master = -1;
    int keeper = -1; // a slave fd of our own: no EIO on the master between clients
    QString path;
    QSocketNotifier *notifier = nullptr;
    QElapsedTimer clock;
    QTimer flushTimer;
    QTimer hangUpTimer;
    QList<Piece> queue;
    qint64 lineFreeNs = 0;
    bool paced = true;
    bool hangUpPending = false;
    QRandomGenerator *chunkRandom = nullptr;
};

#endif // PTYLINE_H
