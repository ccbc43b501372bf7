#ifndef SETTINGSFILE_H
#define SETTINGSFILE_H

#include <QByteArray>
#include <QString>
#include <QStringList>

class ConfigModel;

// A settings file: the configuration image as WRITE sends it, 148 bytes, no
// header. Loading and saving say plainly what happened, so the window can
// tell the user; neither ever touches a model by itself.
//
// Reasons are phrases about the file that name no path ("not a regular file",
// "empty"); the caller puts the file's name before them.
namespace SettingsFile {

// What the save dialog adds to a name that has none.
constexpr char Suffix[] = "diz";

// How many blocks a complete file holds.
constexpr int BlockCount = 5;

// A longer file loads its first 148 bytes; one larger than this is no
// settings file at all and is refused unread.
constexpr qint64 LargestFile = 64 * 1024;

struct LoadResult {
    bool ok = false;
    // Why the file was refused; empty when it was accepted.
    QString reason;
    // The file's bytes when accepted (a short file gives a short image, up to
    // the end of the file); empty when refused, so even a caller that skips
    // `ok` loads nothing from a refused file.
    QByteArray image;
    // The blocks the accepted file holds whole, the only ones that load;
    // BlockCount for a complete file.
    int wholeBlocks = 0;
    // Their names in file order, fit for a sentence: "device settings",
    // "radio setup block", "frequency block", "transmit block", "receive block".
    QStringList blockNames;
    // Bytes of an accepted file past its 148, which are not read.
    qint64 ignoredBytes = 0;

    bool isComplete() const { return ok && wholeBlocks == BlockCount; }
    // The one call that changes the model: loads the whole leading blocks of
    // an accepted file and keeps the rest. A refused file changes nothing.
    // Returns how many blocks were loaded.
    int apply(ConfigModel *model) const;
};

struct SaveResult {
    bool ok = false;
    QString reason; // why nothing was saved; empty on success
};

// Reads a settings file. Only a regular file is opened (a FIFO or a device
// would block or never end); one larger than LargestFile, one that gives
// more bytes than its size (a kernel's file such as /proc/self/status), one
// holding no whole block, and one whose whole radio blocks do not begin with
// their command numbers are refused; a name that leads round a loop of
// symbolic links is said to be one. Of a longer file only the first 148 bytes
// are read.
LoadResult load(const QString &path);
// The same rules on a file's bytes read elsewhere (a pipe): more than
// LargestFile is refused, and of a longer one the first 148 bytes are taken.
LoadResult fromBytes(const QByteArray &bytes);

// Writes a 148-byte image to `path` all at once: either the whole new file is
// there afterwards or the file that was there is left as it was. Only a
// regular file is replaced; a device or FIFO at `path` is refused.
SaveResult save(const QString &path, const QByteArray &image);

// The name with ".diz" added when its file name has no suffix; a dot in a
// directory name or at the start of a file name is not a suffix, and a name
// that has a suffix, whatever its case, is kept as chosen.
QString withSuffix(const QString &name);

} // namespace SettingsFile

#endif // SETTINGSFILE_H
