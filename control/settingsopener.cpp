/*
 * Reads a settings file onto a scratch copy of `base` and returns the resulting image, leaving the
 * caller's configuration untouched. A name ReadableSettings recognises takes the JSON path; any
 * other file is loaded as an image file, and only that path fills the completeness fields.
 */
#include "control/settingsopener.h"

#include "model/configmodel.h"
#include "model/readablesettings.h"
#include "model/settingsfile.h"


namespace {

SettingsOpener::Opened openReadable(const QString &path, const QByteArray &base, const RangeSettings &range)
{
    SettingsOpener::Opened opened;
    QByteArray text;
    if (!ReadableSettings::readFile(path, &text, &opened.reason))
        return opened;
    ConfigModel model;
    model.setImage(base);
    opened.ok = ReadableSettings::fromJson(text, range, &model, &opened.reason);
    // The image is filled even when fromJson refuses the file, so ok, not the image, tells the
    // outcome.
    opened.image = model.image();
    return opened;
}

} // namespace

namespace SettingsOpener {

Opened open(const QString &path, const QByteArray &base, const RangeSettings &range)
{
    if (ReadableSettings::isNamed(path))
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
