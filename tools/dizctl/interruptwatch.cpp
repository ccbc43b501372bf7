#include "interruptwatch.h"

#ifdef Q_OS_UNIX

#include <QByteArray>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iterator>

#include <fcntl.h>
#include <unistd.h>

// A signal handler may only do what is safe at any instruction: it writes
// the signal's number into a pipe that the event loop watches (the first
// time), or writes the prepared words and ends the process (the second).
namespace {

constexpr int WatchedSignals[] = {SIGINT, SIGTERM};
constexpr size_t LastWordsBytes = 4096;

int pipeEnds[2] = {-1, -1};
volatile std::sig_atomic_t taken = 0;
volatile std::sig_atomic_t exitWith = 1;
// Two buffers: the handler reads the one `current` names, the other is filled.
char lastWords[2][LastWordsBytes];
volatile std::sig_atomic_t lastWordsLength[2] = {0, 0};
volatile std::sig_atomic_t current = 0;
struct sigaction previous[2];

extern "C" void onSignal(int number)
{
    const int savedErrno = errno;
    taken = taken + 1;
    if (taken > 1) {
        const int words = current;
        const ssize_t written = ::write(STDERR_FILENO, lastWords[words], size_t(lastWordsLength[words]));
        (void)written;
        ::_exit(exitWith);
    }
    const unsigned char byte = static_cast<unsigned char>(number);
    const ssize_t written = ::write(pipeEnds[1], &byte, 1);
    (void)written;
    errno = savedErrno;
}

QString signalName(int number)
{
    return number == SIGTERM ? QStringLiteral("SIGTERM") : QStringLiteral("SIGINT");
}

} // namespace

InterruptWatch::InterruptWatch(int exitStatus, QObject *parent)
    : QObject(parent)
{
    if (::pipe(pipeEnds) != 0)
        return; // the signals keep their usual effect
    for (int end : pipeEnds) {
        ::fcntl(end, F_SETFD, FD_CLOEXEC);
        ::fcntl(end, F_SETFL, ::fcntl(end, F_GETFL) | O_NONBLOCK);
    }
    taken = 0;
    exitWith = exitStatus;
    notifier = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &InterruptWatch::takeSignals);

    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = onSignal;
    // One signal handled at a time: a second one waits for the first's handler.
    sigemptyset(&action.sa_mask);
    for (int number : WatchedSignals)
        sigaddset(&action.sa_mask, number);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(WatchedSignals); ++i)
        ::sigaction(WatchedSignals[i], &action, &previous[i]);
}

InterruptWatch::~InterruptWatch()
{
    if (!notifier)
        return;
    for (size_t i = 0; i < std::size(WatchedSignals); ++i)
        ::sigaction(WatchedSignals[i], &previous[i], nullptr);
    delete notifier;
    for (int &end : pipeEnds) {
        ::close(end);
        end = -1;
    }
}

void InterruptWatch::setLastWords(const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit().left(int(LastWordsBytes));
    const int next = 1 - current;
    std::memcpy(lastWords[next], bytes.constData(), size_t(bytes.size()));
    lastWordsLength[next] = bytes.size();
    current = next;
}

void InterruptWatch::takeSignals()
{
    unsigned char byte = 0;
    while (::read(pipeEnds[0], &byte, 1) == 1)
        emit interrupted(signalName(byte));
}

#else

InterruptWatch::InterruptWatch(int, QObject *parent)
    : QObject(parent)
{
}

InterruptWatch::~InterruptWatch() = default;

void InterruptWatch::setLastWords(const QString &) {}

void InterruptWatch::takeSignals() {}

#endif
