#ifndef PORTLIST_H
#define PORTLIST_H

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVector>

// The serial ports a user can choose from: the ones the platform lists, in
// its order, then the full device paths named in DIZ_EXTRA_PORTS (separated
// by QDir::listSeparator()), which covers pseudo-terminals and network serial
// bridges the platform never lists. Each name once.
namespace PortList {

// The environment variable that names the extra ports.
constexpr char ExtraPortsVariable[] = "DIZ_EXTRA_PORTS";

// One port and what the platform says of the adapter behind it. The name is
// what the user picks; the serial number tells the same USB adapter under
// another name after a replug. Empty texts and NoId: the platform does not say.
struct PortInfo {
    static constexpr int NoId = -1;

    QString name;
    QString description;
    QString manufacturer;
    QString serialNumber;
    int vendorId = NoId;
    int productId = NoId;

    // "0403:6001", or empty when the port is no USB device.
    QString usbIds() const;
    // "FT232R USB UART · A10K3ZQ1": the description and the serial number,
    // whichever the platform gives; empty when it gives neither.
    QString summary() const;

    bool operator==(const PortInfo &other) const;
    bool operator!=(const PortInfo &other) const { return !(*this == other); }
};

using Ports = QVector<PortInfo>;

// The platform's ports with their adapters.
Ports systemPorts();
QStringList systemPortNames();
QStringList extraPortNames();
// Ports known by their names alone.
Ports named(const QStringList &names);
QStringList names(const Ports &ports);
// `platform` followed by the extra ports, without repeats.
Ports present(const Ports &platform);

} // namespace PortList

Q_DECLARE_METATYPE(PortList::PortInfo)
Q_DECLARE_METATYPE(PortList::Ports)

#endif // PORTLIST_H
