#ifndef PORTLIST_H
#define PORTLIST_H

#include <QStringList>

// The serial ports a user can choose from: the ones the platform lists, in
// its order, then the full device paths named in DIZ_EXTRA_PORTS (separated
// by QDir::listSeparator()), which covers pseudo-terminals and network serial
// bridges the platform never lists. Each name once.
namespace PortList {

// The environment variable that names the extra ports.
constexpr char ExtraPortsVariable[] = "DIZ_EXTRA_PORTS";

QStringList systemPortNames();
QStringList extraPortNames();
// `platformNames` followed by the extra ports, without repeats.
QStringList present(const QStringList &platformNames);

} // namespace PortList

#endif // PORTLIST_H
