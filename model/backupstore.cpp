/*
 * Keeps backups of a modem's configuration image as settings files in one folder and holds that
 * folder to a bounded count. save creates the folder, then names the file from the time, a
 * file-safe port name and the identification code. It picks a free variant of that name, writes
 * the image and then prunes. Because names begin with a timestamp that sorts as text, backups()
 * sorted by name lists oldest first, and prune removes from the front. Only names matching
 * backupName are listed, so other files in the folder are never removed.
 */
#include "model/backupstore.h"

#include "model/configmodel.h"
#include "model/derivedfigures.h"
#include "model/product.h"
#include "model/settingsfile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// Fixed-width fields ordered year to second, so sorting names as text sorts them by time.
constexpr char TimeFormat[] = "yyyy-MM-dd_HH-mm-ss";

// Date, time, port, code, and a number when one second saw two backups.
const QRegularExpression &backupName()
{
    // The port part allows only the characters fileSafePort leaves; the code part is digits and
    // hyphens as identText writes them; the optional "_N" comes from freeName.
    static const QRegularExpression name(QStringLiteral(
        "^\\d{4}-\\d{2}-\\d{2}_\\d{2}-\\d{2}-\\d{2}_[A-Za-z0-9._-]*_[0-9-]+(_\\d+)?\\.diz$"));
    return name;
}

// "/dev/ttyUSB0" as "ttyUSB0", "/dev/pts/3" as "pts-3", "\\.\COM3" as "COM3".
QString fileSafePort(QString port)
{
    // After "/dev/pts/3" loses "/dev/", the slash left inside is handled by the replacement below.
    for (const char *prefix : {"/dev/", "\\\\.\\"})
        if (port.startsWith(QLatin1String(prefix)))
            port = port.mid(int(qstrlen(prefix)));
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9.]+"));
    // Each run of other characters becomes one hyphen: "pts/3" becomes "pts-3".
    port.replace(unsafe, QStringLiteral("-"));
    // A port that reduces to nothing still gets a non-empty name.
    return port.isEmpty() ? QStringLiteral("port") : port;
}

QString identText(const DerivedFigures::IdentCode &code)
{
    QStringList parts;
    // Each byte in decimal, joined by hyphens: bytes 3, 16, 4 give "3-16-4".
    for (quint8 byte : code)
        parts << QString::number(byte);
    return parts.join(QLatin1Char('-'));
}

} // namespace

BackupStore::BackupStore(const QString &folder) : dir(folder.isEmpty() ? defaultFolder() : folder) {}

QString BackupStore::defaultFolder()
{
    // Named here rather than by the running program, so dizctl's backups lie
    // beside the window's, where File > Restore a Backup looks.
    return QStringLiteral("%1/%2/%3/backups")
        .arg(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
             QLatin1String(Product::Organization), QLatin1String(Product::Application));
}

QString BackupStore::fileName(const QDateTime &when, const QString &port, const QString &identCode)
{
    return QStringLiteral("%1_%2_%3.%4")
        .arg(when.toString(QLatin1String(TimeFormat)), fileSafePort(port), identCode,
             QLatin1String(SettingsFile::Suffix));
}

BackupStore::Result BackupStore::save(const RangeSettings &range, const ConfigModel &model, const QString &port,
                                      const QDateTime &when) const
{
    Result result;
    if (!QDir().mkpath(dir)) {
        result.reason = QStringLiteral("cannot create the folder %1").arg(QDir::toNativeSeparators(dir));
        return result;
    }
    const QString name = fileName(when, port, identText(DerivedFigures::of(range, model).identCode));
    const QString path = QDir(dir).filePath(freeName(name));
    const SettingsFile::SaveResult saved = SettingsFile::save(path, model.image());
    if (!saved.ok) {
        result.reason = QStringLiteral("%1 %2").arg(QDir::toNativeSeparators(path), saved.reason);
        return result;
    }
    result.ok = true;
    result.path = path;
    // Pruning runs only after a successful write, so a failed save never removes older backups.
    prune();
    return result;
}

// The name, or the name with "_2", "_3"... when a backup of the same second has it.
QString BackupStore::freeName(const QString &name) const
{
    const QDir folder(dir);
    const QString stem = QFileInfo(name).completeBaseName();
    QString free = name;
    // n starts at 2, so the first clash gives "stem_2.diz"; completeBaseName strips only the last
    // suffix, keeping dots in the port name.
    for (int n = 2; folder.exists(free); ++n)
        free = QStringLiteral("%1_%2.%3").arg(stem).arg(n).arg(QLatin1String(SettingsFile::Suffix));
    return free;
}

QStringList BackupStore::backups() const
{
    QStringList names;
    const QStringList pattern{QStringLiteral("*.") + QLatin1String(SettingsFile::Suffix)};
    const QStringList all = QDir(dir).entryList(pattern, QDir::Files, QDir::Name);
    for (const QString &name : all)
        if (backupName().match(name).hasMatch())
            names << name;
    return names;
}

void BackupStore::prune() const
{
    const QStringList names = backups();
    QDir folder(dir);
    // Removes the first names.size() - Kept names: with 503 backups and Kept at 500 the three
    // oldest go; with fewer than Kept the loop does not run.
    for (int i = 0; i < names.size() - Kept; ++i)
        folder.remove(names.at(i));
}
