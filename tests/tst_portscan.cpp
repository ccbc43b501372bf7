#include "widgets/portscan.h"

#include <QFile>
#include <QMutex>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <memory>

// An enumeration for PortLister: answers the list as it stands when it
// begins, after `delayMs`, and notes where and how often it ran. The lister
// calls it on its own thread while the test changes it, so all is guarded.
struct SlowEnumeration
{
    QStringList operator()()
    {
        ++calls;
        ++running;
        if (QThread::currentThread() != askingThread)
            offThread = true;
        QStringList answer;
        {
            QMutexLocker lock(&mutex);
            answer = ports;
        }
        QThread::msleep(ulong(delayMs));
        --running;
        return answer;
    }
    void set(const QStringList &names)
    {
        QMutexLocker lock(&mutex);
        ports = names;
    }

    int delayMs = 0;
    QThread *askingThread = QThread::currentThread();
    std::atomic<int> calls{0};
    std::atomic<int> running{0};
    std::atomic<bool> offThread{false};
    QMutex mutex;
    QStringList ports;
};

// The platform's port list stands behind a counting enumeration; a temporary
// directory plays the device directory.
class TstPortScan : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void unchangedDirectoryIsNotEnumeratedAgain();
    void portPluggedAndPulledIsSeen();
    void withoutDeviceDirectoryEveryCallEnumerates();
    void listerAnswersOnItsOwnersThread();
    void requestsDuringAnEnumerationMergeIntoOne();
    void listerDestroyedWhileListing();

private:
    PortScan scanOf(const QString &directory);
    void addNode(const QString &name);

    QScopedPointer<QTemporaryDir> dev;
    QStringList platform;
    int enumerations = 0;
};

void TstPortScan::init()
{
    dev.reset(new QTemporaryDir);
    QVERIFY(dev->isValid());
    addNode("ttyS0");
    platform = QStringList{"ttyS0"};
    enumerations = 0;
}

PortScan TstPortScan::scanOf(const QString &directory)
{
    return PortScan([this] { ++enumerations; return PortList::named(platform); }, directory);
}

void TstPortScan::addNode(const QString &name)
{
    QFile node(dev->filePath(name));
    QVERIFY(node.open(QIODevice::WriteOnly));
}

void TstPortScan::unchangedDirectoryIsNotEnumeratedAgain()
{
    PortScan scan = scanOf(dev->path());
    for (int i = 0; i < 10; ++i)
        QCOMPARE(PortList::names(scan()), QStringList{"ttyS0"});
    // The start, and the one more that follows every change.
    QCOMPARE(enumerations, 2);
}

void TstPortScan::portPluggedAndPulledIsSeen()
{
    PortScan scan = scanOf(dev->path());
    scan();
    scan();

    // The node appears a moment before the platform lists the port.
    addNode("ttyUSB0");
    QCOMPARE(PortList::names(scan()), QStringList{"ttyS0"});
    platform << "ttyUSB0";
    QCOMPARE(PortList::names(scan()), (QStringList{"ttyS0", "ttyUSB0"}));
    QCOMPARE(PortList::names(scan()), (QStringList{"ttyS0", "ttyUSB0"}));
    QCOMPARE(enumerations, 4);

    // The node goes a moment before the platform forgets the port.
    QVERIFY(QFile::remove(dev->filePath("ttyUSB0")));
    QCOMPARE(PortList::names(scan()), (QStringList{"ttyS0", "ttyUSB0"}));
    platform.removeLast();
    QCOMPARE(PortList::names(scan()), QStringList{"ttyS0"});
    QCOMPARE(PortList::names(scan()), QStringList{"ttyS0"});
    QCOMPARE(enumerations, 6);
}

void TstPortScan::withoutDeviceDirectoryEveryCallEnumerates()
{
    PortScan scan = scanOf(dev->filePath("absent"));
    scan();
    platform << "COM3";
    QCOMPARE(PortList::names(scan()), (QStringList{"ttyS0", "COM3"}));
    QCOMPARE(enumerations, 2);
}

void TstPortScan::listerAnswersOnItsOwnersThread()
{
    auto source = std::make_shared<SlowEnumeration>();
    source->set({"ttyS0", "ttyUSB0"});
    source->delayMs = 300;
    PortLister lister([source] { return PortList::named((*source)()); });
    QThread *answeredOn = nullptr;
    QStringList answer;
    connect(&lister, &PortLister::listed, this, [&](const PortList::Ports &ports) {
        answeredOn = QThread::currentThread();
        answer = PortList::names(ports);
    });
    QSignalSpy listed(&lister, &PortLister::listed);

    QElapsedTimer clock;
    clock.start();
    lister.request();
    QVERIFY(clock.elapsed() < 100);
    QVERIFY(lister.isListing());
    QVERIFY(listed.wait(5000));
    QVERIFY(!lister.isListing());
    QVERIFY(source->offThread);
    QCOMPARE(answeredOn, QThread::currentThread());
    QCOMPARE(answer, (QStringList{"ttyS0", "ttyUSB0"}));
}

void TstPortScan::requestsDuringAnEnumerationMergeIntoOne()
{
    auto source = std::make_shared<SlowEnumeration>();
    source->set({"ttyS0"});
    source->delayMs = 150;
    PortLister lister([source] { return PortList::named((*source)()); });
    QSignalSpy listed(&lister, &PortLister::listed);

    lister.request();
    for (int i = 0; i < 50; ++i)
        lister.request();
    // Changed after the requests: the merged enumeration, which starts when
    // the first ends, must see it.
    source->set({"ttyS0", "ttyUSB0"});
    QTRY_COMPARE_WITH_TIMEOUT(listed.count(), 2, 5000);
    QVERIFY(!listed.wait(500));
    QCOMPARE(source->calls.load(), 2);
    QCOMPARE(PortList::names(listed.last().at(0).value<PortList::Ports>()), (QStringList{"ttyS0", "ttyUSB0"}));

    // Idle again: the next request is served on its own.
    lister.request();
    QVERIFY(listed.wait(5000));
    QCOMPARE(source->calls.load(), 3);
}

void TstPortScan::listerDestroyedWhileListing()
{
    auto source = std::make_shared<SlowEnumeration>();
    source->delayMs = 400;
    auto lister = std::make_unique<PortLister>([source] { return PortList::named((*source)()); });
    int answers = 0;
    connect(lister.get(), &PortLister::listed, this, [&] { ++answers; });
    lister->request();
    lister->request();
    QTRY_COMPARE_WITH_TIMEOUT(source->running.load(), 1, 2000);

    lister.reset();
    // The destructor waited for the enumeration and dropped the merged request.
    QCOMPARE(source->running.load(), 0);
    QTest::qWait(600);
    QCOMPARE(source->calls.load(), 1);
    QCOMPARE(answers, 0);
}

QTEST_GUILESS_MAIN(TstPortScan)
#include "tst_portscan.moc"
