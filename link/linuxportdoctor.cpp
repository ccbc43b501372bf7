/*
 * Explains why a serial device may fail to open on Linux. access() stats the device node and
 * reports its mode text, owner, group and permission bits, and whether this process holds that
 * group now or the group database only lists the user in it. holders() first looks for a live lock
 * file naming a pid, then scans each process's descriptor links for the device, merging both
 * findings by pid. The second constructor takes other lock and process directories; the default
 * one uses the system paths. On other platforms, platform() hands out the base PortDoctor.
 */
#include "link/linuxportdoctor.h"

#ifdef Q_OS_LINUX

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace {

// The trailing slash matters both ways: "ttyUSB0" becomes "/dev/ttyUSB0", and lockFileName strips
// exactly this prefix.
const QString DeviceDirectory = QStringLiteral("/dev/");

QStringList serialLockDirectories()
{
    // The list order is the search order, and addLockHolder stops at the first live lock; the last
    // entry depends on the environment.
    return {QStringLiteral("/var/lock"),        QStringLiteral("/etc/locks"),
            QStringLiteral("/var/spool/locks"), QStringLiteral("/var/spool/uucp"),
            QStringLiteral("/tmp"),             QStringLiteral("/var/tmp"),
            QStringLiteral("/var/lock/lockdev"), QStringLiteral("/run/lock"),
            QStandardPaths::writableLocation(QStandardPaths::TempLocation)};
}

// "crw-rw----".
QString modeText(mode_t mode)
{
    QString text;
    // Only character devices, directories and links get a type letter; any other kind shows '-'.
    text += S_ISCHR(mode) ? QLatin1Char('c') : S_ISDIR(mode) ? QLatin1Char('d') : S_ISLNK(mode) ? QLatin1Char('l')
                                                                                               : QLatin1Char('-');
    // bits and letters pair by index, so a character device with mode 0660 reads "crw-rw----".
    const mode_t bits[] = {S_IRUSR, S_IWUSR, S_IXUSR, S_IRGRP, S_IWGRP, S_IXGRP, S_IROTH, S_IWOTH, S_IXOTH};
    const char letters[] = "rwxrwxrwx";
    for (int i = 0; i < 9; ++i)
        text += (mode & bits[i]) ? QLatin1Char(letters[i]) : QLatin1Char('-');
    return text;
}

QString userName(uid_t uid)
{
    const passwd *entry = getpwuid(uid);
    // A uid with no database entry shows as its number, such as "1000".
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString::number(uid);
}

bool processHasGroup(gid_t gid)
{
    // The effective group counts as held even if it is not among the supplementary groups.
    if (getegid() == gid)
        return true;
    // Called with 0 to learn the count; on failure (-1) the vector is empty and nothing is found.
    const int count = getgroups(0, nullptr);
    std::vector<gid_t> groups(size_t(qMax(count, 0)));
    const int got = count > 0 ? getgroups(count, groups.data()) : 0;
    // Only the entries actually returned are searched, which may be fewer than first counted.
    return std::find(groups.begin(), groups.begin() + qMax(got, 0), gid) != groups.begin() + qMax(got, 0);
}

// The group database lists the user in the group, or has it as the user's own.
bool userListedIn(const group *entry)
{
    // An unknown user or an unknown group (null entry) counts as not listed.
    const passwd *user = getpwuid(geteuid());
    if (!user || !entry)
        return false;
    // The user's primary group counts without appearing among the group's members.
    if (user->pw_gid == entry->gr_gid)
        return true;
    for (char **member = entry->gr_mem; member && *member; ++member)
        if (qstrcmp(*member, user->pw_name) == 0)
            return true;
    return false;
}

} // namespace

LinuxPortDoctor::LinuxPortDoctor()
    : LinuxPortDoctor(serialLockDirectories(), QStringLiteral("/proc"))
{
}

LinuxPortDoctor::LinuxPortDoctor(QStringList lockDirectories, QString procDirectory)
    : lockDirectories(std::move(lockDirectories))
    , procDirectory(std::move(procDirectory))
{
}

QString LinuxPortDoctor::devicePath(const QString &port) const
{
    // Any slash means a path given as is, e.g. "/dev/pts/3"; a bare name is taken from /dev/.
    return port.contains(QLatin1Char('/')) ? port : DeviceDirectory + port;
}

PortDoctor::Access LinuxPortDoctor::access(const QString &device) const
{
    Access node;
    struct stat info {};
    const QByteArray path = QFile::encodeName(device);
    // On stat failure the node is returned untouched, so exists stays unset.
    if (::stat(path.constData(), &info) != 0)
        return node;
    node.exists = true;
    // The read-and-write check runs with the real user's identity, as access(2) does.
    node.mayOpen = ::access(path.constData(), R_OK | W_OK) == 0;
    node.detailed = true;
    node.mode = modeText(info.st_mode);
    node.owner = userName(info.st_uid);
    const group *entry = getgrgid(info.st_gid);
    node.group = entry ? QString::fromLocal8Bit(entry->gr_name) : QString::number(info.st_gid);
    // Says only that the group's bits allow both read and write, not that this user belongs to it.
    node.groupMayOpen = (info.st_mode & S_IRGRP) && (info.st_mode & S_IWGRP);
    node.inGroupNow = processHasGroup(info.st_gid);
    // True here but false in inGroupNow means the database already lists the user while this
    // session lacks the group.
    node.inGroupListed = userListedIn(entry);
    return node;
}

QString LinuxPortDoctor::joinGroupCure(const QString &group) const
{
    return QCoreApplication::translate("PortDoctor", "run 'sudo usermod -aG %1 $USER', then log out and in again")
        .arg(group);
}

QString LinuxPortDoctor::lockFileName(const QString &device)
{
    // A path outside /dev/ keeps its leading slash, which becomes '_': "/tmp/tty" gives
    // "LCK.._tmp_tty".
    QString name = device.startsWith(DeviceDirectory) ? device.mid(DeviceDirectory.size()) : device;
    return QStringLiteral("LCK..") + name.replace(QLatin1Char('/'), QLatin1Char('_'));
}

QVector<PortDoctor::Holder> LinuxPortDoctor::holders(const QString &device) const
{
    QVector<Holder> found;
    // The lock holder goes first so that addOpenHolders can mark the same pid as open instead of
    // adding it twice.
    addLockHolder(device, &found);
    addOpenHolders(device, &found);
    return found;
}

void LinuxPortDoctor::addLockHolder(const QString &device, QVector<Holder> *found) const
{
    const QString name = lockFileName(device);
    for (const QString &directory : lockDirectories) {
        QFile lock(QDir(directory).filePath(name));
        if (!lock.open(QIODevice::ReadOnly))
            continue;
        // The pid on the first line, as text (QLockFile, uucp) or as a binary int (old tools).
        const QList<QByteArray> lines = lock.read(4096).split('\n');
        bool numeric = false;
        const qint64 pid = lines.value(0).trimmed().toLongLong(&numeric);
        // A pid with no directory under the process directory is dead; the search moves on to the
        // next lock directory.
        if (!numeric || pid <= 0 || !QFileInfo::exists(QStringLiteral("%1/%2").arg(procDirectory).arg(pid)))
            continue; // stale: whoever opens next removes it
        QString program = programOf(pid);
        if (program.isEmpty())
            program = QFileInfo(QString::fromLocal8Bit(lines.value(1).trimmed())).fileName();
        found->append({program, pid, true, false});
        // Only the first live lock found is reported.
        return;
    }
}

void LinuxPortDoctor::addOpenHolders(const QString &device, QVector<Holder> *found) const
{
    // Resolving links lets a by-id alias match the targets of descriptor links; a missing device
    // yields an empty path and no search.
    const QString target = QFileInfo(device).canonicalFilePath();
    if (target.isEmpty())
        return;
    const QStringList processes = QDir(procDirectory).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : processes) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        if (!numeric)
            continue;
        // Other users' descriptors are hidden unless this is root; their lock file still tells.
        const QDir fds(QStringLiteral("%1/%2/fd").arg(procDirectory, entry));
        // An unreadable descriptor directory lists nothing, so that process is skipped.
        const QStringList links = fds.entryList(QDir::System | QDir::NoDotAndDotDot);
        const bool holds = std::any_of(links.cbegin(), links.cend(), [&fds, &target](const QString &fd) {
            return QFile::symLinkTarget(fds.filePath(fd)) == target;
        });
        if (!holds)
            continue;
        const auto same = std::find_if(found->begin(), found->end(), [pid](const Holder &h) { return h.pid == pid; });
        if (same != found->end())
            same->open = true;
        else
            found->append({programOf(pid), pid, false, true});
    }
}

QString LinuxPortDoctor::programOf(qint64 pid) const
{
    QFile comm(QStringLiteral("%1/%2/comm").arg(procDirectory).arg(pid));
    if (!comm.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLocal8Bit(comm.readAll().trimmed());
}

const PortDoctor &PortDoctor::platform()
{
    // A single instance per process, built on the first call.
    static const LinuxPortDoctor doctor;
    return doctor;
}

#else // Q_OS_LINUX

const PortDoctor &PortDoctor::platform()
{
    static const PortDoctor doctor;
    return doctor;
}

#endif // Q_OS_LINUX
