#ifndef READABLESETTINGS_H
#define READABLESETTINGS_H

#include <QByteArray>
#include <QString>

class ConfigModel;
struct RangeSettings;

// A settings file's readable form, for version control: a JSON object with
// its format version, every field in the user's terms by key ("channel_mhz":
// 868.75, model/configfields.h) and the raw bytes of its five blocks in hex,
// so that nothing is lost. Read back, the raw bytes come first; a field whose
// value someone edited by hand (it differs from what the raw bytes give) is
// then set as 'dizctl set' sets it, through the configuration's rules, and one
// the rules refuse refuses the whole file, naming the field and what it takes.
// Written and read back unedited, it gives the same 148 bytes.
namespace ReadableSettings {

constexpr int Version = 1;
// What a readable settings file is called by: "diz.json".
constexpr char Suffix[] = "json";

// A readable settings file is a few kilobytes; one larger than this is none
// and is refused unread.
constexpr qint64 LargestFile = 1024 * 1024;

// Whether `path` names a readable settings file (by its suffix).
bool isNamed(const QString &path);

// Reads a readable settings file's text into `text` and returns true; only
// a regular file of at most LargestFile bytes is read (a FIFO or a device
// would block or never end). Otherwise says why in `reason`.
bool readFile(const QString &path, QByteArray *text, QString *reason);

QByteArray toJson(const ConfigModel &model);

// Sets `model` to the configuration `json` describes and returns true; on a
// refusal leaves `model` as it was and says why in `error`, in plain words.
bool fromJson(const QByteArray &json, const RangeSettings &range, ConfigModel *model, QString *error);

} // namespace ReadableSettings

#endif // READABLESETTINGS_H
