#ifndef PORTDOCTOR_H
#define PORTDOCTOR_H

#include <QCoreApplication>
#include <QSerialPort>
#include <QString>
#include <QVector>

// Says why a serial port will not open and what cures it: the device node's
// owner, group and mode against the user's groups, and the programs that
// hold the port. What it asks the platform lives in the overridable
// lookups; this portable base knows only whether the user may read and
// write the node, and that "another program" holds a busy port. The words
// are built here, from whatever the lookups tell.
class PortDoctor
{
    Q_DECLARE_TR_FUNCTIONS(PortDoctor)
public:
    // The device node as the platform keeps it.
    struct Access {
        bool exists = false;
        bool mayOpen = false;     // this user may read and write it
        bool detailed = false;    // the rest is known
        QString mode;             // "crw-rw----"
        QString owner;
        QString group;
        bool groupMayOpen = false; // the group may read and write it
        bool inGroupNow = false;   // this process has the group
        bool inGroupListed = false; // the group database lists the user in it
    };
    // A program that has the port, by its lock file or by holding it open.
    struct Holder {
        QString program;
        qint64 pid = 0;
        bool lockFile = false;
        bool open = false;
    };
    // One thing found, with what to do about it (empty when nothing is to do).
    struct Finding {
        QString text;
        QString cure;
        bool problem = true;
        QString sentence() const;
    };
    // Everything examine() found out about one port.
    struct Examination {
        QString port;
        QString device;
        bool opens = false;
        QVector<Finding> findings;
    };

    virtual ~PortDoctor() = default;

    // The doctor for the platform the program runs on.
    static const PortDoctor &platform();

    // The device node a port name opens (/dev/ttyUSB0 for ttyUSB0).
    virtual QString devicePath(const QString &port) const;
    virtual Access access(const QString &device) const;
    // The programs that have the port.
    virtual QVector<Holder> holders(const QString &device) const;
    // What makes a user a member of `group` on this platform.
    virtual QString joinGroupCure(const QString &group) const;

    // Why opening `port` failed with `error` (`errorText`: the system's words
    // for an error the doctor has none for), and the cure, in one sentence.
    QString whyNotOpen(const QString &port, QSerialPort::SerialPortError error, const QString &errorText) const;
    Finding diagnosis(const QString &port, QSerialPort::SerialPortError error, const QString &errorText) const;
    // Every check on `port`, the opening itself last.
    Examination examine(const QString &port) const;

    // "brltty (pid 812)".
    static QString holderName(const Holder &holder);

protected:
    Finding notFound(const QString &port) const;
    Finding noPermission(const QString &port, const Access &access) const;
    Finding busy(const QString &port, const QVector<Holder> &holders) const;
    Finding accessFinding(const QString &port, const Access &access) const;
    Finding holderFinding(const Holder &holder) const;
};

#endif // PORTDOCTOR_H
