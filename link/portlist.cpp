#include "link/portlist.h"

#include <QDir>
#include <QSerialPortInfo>

namespace PortList {

QStringList systemPortNames()
{
    QStringList names;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        names << info.portName();
    return names;
}

QStringList extraPortNames()
{
    QStringList names;
    const QString paths = qEnvironmentVariable(ExtraPortsVariable);
    for (const QString &path : paths.split(QDir::listSeparator(), Qt::SkipEmptyParts)) {
        const QString name = path.trimmed();
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

QStringList present(const QStringList &platformNames)
{
    QStringList names;
    for (const QString &name : platformNames + extraPortNames())
        if (!names.contains(name))
            names << name;
    return names;
}

} // namespace PortList
