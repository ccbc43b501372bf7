// bench-chatter: what the configurator holds after a peer chatters at its
// open, idle port. The window opens a pseudo-terminal whose other end is a
// modem played here (answers from the simulator's protocol); once the READ
// that follows the opening is done, this end writes MEGABYTES of random
// bytes while nothing is asked, then a READ runs again. Printed as
// key=value lines: resident memory before and after the chatter (kB), what
// the port still buffers, and whether the READ afterwards completed.
//
//   bench-chatter [MEGABYTES]     (default 10)

#include "app/startup.h"
#include "control/mainwindow.h"
#include "link/exchange.h"
#include "tools/modemsim/modemsim.h"
#include "tools/modemsim/ptyline.h"
#include "tools/modemsim/requestframer.h"
#include "residentmemory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QRandomGenerator>
#include <QSerialPort>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

constexpr int ChunkBytes = 64 * 1024;
constexpr int SequenceTimeoutMs = 30000;
constexpr int SettleMs = 500;

void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop until `done` or the timeout; whether `done` came.
template <typename Done>
bool runUntil(Done done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

int fail(const char *what)
{
    std::fprintf(stderr, "bench-chatter: %s\n", what);
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int megabytes = argc > 1 ? QByteArray(argv[1]).toInt() : 10;
    if (megabytes <= 0)
        return fail("MEGABYTES must be a positive number");

    int master = -1;
    int keeper = -1;
    QString device;
    QString error;
    if (!openRawPty(&master, &keeper, &device, &error))
        return fail(qPrintable(error));
    ModemSim modem;
    RequestFramer framer;
    QSocketNotifier requests(master, QSocketNotifier::Read);
    QObject::connect(&requests, &QSocketNotifier::activated, [&] {
        char buffer[4096];
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0)
            return;
        for (const QByteArray &request : framer.feed(QByteArray(buffer, int(n)))) {
            const QByteArray reply = modem.answer(request).reply;
            if (::write(master, reply.constData(), size_t(reply.size())) != reply.size())
                std::fprintf(stderr, "bench-chatter: a reply was cut short\n");
        }
    });

    const AppObjects objects = createAppObjects();
    Exchange *link = objects.exchange;
    bool finished = false;
    bool complete = false;
    QObject::connect(link, &Exchange::sgSequenceFinished, [&](const Exchange::Outcome &outcome) {
        finished = true;
        complete = outcome.complete();
    });
    if (!link->portOpen(device) || !runUntil([&] { return finished; }, SequenceTimeoutMs) || !complete)
        return fail("the READ after opening did not complete");
    runFor(SettleMs);
    const long before = residentKb();

    QRandomGenerator random(1);
    QByteArray chunk(ChunkBytes, '\0');
    for (qint64 sent = 0; sent < qint64(megabytes) * 1024 * 1024;) {
        for (char &c : chunk)
            c = char(random.bounded(256));
        for (int done = 0; done < chunk.size();) {
            const ssize_t n = ::write(master, chunk.constData() + done, size_t(chunk.size() - done));
            if (n > 0)
                done += int(n);
            else if (errno == EAGAIN)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            else
                return fail("the chatter could not be written");
        }
        sent += chunk.size();
        QCoreApplication::processEvents();
    }
    if (!runUntil([&] { return unreadOnLine(device) == 0; }, SequenceTimeoutMs))
        return fail("the window did not take the chatter");
    runFor(SettleMs);
    const long after = residentKb();
    auto *port = link->findChild<QSerialPort *>();
    const qint64 buffered = port ? port->bytesAvailable() : -1;

    finished = false;
    const bool started = link->readSettings();
    const bool readOk = started && runUntil([&] { return finished; }, SequenceTimeoutMs) && complete;

    std::printf("chatter_mb=%d\n", megabytes);
    std::printf("rss_before_kb=%ld\n", before);
    std::printf("rss_after_kb=%ld\n", after);
    std::printf("rss_growth_kb=%ld\n", after - before);
    std::printf("port_buffered_bytes=%lld\n", static_cast<long long>(buffered));
    std::printf("read_after=%s\n", readOk ? "complete" : "incomplete");
    std::fflush(stdout);
    std::_Exit(0); // the window and the modem die with the process, as in the program
}
