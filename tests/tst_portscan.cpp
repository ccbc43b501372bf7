#include "widgets/portscan.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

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
    return PortScan([this] { ++enumerations; return platform; }, directory);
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
        QCOMPARE(scan(), QStringList{"ttyS0"});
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
    QCOMPARE(scan(), QStringList{"ttyS0"});
    platform << "ttyUSB0";
    QCOMPARE(scan(), (QStringList{"ttyS0", "ttyUSB0"}));
    QCOMPARE(scan(), (QStringList{"ttyS0", "ttyUSB0"}));
    QCOMPARE(enumerations, 4);

    // The node goes a moment before the platform forgets the port.
    QVERIFY(QFile::remove(dev->filePath("ttyUSB0")));
    QCOMPARE(scan(), (QStringList{"ttyS0", "ttyUSB0"}));
    platform.removeLast();
    QCOMPARE(scan(), QStringList{"ttyS0"});
    QCOMPARE(scan(), QStringList{"ttyS0"});
    QCOMPARE(enumerations, 6);
}

void TstPortScan::withoutDeviceDirectoryEveryCallEnumerates()
{
    PortScan scan = scanOf(dev->filePath("absent"));
    scan();
    platform << "COM3";
    QCOMPARE(scan(), (QStringList{"ttyS0", "COM3"}));
    QCOMPARE(enumerations, 2);
}

QTEST_GUILESS_MAIN(TstPortScan)
#include "tst_portscan.moc"
