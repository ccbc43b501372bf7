/*
 * Lists the serial ports and examines why each opens or not. Each result goes to the ResultPrinter
 * twice over: as a line of words and as a JSON object built from the same facts. ports() takes the
 * platform's list once and shows every present port, marking whether the platform listed it or the
 * extra-ports variable brought it. doctor() examines the ports named, or every present one when
 * none is, and returns the first failing status it met.
 */
#include "portreport.h"

#include "link/portdoctor.h"
#include "link/portlist.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// The JSON form of one finding, the same three facts the words give it; "cure" stays in even when
// empty, while the words leave its line out.
QJsonObject findingObject(const PortDoctor::Finding &finding)
{
    QJsonObject object;
    object.insert(QStringLiteral("finding"), finding.text);
    object.insert(QStringLiteral("cure"), finding.cure);
    object.insert(QStringLiteral("problem"), finding.problem);
    return object;
}

} // namespace

ExitStatus PortReport::ports() const
{
    // The platform's list is read once, so the names used for "listed_by" and the present() list
    // below come from the same look.
    const PortList::Ports platform = PortList::systemPorts();
    const QStringList platformNames = PortList::names(platform);
    for (const PortList::PortInfo &port : PortList::present(platform)) {
        QJsonObject object;
        object.insert(QStringLiteral("port"), port.name);
        // A port that is present but not among the platform's own names came from the extra-ports
        // variable, so it is listed by that variable's name.
        object.insert(QStringLiteral("listed_by"), platformNames.contains(port.name)
                                                       ? QStringLiteral("platform")
                                                       : QLatin1String(PortList::ExtraPortsVariable));
        object.insert(QStringLiteral("description"), port.description);
        object.insert(QStringLiteral("manufacturer"), port.manufacturer);
        object.insert(QStringLiteral("usb_id"), port.usbIds());
        object.insert(QStringLiteral("serial_number"), port.serialNumber);
        // Five tab-separated columns; orDash turns an empty field into "-", so a port with no
        // manufacturer still gives a line of five columns.
        const QString text = QStringLiteral("%1\t%2\t%3\t%4\t%5")
                                 .arg(port.name, ResultPrinter::orDash(port.description),
                                      ResultPrinter::orDash(port.manufacturer), ResultPrinter::orDash(port.usbIds()),
                                      ResultPrinter::orDash(port.serialNumber));
        printer.result(text, object);
    }
    return ExitStatus::Ok;
}

ExitStatus PortReport::doctor(const QStringList &ports) const
{
    // With no ports named, every present port is examined; ports that are named are taken as they
    // stand, even ones the list does not show.
    const QStringList examined = ports.isEmpty() ? PortList::names(PortList::present(PortList::systemPorts())) : ports;
    // Nothing to examine is a port error, not an empty success.
    if (examined.isEmpty()) {
        printer.problem(QStringLiteral("No serial port found: plug the adapter in ('dizctl ports' lists the ports)"));
        return ExitStatus::PortError;
    }
    ExitStatus status = ExitStatus::Ok;
    for (const QString &port : examined) {
        const PortDoctor::Examination exam = PortDoctor::platform().examine(port);
        // A port's own status rests on opening alone: findings marked as problems do not change
        // it.
        const ExitStatus own = exam.opens ? ExitStatus::Ok : ExitStatus::PortError;
        // Only the first failure sets the status, so a later port that opens does not set it back
        // to Ok; each port's own status still goes into its object.
        if (status == ExitStatus::Ok)
            status = own;
        QStringList lines{QStringLiteral("%1: %2").arg(port, exam.opens ? QStringLiteral("opens")
                                                                         : QStringLiteral("does not open"))};
        QJsonArray findings;
        for (const PortDoctor::Finding &finding : exam.findings) {
            lines << QStringLiteral("  %1 %2").arg(finding.problem ? QStringLiteral("!") : QStringLiteral("-"),
                                                   finding.text);
            if (!finding.cure.isEmpty())
                lines << QStringLiteral("    cure: %1").arg(finding.cure);
            findings.append(findingObject(finding));
        }
        QJsonObject object;
        object.insert(QStringLiteral("port"), port);
        object.insert(QStringLiteral("device"), exam.device);
        object.insert(QStringLiteral("opens"), exam.opens);
        // The same status twice over, as its name and as the number the process would exit with.
        object.insert(QStringLiteral("status"), QLatin1String(exitStatusName(own)));
        object.insert(QStringLiteral("exit"), int(own));
        object.insert(QStringLiteral("findings"), findings);
        printer.result(lines.join(QLatin1Char('\n')), object);
        // The opening's own finding comes last.
        if (!exam.opens && !exam.findings.isEmpty())
            printer.problem(QStringLiteral("%1: %2").arg(port, exam.findings.constLast().sentence()));
    }
    return status;
}
