#ifndef LINUXPORTDOCTOR_H
#define LINUXPORTDOCTOR_H

#include "link/portdoctor.h"

#ifdef Q_OS_LINUX

#include <QStringList>

// What Linux tells of a serial device: its node's mode, owner and group
// against this user's groups (stat, the group database), the lock file a
// program opening it with QSerialPort or another serial tool took
// (LCK..ttyUSB0 under /var/lock and the like: its first line is the pid),
// and the processes that have it open (/proc/*/fd).
class LinuxPortDoctor : public PortDoctor
{
public:
    // `lockDirectories`: where lock files are looked for, in QSerialPort's
    // order; `procDirectory`: the process file system.
    LinuxPortDoctor();
    LinuxPortDoctor(QStringList lockDirectories, QString procDirectory);

    QString devicePath(const QString &port) const override;
    Access access(const QString &device) const override;
    QVector<Holder> holders(const QString &device) const override;
    QString joinGroupCure(const QString &group) const override;

    // "LCK..ttyUSB0" for /dev/ttyUSB0, "LCK..pts_3" for /dev/pts/3.
    static QString lockFileName(const QString &device);

private:
    void addLockHolder(const QString &device, QVector<Holder> *found) const;
    void addOpenHolders(const QString &device, QVector<Holder> *found) const;
    QString programOf(qint64 pid) const;

    QStringList lockDirectories;
    QString procDirectory;
};

#endif // Q_OS_LINUX

#endif // LINUXPORTDOCTOR_H
