#include "control/settingsopener.h"

#include "model/configmodel.h"
#include "model/readablesettings.h"
#include "model/settingsfile.h"

#include <QFile>
#include <QFileInfo>

namespace {

bool isReadable(const QString &path)
{
    return QFileInfo(path).suffix().compare(QLatin1String(ReadableSettings::Suffix), Qt::CaseInsensitive) == 0;
}

// The readable form: only a regular file of a sensible size is read (a FIFO
// or a device would block or never end), in the image files' words.
SettingsOpener::Opened openReadable(const QString &path, const QByteArray &base, const RangeSettings &range)
{
    SettingsOpener::Opened opened;
    const QFileInfo info(path);
    QFile file(path);
    if (!info.exists()) {
        opened.reason = QStringLiteral("does not exist");
    } else if (!info.isFile()) {
        opened.reason = QStringLiteral("not a regular file");
    } else if (info.size() > SettingsOpener::LargestReadable) {
        opened.reason = QStringLiteral("larger than %1 bytes").arg(SettingsOpener::LargestReadable);
    } else if (!file.open(QIODevice::ReadOnly)) {
        opened.reason = QStringLiteral("cannot be read: %1").arg(file.errorString());
    } else {
        ConfigModel model;
        model.setImage(base);
        opened.ok = ReadableSettings::fromJson(file.read(SettingsOpener::LargestReadable + 1), range, &model,
                                               &opened.reason);
        opened.image = model.image();
    }
    return opened;
}

} // namespace

namespace SettingsOpener {

Opened open(const QString &path, const QByteArray &base, const RangeSettings &range)
{
    if (isReadable(path))
        return openReadable(path, base, range);
    Opened opened;
    const SettingsFile::LoadResult loaded = SettingsFile::load(path);
    opened.ok = loaded.ok;
    opened.reason = loaded.reason;
    if (!loaded.ok)
        return opened;
    ConfigModel model;
    model.setImage(base);
    loaded.apply(&model);
    opened.image = model.image();
    opened.complete = loaded.isComplete();
    opened.blockNames = loaded.blockNames;
    opened.ignoredBytes = loaded.ignoredBytes;
    return opened;
}

} // namespace SettingsOpener
