/*
 * Opens a raw pseudo-terminal pair and reads its master end as bytes arrive. Each chunk read is
 * added to inbox and announced through bytesArrived, and writes go to the master. The slave
 * descriptor stays open for the object's whole life. hangUp closes only the master.
 */
#include "support/pty.h"

#include "tools/modemsim/ptyline.h"

#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTest>

#include <cerrno>
#include <unistd.h>

PtyPeer::PtyPeer(QObject *parent)
    : QObject(parent)
{
    QString error;
    // On failure master stays -1, so isOpen is false and write does nothing.
    if (!openRawPty(&master, &slaveKeeper, &path, &error)) {
        qWarning("PtyPeer: %s", qPrintable(error));
        return;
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
            // EAGAIN means the master cannot take more bytes yet. A 1 ms wait runs the event loop
            // so the reader can drain it before the retry.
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
    // qWaitFor runs the event loop, so the notifier can deliver bytes during the wait. Since
    // takeReceived empties inbox, the count starts from zero again after each take.
    return QTest::qWaitFor([&] { return inbox.size() >= count; }, timeoutMs);
}

void PtyPeer::hangUp()
{
    if (notifier) {
        notifier->setEnabled(false);
        // hangUp can be reached from a bytesArrived handler, which runs inside this notifier's
        // activation, so the notifier is disabled and only deleted later.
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
    // A result of zero or an error is ignored. Each read takes at most 4096 bytes, and any further
    // data fires the notifier again.
    const ssize_t n = ::read(master, buf, sizeof buf);
    if (n > 0) {
        const QByteArray chunk(buf, int(n));
        inbox += chunk;
        emit bytesArrived(chunk);
    }
}
