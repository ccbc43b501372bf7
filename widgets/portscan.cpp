#include "widgets/portscan.h"

#include <QCoreApplication>
#include <QDir>

namespace {

// The first enumeration after a change, and one more.
constexpr int ScansAfterChange = 2;

} // namespace

PortScan::PortScan(Enumerate enumerate, QString deviceDirectory)
    : enumerate(std::move(enumerate))
    , deviceDirectory(std::move(deviceDirectory))
{
}

PortList::Ports PortScan::operator()()
{
    const QDir dir(deviceDirectory);
    if (deviceDirectory.isEmpty() || !dir.exists())
        return enumerate();

    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Unsorted);
    if (entries != lastEntries) {
        lastEntries = entries;
        scansDue = ScansAfterChange;
    }
    if (scansDue > 0) {
        --scansDue;
        lastPorts = enumerate();
    }
    return lastPorts;
}

// Lives on the lister's thread; owns the enumeration so that nothing else
// ever calls it.
class PortListWorker : public QObject
{
    Q_OBJECT
public:
    explicit PortListWorker(PortLister::Enumerate enumerate)
        : enumerate(std::move(enumerate))
    {
    }

    void run() { emit listed(enumerate()); }

signals:
    void listed(PortList::Ports ports);

private:
    PortLister::Enumerate enumerate;
};

PortLister::PortLister(Enumerate enumerate, QObject *parent)
    : QObject(parent)
    , worker(new PortListWorker(std::move(enumerate)))
{
    qRegisterMetaType<PortList::Ports>();
    thread.setObjectName(QStringLiteral("port listing"));
    worker->moveToThread(&thread);
    connect(worker, &PortListWorker::listed, this, &PortLister::onListed, Qt::QueuedConnection);
    // Past this point the event loop is gone and the process may be tearing
    // down what an enumeration uses.
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &PortLister::stop);
    thread.start();
}

PortLister::~PortLister()
{
    stop();
}

void PortLister::stop()
{
    if (stopped)
        return;
    stopped = true;
    thread.quit();
    thread.wait();
    // The thread has ended, so nothing else can touch the worker.
    delete worker;
    worker = nullptr;
}

void PortLister::request()
{
    if (stopped)
        return;
    if (listing)
        requestedAgain = true;
    else
        start();
}

void PortLister::start()
{
    listing = true;
    requestedAgain = false;
    PortListWorker *w = worker;
    QMetaObject::invokeMethod(w, [w] { w->run(); }, Qt::QueuedConnection);
}

void PortLister::onListed(const PortList::Ports &ports)
{
    listing = false;
    if (requestedAgain && !stopped)
        start();
    emit listed(ports);
}

#include "portscan.moc"
