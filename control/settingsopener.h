#ifndef SETTINGSOPENER_H
#define SETTINGSOPENER_H

#include <QByteArray>
#include <QString>
#include <QStringList>

struct RangeSettings;

// A settings file of either form, a 148-byte image (".diz") or its readable
// JSON form (".json"), read onto a configuration without touching it: what
// Open Settings, Restore a Backup and Compare with Settings File share.
namespace SettingsOpener {

struct Opened {
    bool ok = false;
    QString reason; // why the file was refused, a phrase naming no path
    // The configuration `base` becomes with the file: a short image file
    // loads its whole blocks and keeps the rest of `base`.
    QByteArray image;
    bool complete = true;      // every block came from the file
    QStringList blockNames;    // the blocks it held, when not complete
    qint64 ignoredBytes = 0;   // an image file's bytes past its 148
};

Opened open(const QString &path, const QByteArray &base, const RangeSettings &range);

} // namespace SettingsOpener

#endif // SETTINGSOPENER_H
