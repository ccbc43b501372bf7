/*
 * Registers the bench command's options on a command-line parser and later copies them into a
 * CtlRequest, checking each one. add must run before the parser processes the arguments, and take
 * after. take stops at the first bad option, so `problem` names only that one and `request` may
 * already hold the options read before it.
 */
#include "benchoptions.h"

#include "benchreport.h"
#include "ctlrequest.h"

#include <QCommandLineParser>

namespace BenchOptions {

namespace {
const QString Ports = QStringLiteral("ports");
const QString Report = QStringLiteral("report");
const QString Units = QStringLiteral("units");
} // namespace

void add(QCommandLineParser *parser)
{
    parser->addOption({Ports,
                       QStringLiteral("The ports to watch: device paths with wildcards (/dev/ttyUSB*), port names "
                                      "(ttyUSB*, COM*) or a USB adapter's vendor:product (0403:6001)."),
                       QStringLiteral("PATTERN")});
    parser->addOption({Report, QStringLiteral("Add each unit's line to this file: CSV (.csv) or JSON lines (.jsonl)."),
                       QStringLiteral("FILE")});
    parser->addOption({Units, QStringLiteral("End after this many units."), QStringLiteral("N")});
}

// Options are read in order: ports, then report, then units. --ports is trimmed, so a value of
// only spaces counts as missing. --report is checked only when given, and an empty report string
// means no report. units stays 0 when --units is absent; "0", "-3" or "ten" are refused.
bool take(const QCommandLineParser &parser, CtlRequest *request, QString *problem)
{
    request->portPattern = parser.value(Ports).trimmed();
    if (request->portPattern.isEmpty()) {
        *problem = QStringLiteral("bench needs --ports PATTERN, such as --ports '/dev/ttyUSB*'.");
        return false;
    }
    request->report = parser.value(Report);
    if (parser.isSet(Report) && !BenchReport::isReportName(request->report)) {
        *problem = QStringLiteral("--report takes a file ending in .csv or .jsonl, not '%1'.").arg(request->report);
        return false;
    }
    request->units = 0;
    if (parser.isSet(Units)) {
        bool ok = false;
        request->units = parser.value(Units).toInt(&ok);
        if (!ok || request->units < 1) {
            *problem = QStringLiteral("--units takes a number of units of 1 or more, not '%1'.")
                           .arg(parser.value(Units));
            return false;
        }
    }
    return true;
}

} // namespace BenchOptions
