/*
 * Finds the ports that match the pattern on each timer tick and turns the difference from the last
 * look into appeared and disappeared signals. The pattern's kind is decided once in the
 * constructor. Device path globs are matched against the file system; port-name globs and USB ids
 * are matched against the platform's port list. look() keeps two sets between ticks: seenOnce
 * holds the ports seen on the previous look only, and settled holds those already announced. A
 * port is thus announced on its second look in a row and withdrawn on the first look that misses
 * it.
 */
#include "portwatch.h"

#include "link/portlist.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>

#include <utility>

namespace {

// What QSerialPortInfo says of a port's adapter, matched by device path.
struct Adapter {
    // The canonical path, so that a link to a device and the device node itself compare equal.
    QString location;
    QString serial;
};

QList<Adapter> adapters()
{
    QList<Adapter> list;
    for (const QSerialPortInfo &port : QSerialPortInfo::availablePorts())
        list << Adapter{QFileInfo(port.systemLocation()).canonicalFilePath(), port.serialNumber().trimmed()};
    return list;
}

// "0403:6001": the pattern names a USB adapter, not ports.
bool isUsbId(const QString &pattern)
{
    // Exactly four hex digits, a colon and four more: "0403:6001" matches, while "403:6001" does
    // not and is taken as a port-name glob.
    static const QRegularExpression form(QStringLiteral("^[0-9A-Fa-f]{4}:[0-9A-Fa-f]{4}$"));
    return form.match(pattern).hasMatch();
}

// A port whose adapter lacks either id is no USB adapter the pattern could
// name (usbIds() would fill the missing one with "0000").
bool hasUsbId(const PortList::PortInfo &port, const QString &usbId)
{
    // Compared case-insensitively, so a pattern with "a" matches an id written with "A".
    return port.vendorId != PortList::PortInfo::NoId && port.productId != PortList::PortInfo::NoId
           && port.usbIds().compare(usbId, Qt::CaseInsensitive) == 0;
}

} // namespace

// The USB id form is tested first, so such a pattern is never read as a port name; any '/' makes
// the pattern a path glob.
PortWatch::PortWatch(const QString &pattern, QObject *parent)
    : QObject(parent)
    , pattern(pattern)
    , kind(isUsbId(pattern)                      ? Kind::UsbAdapter
           : pattern.contains(QLatin1Char('/')) ? Kind::DevicePaths
                                                : Kind::PortNames)
{
    if (kind == Kind::PortNames)
        portNameGlob.setPattern(QRegularExpression::wildcardToRegularExpression(pattern));
    timer.setInterval(PollMs);
    connect(&timer, &QTimer::timeout, this, &PortWatch::look);
}

void PortWatch::start()
{
    // Looks at once, so `waiting` comes without delay; a port seen now is still announced only on
    // the next look, PollMs later.
    look();
    timer.start();
}

void PortWatch::stop()
{
    timer.stop();
}

void PortWatch::look()
{
    const QHash<QString, QString> now = matching();
    // Only the very first look can say `waiting`; ports that go away later do not bring it back.
    if (!looked && now.isEmpty())
        emit waiting();
    looked = true;
    // The keys are copied first because the loop removes entries from `settled`.
    const QList<QString> known = settled.keys();
    for (const QString &port : known) {
        if (!now.contains(port)) {
            settled.remove(port);
            emit disappeared(port);
        }
    }
    QSet<QString> fresh;
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        if (settled.contains(it.key()))
            continue;
        if (!seenOnce.contains(it.key())) {
            fresh.insert(it.key());
            continue;
        }
        settled.insert(it.key(), it.value());
        emit appeared(it.key(), it.value());
    }
    // Replaced, not added to: a port seen on one look, missed on the next and back on the third is
    // seen once again, and is announced only on the fourth.
    seenOnce = fresh;
}

QHash<QString, QString> PortWatch::matching() const
{
    if (kind == Kind::DevicePaths)
        return matchingPaths();
    return matchingSystemPorts();
}

QHash<QString, QString> PortWatch::matchingPaths() const
{
    // Only the last part of the pattern is a filter; the directory is taken as it is written.
    // QDir::System lets device nodes and links through.
    const QFileInfo where(pattern);
    const QDir dir = where.dir();
    QHash<QString, QString> found;
    const QStringList names =
        dir.entryList({where.fileName()}, QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : names) {
        const QString path = dir.filePath(name);
        // A link left behind by a device that went away leads nowhere.
        if (QFileInfo::exists(path) && !QFileInfo(path).isDir())
            found.insert(path, QString());
    }
    // No file matched, so the adapter list is not read.
    if (found.isEmpty())
        return found;
    const QList<Adapter> known = adapters();
    for (auto it = found.begin(); it != found.end(); ++it) {
        // A path with no adapter at its canonical location keeps an empty serial number.
        const QString device = QFileInfo(it.key()).canonicalFilePath();
        for (const Adapter &adapter : known)
            if (adapter.location == device)
                it.value() = adapter.serial;
    }
    return found;
}

QHash<QString, QString> PortWatch::matchingSystemPorts() const
{
    QHash<QString, QString> found;
    for (const PortList::PortInfo &port : PortList::systemPorts()) {
        // Any kind but DevicePaths comes here: a USB id is matched by adapter ids, a glob by port
        // name.
        const bool matches = kind == Kind::UsbAdapter ? hasUsbId(port, pattern)
                                                        : portNameGlob.match(port.name).hasMatch();
        if (matches)
            found.insert(port.name, port.serialNumber);
    }
    return found;
}
