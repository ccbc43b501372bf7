#include "model/settingsfile.h"

#include "model/bytefields.h"
#include "model/configmodel.h"
#include "model/radioblocks.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

#include <iterator>

namespace SettingsFile {

namespace {

constexpr int ImageSize = ConfigModel::ImageSize;

// The blocks of a file in order. A radio block begins with its command
// number, which the start-up image holds; the device settings have none.
struct Block {
    const char *name;
    int offset;
    int size;
    const quint8 *initial;
};
const Block Blocks[] = {
    {"device settings", ConfigModel::SettingsOffset, ConfigModel::SettingsSize, nullptr},
    {"radio setup block", ConfigModel::RadioSetupOffset, RadioSetupSize, InitialRadioSetup},
    {"frequency block", ConfigModel::FsOffset, FsSize, InitialFs},
    {"transmit block", ConfigModel::PropTxOffset, PropTxSize, InitialPropTx},
    {"receive block", ConfigModel::PropRxOffset, PropRxSize, InitialPropRx},
};
static_assert(std::size(Blocks) == BlockCount, "one entry per block");

bool startsWithCommandNumber(const QByteArray &bytes, const Block &block)
{
    return beginsWithCommandNumber(reinterpret_cast<const quint8 *>(bytes.constData()) + block.offset, block.initial);
}

LoadResult refused(const QString &reason)
{
    LoadResult result;
    result.reason = reason;
    return result;
}

QString tooLarge(qint64 size)
{
    return QStringLiteral("larger than %1 bytes (%2 bytes)").arg(LargestFile).arg(size);
}

QString tooShort(qint64 size)
{
    return QStringLiteral("too short: %1 bytes, a settings file holds %2").arg(size).arg(ImageSize);
}

QString wrongCommandNumber(const Block &block)
{
    return QStringLiteral("the %1 does not start with its command number 0x%2")
        .arg(QLatin1String(block.name))
        .arg(commandNumberOf(block.initial), 4, 16, QLatin1Char('0'));
}

// The rules on a file's first 148 bytes: at least one whole block, and every
// whole radio block marked by its command number.
LoadResult inspect(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return refused(QStringLiteral("empty"));
    LoadResult result;
    for (const Block &block : Blocks) {
        if (bytes.size() < block.offset + block.size)
            break;
        if (block.initial && !startsWithCommandNumber(bytes, block))
            return refused(wrongCommandNumber(block));
        result.blockNames << QLatin1String(block.name);
    }
    if (result.blockNames.isEmpty())
        return refused(tooShort(bytes.size()));
    result.ok = true;
    result.image = bytes;
    result.wholeBlocks = result.blockNames.size();
    return result;
}

QString cannotRead(const QFile &file)
{
    return QStringLiteral("cannot be read: %1").arg(file.errorString());
}

SaveResult saved()
{
    return {true, QString()};
}

SaveResult notSaved(const QString &reason)
{
    return {false, reason};
}

// A write to a nearly full disk may take part of the bytes without an error;
// the next write then reports why.
bool writeAll(QSaveFile &file, const QByteArray &bytes)
{
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

QString cannotWrite(const QSaveFile &file)
{
    return QStringLiteral("cannot be written: %1").arg(file.errorString());
}

constexpr char NotRegular[] = "not a regular file";

// What a name that leads to no file is: a link may lead round in a loop.
QString missing(const QString &path)
{
    QSet<QString> seen;
    for (QFileInfo at(path); at.isSymLink(); at.setFile(at.symLinkTarget())) {
        if (seen.contains(at.absoluteFilePath()))
            return QStringLiteral("a symbolic link loop");
        seen.insert(at.absoluteFilePath());
    }
    return QStringLiteral("does not exist");
}

// A kernel's file (/proc, /sys) stats as a regular file but says a size
// that is not what reading it gives.
QString specialFile(qint64 size)
{
    return QStringLiteral("a special file, not a regular file: it gives more bytes than its size of %1").arg(size);
}

} // namespace

int LoadResult::apply(ConfigModel *model) const
{
    if (!ok || !model)
        return 0;
    return model->restoreImage(image);
}

LoadResult load(const QString &path)
{
    // Decided before opening: open() on a FIFO waits for a writer, and a
    // device may never reach its end.
    const QFileInfo info(path);
    if (!info.exists())
        return refused(missing(path));
    if (!info.isFile())
        return refused(QLatin1String(NotRegular));
    if (info.size() > LargestFile)
        return refused(tooLarge(info.size()));

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refused(cannotRead(file));
    QByteArray bytes(ImageSize, '\0');
    const qint64 got = file.read(bytes.data(), bytes.size());
    if (got < 0)
        return refused(cannotRead(file));
    bytes.truncate(int(got));
    // The size as it is now: a regular file that grew since the look above
    // has grown on disk too, while a kernel's file gives more than it says.
    if (got > file.size())
        return refused(specialFile(file.size()));
    LoadResult result = inspect(bytes);
    if (result.ok && got == ImageSize)
        result.ignoredBytes = qMax<qint64>(0, file.size() - ImageSize);
    return result;
}

LoadResult fromBytes(const QByteArray &bytes)
{
    if (bytes.size() > LargestFile)
        return refused(tooLarge(bytes.size()));
    LoadResult result = inspect(bytes.left(ImageSize));
    if (result.ok)
        result.ignoredBytes = qMax(0, bytes.size() - ImageSize);
    return result;
}

SaveResult save(const QString &path, const QByteArray &image)
{
    if (image.size() != ImageSize)
        return notSaved(QStringLiteral("the configuration is %1 bytes, a settings file holds %2")
                            .arg(image.size())
                            .arg(ImageSize));
    // QSaveFile renames its new file over the old one: over a device or a
    // FIFO that would replace the node itself.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return notSaved(QLatin1String(NotRegular));

    QSaveFile file(path);
    // Unbuffered, so a failed write shows at write(): Qt 5.15's commit()
    // loses an error met while flushing its buffer and puts the truncated
    // new file in place of the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return notSaved(cannotWrite(file));
    // Without commit() the new file is discarded and the old one stays.
    if (!writeAll(file, image) || !file.commit())
        return notSaved(cannotWrite(file));
    return saved();
}

QString withSuffix(const QString &name)
{
    const QString fileName = QFileInfo(name).fileName();
    if (fileName.isEmpty() || fileName == QLatin1String(".") || fileName == QLatin1String(".."))
        return name;
    // A dot that starts the name makes it hidden; it begins no suffix.
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        return name + QLatin1Char('.') + QLatin1String(Suffix);
    if (dot == fileName.size() - 1)
        return name + QLatin1String(Suffix); // "name." has the dot already
    return name;
}

} // namespace SettingsFile
