#ifndef TESTS_PTY_H
#define TESTS_PTY_H

#include <QByteArray>
#include <QObject>
#include <QString>

class QSocketNotifier;

// The modem's end of a pseudo-terminal pair. The code under test opens
// slavePath() with QSerialPort; the test reads what it sent and answers.
class PtyPeer : public QObject
{
    Q_OBJECT
public:
    explicit PtyPeer(QObject *parent = nullptr);
    ~PtyPeer() override;

    bool isOpen() const { return master >= 0; }
    QString slavePath() const { return path; }

    void write(const QByteArray &bytes);
    QByteArray received() const { return inbox; }
    QByteArray takeReceived();
    // Waits until at least `count` bytes have arrived in total.
    bool waitForReceived(int count, int timeoutMs = 5000);

    // Closes the modem's end, as a pulled cable would.
    void hangUp();

signals:
    void bytesArrived(const QByteArray &chunk);

private:
    void readMaster();

    int master = -1;
    int slaveKeeper = -1; // keeps the line configured and open between clients
    QString path;
    QByteArray inbox;
    QSocketNotifier *notifier = nullptr;
};

#endif // TESTS_PTY_H
