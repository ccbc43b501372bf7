#ifndef PORTSCAN_H
#define PORTSCAN_H

#include <QString>
#include <QStringList>

#include <functional>

// The platform's serial ports, enumerated again only when the entries of the
// device directory have changed. Enumerating walks every terminal device the
// system knows (hundreds on Linux) and costs milliseconds of CPU; listing the
// device directory costs microseconds, and no port comes or goes without its
// device node doing the same. After a change the next call enumerates once
// more, for a device that was still being added or removed at the first.
// Where there is no device directory (Windows) every call enumerates.
class PortScan
{
public:
    using Enumerate = std::function<QStringList()>;

    explicit PortScan(Enumerate enumerate, QString deviceDirectory = QStringLiteral("/dev"));

    QStringList operator()();

private:
    Enumerate enumerate;
    QString deviceDirectory;
    QStringList lastEntries;
    QStringList lastNames;
    int scansDue = 0;
};

#endif // PORTSCAN_H
