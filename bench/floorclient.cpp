// bench-floor read|write PORT SIMLOG: the READ or WRITE sequence driven with
// nothing but the request catalogue and the reply matcher, in a blocking
// loop: each request goes out as soon as the previous reply has matched. It
// shows what the simulator and the pseudo-terminal alone cost, so that the
// configurator's own share of a sequence can be told from theirs.
#include "simlog.h"

#include "model/configmodel.h"
#include "link/parser.h"
#include "link/requestcatalogue.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr int ReplyTimeoutMs = 2000;

bool writeAll(int fd, const QByteArray &bytes)
{
    for (int done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n <= 0)
            return false;
        done += int(n);
    }
    return true;
}

bool awaitReply(int fd, Parser *parser)
{
    char buf[4096];
    pollfd p = {fd, POLLIN, 0};
    while (::poll(&p, 1, ReplyTimeoutMs) > 0) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0)
            return false;
        if (parser->match(QByteArray(buf, int(n)), nullptr))
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4 || (args.at(1) != QLatin1String("read") && args.at(1) != QLatin1String("write"))) {
        std::fprintf(stderr, "usage: bench-floor read|write PORT SIMLOG\n");
        return 2;
    }
    const int fd = ::open(qPrintable(args.at(2)), O_RDWR | O_NOCTTY);
    if (fd < 0) {
        std::perror("bench-floor: open");
        return 1;
    }
    termios tio;
    ::tcgetattr(fd, &tio);
    ::cfmakeraw(&tio);
    ::cfsetspeed(&tio, B9600);
    ::tcsetattr(fd, TCSANOW, &tio);

    QFile log(args.at(3));
    if (!log.open(QIODevice::ReadOnly))
        return 1;
    log.seek(log.size());

    RequestInputs inputs;
    inputs.image = ConfigModel::startupImage();
    QElapsedTimer clock;
    clock.start();
    for (const SequenceStep &step : args.at(1) == QLatin1String("read") ? readSequence() : writeSequence()) {
        inputs.argument = step.argument;
        Parser parser(makeRequestSpec(step.kind, inputs));
        if (!writeAll(fd, parser.request()) || !awaitReply(fd, &parser)) {
            std::fprintf(stderr, "bench-floor: no reply to %s\n", typeParserName(step.kind));
            return 1;
        }
    }
    const double ms = clock.nsecsElapsed() / 1e6;
    ::close(fd);
    printSequence(ms, countTraffic(log.readAll()));
    return 0;
}
