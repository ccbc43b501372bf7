#include "support/pty.h"

#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTest>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

PtyPeer::PtyPeer(QObject *parent)
    : QObject(parent)
{
    master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        qWarning("PtyPeer: cannot create a pseudo-terminal: %s", strerror(errno));
        hangUp();
        return;
    }
    path = QString::fromLocal8Bit(::ptsname(master));
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);

    // Raw mode from the start, so nothing written before the client opens is echoed back.
    slaveKeeper = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    if (slaveKeeper >= 0) {
        termios tio;
        ::tcgetattr(slaveKeeper, &tio);
        ::cfmakeraw(&tio);
        ::tcsetattr(slaveKeeper, TCSANOW, &tio);
    }

    notifier = new QSocketNotifier(master, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] { readMaster(); });
}

PtyPeer::~PtyPeer()
{
    hangUp();
    if (slaveKeeper >= 0)
        ::close(slaveKeeper);
}

void PtyPeer::write(const QByteArray &bytes)
{
    if (master < 0)
        return;
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(master, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0) {
            if (errno == EAGAIN) {
                QTest::qWait(1);
                continue;
            }
            qWarning("PtyPeer: write failed: %s", strerror(errno));
            return;
        }
        done += n;
    }
}

QByteArray PtyPeer::takeReceived()
{
    QByteArray bytes = inbox;
    inbox.clear();
    return bytes;
}

bool PtyPeer::waitForReceived(int count, int timeoutMs)
{
    return QTest::qWaitFor([&] { return inbox.size() >= count; }, timeoutMs);
}

void PtyPeer::hangUp()
{
    if (notifier) {
        notifier->setEnabled(false);
        notifier->deleteLater();
        notifier = nullptr;
    }
    if (master >= 0) {
        ::close(master);
        master = -1;
    }
}

void PtyPeer::readMaster()
{
    char buf[4096];
    const ssize_t n = ::read(master, buf, sizeof buf);
    if (n > 0) {
        const QByteArray chunk(buf, int(n));
        inbox += chunk;
        emit bytesArrived(chunk);
    }
}
