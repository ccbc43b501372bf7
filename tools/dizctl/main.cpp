/*
 * Parses the command line, then either prints the text the parser produced, reports a usage error,
 * or hands the request to Dizctl, whose ExitStatus becomes the process exit code.
 */
#include "commandline.h"
#include "dizctl.h"
#include "exitstatus.h"
#include "link/traffictrace.h"
#include "resultprinter.h"
#include "version.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    TrafficTrace::ignoreBrokenPipe(); // output into a closed pipe must not cut a WRITE
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("dizctl"));
    QCoreApplication::setApplicationVersion(QStringLiteral(DIZ_VERSION));

    CommandLine line;
    // Neither Shown nor Usage touches a port. Usage prints the parser's error, as JSON when the
    // line asked for it, and the process exits 2.
    switch (line.parse(app.arguments())) {
    case CommandLine::Outcome::Shown:
        ResultPrinter::out(line.text());
        return int(ExitStatus::Ok);
    case CommandLine::Outcome::Usage:
        ResultPrinter(line.jsonWanted()).usage(line.error());
        return int(ExitStatus::Usage);
    case CommandLine::Outcome::Run:
        break;
    }
    return int(Dizctl(line.request()).run());
}
