#ifndef PORTSCAN_H
#define PORTSCAN_H

#include "link/portlist.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>

#include <functional>

// The platform's serial ports with their adapters, enumerated again only when the entries of the
// device directory have changed. Enumerating walks every terminal device the
// system knows (hundreds on Linux) and costs milliseconds of CPU; listing the
// device directory costs microseconds, and no port comes or goes without its
// device node doing the same. After a change the next call enumerates once
// more, for a device that was still being added or removed at the first.
// Where there is no device directory (Windows) every call enumerates.
// Not thread-safe: one caller at a time (PortLister calls it on its thread).
class PortScan
{
public:
    using Enumerate = std::function<PortList::Ports()>;

    explicit PortScan(Enumerate enumerate, QString deviceDirectory = QStringLiteral("/dev"));

    PortList::Ports operator()();

private:
    Enumerate enumerate;
    QString deviceDirectory;
    QStringList lastEntries;
    PortList::Ports lastPorts;
    int scansDue = 0;
};

class PortListWorker;

// Runs an enumeration of ports on a thread of its own, so that a slow one
// (a platform's device database can take seconds) never stalls the thread
// that asks. The result comes back by value through a queued signal, on the
// thread the lister lives in.
//
// At most one enumeration is in flight. Requests made while one runs are
// merged into a single further enumeration, started as soon as it ends, so
// that the last answer is never older than the last request and requests
// never pile up.
//
// `enumerate` is called on the lister's thread only, one call at a time, and
// never after the lister is destroyed or the application is about to quit:
// the destructor waits for an enumeration in flight to end.
class PortLister : public QObject
{
    Q_OBJECT
public:
    using Enumerate = std::function<PortList::Ports()>;

    explicit PortLister(Enumerate enumerate, QObject *parent = nullptr);
    ~PortLister() override;

    void request();
    bool isListing() const { return listing; }

signals:
    void listed(const PortList::Ports &ports);

private:
    void start();
    void onListed(const PortList::Ports &ports);
    void stop();

    QThread thread;
    PortListWorker *worker;
    bool listing = false;
    bool requestedAgain = false;
    bool stopped = false;
};

#endif // PORTSCAN_H
