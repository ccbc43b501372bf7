#ifndef BACKUPSTORE_H
#define BACKUPSTORE_H

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

class ConfigModel;
struct RangeSettings;

// The configurations modems held before a WRITE replaced them, each kept as
// a settings file in one folder, named by when, which port and the
// identification code ("2026-12-13_18-55-02_ttyUSB0_3-16-4-10-2.diz"). The
// newest Kept are kept; only files of this naming are ever removed. A folder
// that cannot be written is said, and the WRITE goes on without its backup.
class BackupStore
{
public:
    static constexpr int Kept = 500;

    struct Result {
        bool ok = false;
        QString path;   // the backup written
        QString reason; // why none was written: "cannot create the folder /x"
    };

    // The folder; an empty one stands for defaultFolder().
    explicit BackupStore(const QString &folder = QString());

    // The configurator's data folder, the window's and dizctl's alike, and "backups" in it.
    static QString defaultFolder();
    const QString &folder() const { return dir; }

    // Saves `model`'s 148 bytes as read from the modem on `port` at `when`,
    // then removes the oldest backups beyond Kept.
    Result save(const RangeSettings &range, const ConfigModel &model, const QString &port,
                const QDateTime &when = QDateTime::currentDateTime()) const;

    // The name a backup gets: the port's name made fit for a file name.
    static QString fileName(const QDateTime &when, const QString &port, const QString &identCode);
    // The backups in the folder, oldest first, by name.
    QStringList backups() const;

private:
    QString freeName(const QString &name) const;
    void prune() const;

    QString dir;
};

#endif // BACKUPSTORE_H
