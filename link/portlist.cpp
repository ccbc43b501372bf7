/*
 * Collects the serial ports a user can pick: the platform's, each with its adapter's details, and
 * bare names from the environment variable. present() merges the two lists so that each name
 * appears once, platform ports first.
 */
#include "link/portlist.h"

#include <QDir>
#include <QSerialPortInfo>

namespace PortList {

namespace {

// Between the description and the serial number of a summary.
const QString SummarySeparator = QStringLiteral(" \u00b7 ");

// Texts are trimmed so that padding from the platform reaches neither summaries nor comparisons;
// each ID stays NoId unless the platform has it.
PortInfo infoOf(const QSerialPortInfo &port)
{
    PortInfo info;
    info.name = port.portName();
    info.description = port.description().trimmed();
    info.manufacturer = port.manufacturer().trimmed();
    info.serialNumber = port.serialNumber().trimmed();
    if (port.hasVendorIdentifier())
        info.vendorId = port.vendorIdentifier();
    if (port.hasProductIdentifier())
        info.productId = port.productIdentifier();
    return info;
}

QString hexId(int id)
{
    // Four lowercase hex digits, zero-padded: 0x403 gives "0403".
    return QStringLiteral("%1").arg(id, 4, 16, QLatin1Char('0'));
}

} // namespace

QString PortInfo::usbIds() const
{
    if (vendorId == NoId && productId == NoId)
        return QString();
    // When only one ID is known, the other shows as "0000", since qMax raises NoId to 0.
    return hexId(qMax(vendorId, 0)) + QLatin1Char(':') + hexId(qMax(productId, 0));
}

QString PortInfo::summary() const
{
    QStringList parts;
    if (!description.isEmpty())
        parts << description;
    if (!serialNumber.isEmpty())
        parts << serialNumber;
    // Only the parts present are joined, so a single part comes without a separator.
    return parts.join(SummarySeparator);
}

bool PortInfo::operator==(const PortInfo &other) const
{
    // Every field counts, so a port whose adapter details changed under the same name compares
    // unequal.
    return name == other.name && description == other.description && manufacturer == other.manufacturer
           && serialNumber == other.serialNumber && vendorId == other.vendorId && productId == other.productId;
}

Ports systemPorts()
{
    Ports ports;
    for (const QSerialPortInfo &port : QSerialPortInfo::availablePorts())
        ports << infoOf(port);
    return ports;
}

QStringList systemPortNames()
{
    return names(systemPorts());
}

QStringList extraPortNames()
{
    QStringList names;
    const QString paths = qEnvironmentVariable(ExtraPortsVariable);
    // Empty pieces from doubled or trailing separators are skipped, and pieces blank after
    // trimming are too.
    for (const QString &path : paths.split(QDir::listSeparator(), Qt::SkipEmptyParts)) {
        const QString name = path.trimmed();
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

Ports named(const QStringList &names)
{
    Ports ports;
    for (const QString &name : names) {
        PortInfo info;
        info.name = name;
        ports << info;
    }
    return ports;
}

QStringList names(const Ports &ports)
{
    QStringList list;
    for (const PortInfo &port : ports)
        list << port.name;
    return list;
}

Ports present(const Ports &platform)
{
    Ports ports;
    QStringList seen;
    for (const PortInfo &port : platform + named(extraPortNames())) {
        // The first entry of a name wins, so a platform port keeps its adapter details when the
        // variable names it as well.
        if (seen.contains(port.name))
            continue;
        seen << port.name;
        ports << port;
    }
    return ports;
}

} // namespace PortList
