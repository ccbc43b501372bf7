/*
 * Turns a failed or attempted opening of a serial port into findings, each a text with an optional
 * cure. diagnosis() maps the serial error to notFound, noPermission or busy, asking the virtual
 * lookups devicePath, access and holders about the node and the programs that have it. examine()
 * runs the checks in order: access first, then a trial opening, then what holders report when it
 * opens. Culprits supplies ready cures for programs recognised by name. Subclasses change only the
 * lookups; every sentence is worded here.
 */
#include "link/portdoctor.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <iterator>

namespace {

// Programs known to take serial adapters behind the user's back, and what
// keeps them away.
struct Culprit {
    const char *program;
    const char *cure;
};

// The cure texts are only marked for translation here; busy() and holderFinding() pass them
// through tr() when they use them.
const Culprit Culprits[] = {
    {"ModemManager", QT_TRANSLATE_NOOP("PortDoctor",
                                       "ModemManager probes every new serial adapter for a mobile modem: wait "
                                       "half a minute and try again, or stop it with 'sudo systemctl disable "
                                       "--now ModemManager'")},
    {"brltty", QT_TRANSLATE_NOOP("PortDoctor",
                                 "brltty takes USB-serial adapters for Braille displays: unless you use one, "
                                 "remove it ('sudo apt remove brltty') and plug the adapter in again")},
};

// Compares names ignoring case and returns the matching entry, or nullptr for a program that is
// not listed, in which case callers fall back to a generic cure.
const Culprit *culpritOf(const QString &program)
{
    const auto found = std::find_if(std::cbegin(Culprits), std::cend(Culprits), [&program](const Culprit &c) {
        return program.compare(QLatin1String(c.program), Qt::CaseInsensitive) == 0;
    });
    return found == std::cend(Culprits) ? nullptr : found;
}

} // namespace

QString PortDoctor::Finding::sentence() const
{
    // With no cure the text stands alone; otherwise the two are joined by a colon, e.g. "Port X
    // was not found: plug the adapter in; after a replug it may have another name".
    return cure.isEmpty() ? text : PortDoctor::tr("%1: %2").arg(text, cure);
}

QString PortDoctor::devicePath(const QString &port) const
{
    // The base opens the name as given, so the device and the port coincide.
    return port;
}

PortDoctor::Access PortDoctor::access(const QString &device) const
{
    // Where ports are no files (COM3), only opening one tells.
    Access access;
    const QFileInfo info(device);
    // The base always reports the node as present, so its permission errors never turn into
    // not-found.
    access.exists = true;
    // A name that is no file counts as openable; a file must be both readable and writable.
    // detailed stays false, so noPermission() gives its short form.
    access.mayOpen = !info.exists() || (info.isReadable() && info.isWritable());
    return access;
}

QVector<PortDoctor::Holder> PortDoctor::holders(const QString &) const
{
    // Knowing no holders makes busy() blame "another program" in general.
    return {};
}

QString PortDoctor::joinGroupCure(const QString &group) const
{
    return tr("ask the administrator to add you to group %1").arg(group);
}

QString PortDoctor::holderName(const Holder &holder)
{
    return tr("%1 (pid %2)").arg(holder.program).arg(holder.pid);
}

QString PortDoctor::whyNotOpen(const QString &port, QSerialPort::SerialPortError error,
                               const QString &errorText) const
{
    return diagnosis(port, error, errorText).sentence();
}

PortDoctor::Finding PortDoctor::diagnosis(const QString &port, QSerialPort::SerialPortError error,
                                          const QString &errorText) const
{
    const QString device = devicePath(port);
    switch (error) {
    case QSerialPort::DeviceNotFoundError:
        return notFound(port);
    case QSerialPort::PermissionError: {
        // The system says "permission" both for a port another program holds
        // and for one this user may not open.
        const Access node = access(device);
        // Only a lookup that reports no node turns a permission error into not-found.
        if (!node.exists)
            return notFound(port);
        if (!node.mayOpen)
            return noPermission(port, node);
        // The user may open the node, so another program must have it.
        return busy(port, holders(device));
    }
    default:
        // The system's errorText is shown only here, for errors that have no finding of their own.
        return {tr("Port %1 did not open (%2)").arg(port, errorText),
                tr("check that it is the modem's port, then try again")};
    }
}

PortDoctor::Finding PortDoctor::notFound(const QString &port) const
{
    return {tr("Port %1 was not found").arg(port),
            tr("plug the adapter in; after a replug it may have another name")};
}

PortDoctor::Finding PortDoctor::noPermission(const QString &port, const Access &node) const
{
    // Without detailed the mode, owner and group are unknown, so only the generic cure fits.
    if (!node.detailed)
        return {tr("No permission for %1").arg(port), tr("ask the administrator for read and write access to it")};
    // Reads like "crw-rw---- root:dialout": mode, then owner and group.
    const QString node3 = QStringLiteral("%1 %2:%3").arg(node.mode, node.owner, node.group);
    // Listed in the group database but not held by this process: the membership takes effect only
    // with a new login.
    if (node.groupMayOpen && !node.inGroupNow && node.inGroupListed)
        return {tr("No permission for %1 (%2; you were added to group %3 after you logged in)")
                    .arg(port, node3, node.group),
                tr("log out and in again")};
    // The group could open it, but the user is in it neither way, so the platform's way of joining
    // is offered.
    if (node.groupMayOpen && !node.inGroupNow)
        return {tr("No permission for %1 (%2; you are not in group %3)").arg(port, node3, node.group),
                joinGroupCure(node.group)};
    // Joining the group would not help, so only a change by the administrator can.
    return {tr("No permission for %1 (%2)").arg(port, node3),
            tr("only its owner may open it: ask the administrator for read and write access to it")};
}

PortDoctor::Finding PortDoctor::busy(const QString &port, const QVector<Holder> &holders) const
{
    if (holders.isEmpty())
        return {tr("Port %1 is in use by another program").arg(port), tr("close it and try again")};
    // The lock file's owner keeps everyone out; others that only have it
    // open (a program watching the line) do not.
    const bool locked = std::any_of(holders.cbegin(), holders.cend(), [](const Holder &h) { return h.lockFile; });
    QStringList names;
    QString cure;
    for (const Holder &holder : holders) {
        // Once some holder has the lock file, holders that merely have the port open are left out
        // of the names.
        if (locked && !holder.lockFile)
            continue;
        names << holderName(holder);
        const Culprit *culprit = culpritOf(holder.program);
        // Only the first recognised program's cure is kept: holders A (unlisted) and B (listed)
        // give B's cure, while the names list both.
        if (culprit && cure.isEmpty())
            cure = tr(culprit->cure);
    }
    return {tr("Port %1 is in use by %2").arg(port, names.join(QStringLiteral(", "))),
            cure.isEmpty() ? tr("close that program and try again") : cure};
}

PortDoctor::Finding PortDoctor::accessFinding(const QString &port, const Access &node) const
{
    if (!node.mayOpen)
        return noPermission(port, node);
    // problem is false: being allowed to open the node needs no cure.
    if (!node.detailed)
        return {tr("You may read and write %1").arg(port), {}, false};
    return {tr("You may read and write %1 (%2 %3:%4)").arg(port, node.mode, node.owner, node.group), {}, false};
}

PortDoctor::Finding PortDoctor::holderFinding(const Holder &holder) const
{
    const Culprit *culprit = culpritOf(holder.program);
    const QString cure = culprit ? tr(culprit->cure) : QString();
    // A lock file keeps every other program out; a program that only has the
    // port open shares it, and its bytes with it.
    if (holder.lockFile)
        return {tr("%1 holds the port's lock file").arg(holderName(holder)),
                cure.isEmpty() ? tr("close that program and try again") : cure};
    return {tr("%1 has the port open too, and may read the modem's replies").arg(holderName(holder)),
            cure.isEmpty() ? tr("close that program") : cure};
}

PortDoctor::Examination PortDoctor::examine(const QString &port) const
{
    Examination result;
    result.port = port;
    result.device = devicePath(port);
    const Access node = access(result.device);
    // A missing node ends the examination: opening it would only repeat the finding.
    if (!node.exists) {
        result.findings << notFound(port);
        return result;
    }
    result.findings << accessFinding(port, node);

    QSerialPort probe;
    probe.setPortName(port);
    // A real opening settles what the lookups cannot, such as a name that is no file.
    result.opens = probe.open(QIODevice::ReadWrite);
    if (result.opens) {
        // Closed at once: the probe only tests whether the port opens.
        probe.close();
        // Others that have it open share the modem's replies.
        for (const Holder &holder : holders(result.device))
            result.findings << holderFinding(holder);
        result.findings << Finding{tr("Port %1 opens").arg(port), {}, false};
        return result;
    }
    const Finding why = diagnosis(port, probe.error(), probe.errorString());
    // When access() already said the user may not open the node, a failed opening with a
    // permission error yields the same noPermission text, which is therefore not added a second
    // time.
    if (why.text != result.findings.constLast().text)
        result.findings << why;
    return result;
}
