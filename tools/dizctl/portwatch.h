#ifndef PORTWATCH_H
#define PORTWATCH_H

#include <QHash>
#include <QObject>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QTimer>

// Watches for the ports a pattern names to come and go, by looking every
// PollMs: a glob of device paths ("/dev/ttyUSB*", "/tmp/line/*"; wildcards in
// the last part only), a glob of the platform's port names ("ttyUSB*",
// "COM*"), or a USB adapter's "vendor:product" ("0403:6001"). A port counts
// once it has been seen on two looks in a row, so that a device node just
// created has its permissions before anything opens it.
class PortWatch : public QObject
{
    Q_OBJECT
public:
    static constexpr int PollMs = 250;

    explicit PortWatch(const QString &pattern, QObject *parent = nullptr);

    void start();
    void stop();

signals:
    // A port matching the pattern is there; `serial` is its adapter's USB
    // serial number, empty when the platform gives none.
    void appeared(const QString &port, const QString &serial);
    void disappeared(const QString &port);
    // The first look found no port matching; said once.
    void waiting();

private:
    // What the pattern names, decided once.
    enum class Kind { DevicePaths, PortNames, UsbAdapter };

    void look();
    // Port name -> USB serial number, for every port matching now.
    QHash<QString, QString> matching() const;
    QHash<QString, QString> matchingPaths() const;
    QHash<QString, QString> matchingSystemPorts() const;

    QString pattern;
    Kind kind;
    QRegularExpression portNameGlob; // for PortNames only
    QTimer timer;
    QHash<QString, QString> settled;
    QSet<QString> seenOnce; // on the last look, not yet settled
    bool looked = false;
};

#endif // PORTWATCH_H
