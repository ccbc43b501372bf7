/*
 * Runs the modem's end of a raw pseudo-terminal. openRawPty() creates the master and a held-open
 * slave; PtyLine reads the configurator's bytes from the master through a socket notifier and
 * sends replies through a queue of timed pieces. send() stamps each piece with the clock time it
 * is due, flush() writes everything due and arms a precise timer for the next piece, and
 * writeOut() puts back what a full pty refuses. Hanging up drops the queue and closes both fds,
 * either at once or a grace period after the queue drains.
 */
#include "tools/modemsim/ptyline.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSocketNotifier>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

PtyLine::PtyLine(QObject *parent)
    : QObject(parent)
{
    // dueNs and lineFreeNs are nanoseconds on this clock.
    clock.start();
    flushTimer.setSingleShot(true);
    flushTimer.setTimerType(Qt::PreciseTimer);
    connect(&flushTimer, &QTimer::timeout, this, &PtyLine::flush);
    hangUpTimer.setSingleShot(true);
    connect(&hangUpTimer, &QTimer::timeout, this, &PtyLine::hangUp);
}

PtyLine::~PtyLine()
{
    closeFds();
}

int unreadOnLine(const QString &device)
{
    // Opened non-blocking and without becoming the controlling terminal, so the probe neither
    // waits nor takes over the line.
    const int fd = ::open(QFile::encodeName(device).constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    int count = -1;
    if (fd >= 0) {
        ::ioctl(fd, FIONREAD, &count);
        ::close(fd);
    }
    return count;
}

bool openRawPty(int *master, int *keeper, QString *path, QString *error)
{
    *keeper = -1;
    *master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (*master < 0 || ::grantpt(*master) != 0 || ::unlockpt(*master) != 0) {
        *error = QStringLiteral("cannot create a pseudo-terminal: %1").arg(strerror(errno));
        if (*master >= 0)
            ::close(*master);
        *master = -1;
        return false;
    }
    ::fcntl(*master, F_SETFD, FD_CLOEXEC);
    ::fcntl(*master, F_SETFL, ::fcntl(*master, F_GETFL) | O_NONBLOCK);
    *path = QString::fromLocal8Bit(::ptsname(*master));

    *keeper = ::open(::ptsname(*master), O_RDWR | O_NOCTTY | O_CLOEXEC);
    // The master is closed as well, so a failure never leaves one end open.
    if (*keeper < 0) {
        *error = QStringLiteral("cannot open %1: %2").arg(*path, strerror(errno));
        ::close(*master);
        *master = -1;
        return false;
    }
    // Raw from the start: nothing written before a client opens is echoed or translated.
    termios tio;
    ::tcgetattr(*keeper, &tio);
    ::cfmakeraw(&tio);
    ::cfsetspeed(&tio, B9600);
    ::tcsetattr(*keeper, TCSANOW, &tio);
    return true;
}

bool PtyLine::open(QString *error)
{
    if (!openRawPty(&master, &keeper, &path, error))
        return false;
    // A line plugged in again starts empty.
    hangUpPending = false;
    queue.clear();
    lineFreeNs = 0;
    // Each open gets a new notifier; closeFds() has already scheduled the previous one for
    // deletion.
    notifier = new QSocketNotifier(master, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &PtyLine::readMaster);
    return true;
}

void PtyLine::send(const QByteArray &bytes, int delayMs)
{
    if (!isOpen() || hangUpPending || bytes.isEmpty())
        return;
    // Starting no earlier than lineFreeNs keeps a new reply behind the previous one: paced, a
    // 3-byte send at time 0 gives pieces due at 1041666, 2083332 and 3124998 ns.
    qint64 t = qMax(clock.nsecsElapsed() + delayMs * 1000000LL, lineFreeNs);
    for (int i = 0; i < bytes.size();) {
        // A random piece is 1 to 8 bytes long; without a generator, paced sending goes byte by
        // byte and unpaced sending uses one piece.
        int len = chunkRandom ? chunkRandom->bounded(1, MaxChunk + 1) : (paced ? 1 : bytes.size());
        len = qMin(len, bytes.size() - i);
        if (paced)
            t += len * ByteNs; // a piece is there once its last byte is
        else if (chunkRandom && i > 0)
            t += ChunkGapNs;
        queue.append({t, bytes.mid(i, len)});
        i += len;
    }
    lineFreeNs = t;
    // Writes at once anything already due, such as an unpaced reply with no latency.
    flush();
}

void PtyLine::hangUpWhenSent()
{
    hangUpPending = true;
    // With bytes still queued, flush() starts the grace timer once the queue drains.
    if (queue.isEmpty())
        hangUpTimer.start(HangUpGraceMs);
}

void PtyLine::hangUp()
{
    // Returning early on a closed line means hungUp() is emitted once for each open.
    if (!isOpen())
        return;
    queue.clear();
    flushTimer.stop();
    hangUpTimer.stop();
    closeFds();
    emit hungUp();
}

void PtyLine::readMaster()
{
    char buf[4096];
    const ssize_t n = ::read(master, buf, sizeof buf);
    // At most 4096 bytes per activation; the notifier fires again while more is waiting. A zero or
    // failed read is ignored.
    if (n > 0)
        emit received(QByteArray(buf, int(n)));
}

void PtyLine::flush()
{
    const qint64 now = clock.nsecsElapsed();
    QByteArray out;
    // All due pieces are joined into one write.
    while (!queue.isEmpty() && queue.first().dueNs <= now)
        out += queue.takeFirst().bytes;
    if (!out.isEmpty())
        writeOut(out);
    // Checked after writeOut(), which may have put a retry piece at the front.
    if (!queue.isEmpty()) {
        const qint64 waitNs = queue.first().dueNs - clock.nsecsElapsed();
        // Rounded up to whole milliseconds so the timer never fires early: 1041666 ns waits 2 ms.
        flushTimer.start(int(qMax<qint64>(0, (waitNs + 999999) / 1000000)));
    } else if (hangUpPending) {
        hangUpTimer.start(HangUpGraceMs);
    }
}

void PtyLine::writeOut(const QByteArray &bytes)
{
    int done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(master, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) {
            done += int(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            // The client is not reading and the pty's buffer is full: try again shortly.
            queue.prepend({clock.nsecsElapsed() + RetryNs, bytes.mid(done)});
            return;
        } else {
            // Any other error drops the rest of these bytes.
            return;
        }
    }
}

void PtyLine::closeFds()
{
    // May run inside the notifier's own signal, so it goes later.
    if (notifier) {
        notifier->setEnabled(false);
        notifier->deleteLater();
        notifier = nullptr;
    }
    if (master >= 0)
        ::close(master);
    if (keeper >= 0)
        ::close(keeper);
    // From here isOpen() reports false.
    master = keeper = -1;
}
