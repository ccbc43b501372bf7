// diz-modem-sim: the Diz modem on a pseudo-terminal, for tests and demos.
#include "tools/modemsim/simoptions.h"
#include "tools/modemsim/simsession.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// SIGINT and SIGTERM reach the event loop through a pipe, so the session
// is torn down normally (link removed, log closed) and the exit code is 0.
int signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &byte, 1);
}

bool watchSignals()
{
    if (::pipe(signalPipe) != 0)
        return false;
    for (int fd : signalPipe) {
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return ::sigaction(SIGINT, &action, nullptr) == 0 && ::sigaction(SIGTERM, &action, nullptr) == 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("diz-modem-sim"));
    // The shared tables trace their set-up; that is noise on this tool's stderr.
    QLoggingCategory::setFilterRules(QStringLiteral("diz.*.debug=false"));

    SimOptions options;
    SimOptionsParser parser;
    switch (parser.parse(QCoreApplication::arguments(), &options)) {
    case SimOptionsParser::Result::Help:
        std::fputs(qPrintable(SimOptionsParser::helpText()), stdout);
        return 0;
    case SimOptionsParser::Result::Error:
        std::fprintf(stderr, "diz-modem-sim: %s\nTry diz-modem-sim --help.\n",
                     qPrintable(parser.errorText()));
        return 2;
    case SimOptionsParser::Result::Run:
        break;
    }

    if (!watchSignals()) {
        std::perror("diz-modem-sim: signal handling");
        return 1;
    }
    QSocketNotifier signalNotifier(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&signalNotifier, &QSocketNotifier::activated, &app, [] {
        char byte;
        while (::read(signalPipe[0], &byte, 1) > 0) {
        }
        QCoreApplication::quit();
    });

    SimSession session(options);
    QString error;
    if (!session.start(&error)) {
        std::fprintf(stderr, "diz-modem-sim: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("%s\n", qPrintable(session.devicePath()));
    std::fflush(stdout);
    return app.exec();
}
