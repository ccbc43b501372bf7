/*
 * Tests the settings-file loader and saver against the configuration model. Each data function
 * builds rows of file contents or file-system setups. The matching test writes them into a
 * temporary directory, calls SettingsFile::load or SettingsFile::save, and checks the result's
 * flag, reason text, image and block counts. Loaded results are then applied to a fresh
 * ConfigModel to see which blocks reach it and how often it signals a change. FifoRelease,
 * FileSizeLimit and WritableAgain are scope guards whose lifetimes must cover the load or save
 * they protect.
 */
#include "model/configmodel.h"
#include "model/settingsfile.h"
#include "support/bytes.h"
#include "support/workdir.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <csignal>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int ImageSize = ConfigModel::ImageSize;
// Each command number takes two bytes, starting at one of these four offsets; markedImage leaves
// them alone so the image stays valid.
const int CommandOffsets[] = {ConfigModel::RadioSetupOffset, ConfigModel::FsOffset, ConfigModel::PropTxOffset,
                              ConfigModel::PropRxOffset};
// Listed in file order, so the first n names are the names of the first n whole blocks, as
// loadAccepts compares with mid(0, blocks).
const QStringList AllBlockNames{"device settings", "radio setup block", "frequency block", "transmit block",
                                "receive block"};

// True for either byte of a two-byte command number, that is for an offset equal to one of
// CommandOffsets or one past it.
bool isCommandByte(int offset)
{
    for (int at : CommandOffsets)
        if (offset == at || offset == at + 1)
            return true;
    return false;
}

// A valid image that differs from the start-up one in every byte but the
// command numbers, so a block that was not loaded shows.
QByteArray markedImage(int seed)
{
    QByteArray bytes = ConfigModel::startupImage();
    // The XOR mask (i + seed) % 255 + 1 lies in 1..255 and is never zero, so every other byte
    // changes. For example, i = 0 and seed = 1 give mask 2, and i = 254 and seed = 1 give mask 1.
    for (int i = 0; i < bytes.size(); ++i)
        if (!isCommandByte(i))
            bytes[i] = char(bytes.at(i) ^ char((i + seed) % 255 + 1));
    return bytes;
}

// Takes the image by value and overwrites bytes.size() bytes in place, so the result keeps the
// image's length and the caller's copy is untouched.
QByteArray withBytesAt(QByteArray image, int offset, const QByteArray &bytes)
{
    image.replace(offset, bytes.size(), bytes);
    return image;
}

// The start-up image with the file's first `loadedEnd` bytes over it.
QByteArray startupWith(const QByteArray &file, int loadedEnd)
{
    // left() returns the whole file when it is shorter than loadedEnd, so a short file still lays
    // only its own bytes over the start-up image.
    return withBytesAt(ConfigModel::startupImage(), 0, file.left(loadedEnd));
}

QByteArray pngPicture()
{
    // A fixed header from hex, padded below to exactly ImageSize bytes, so the size check passes
    // and only the block checks can refuse it.
    QByteArray bytes = hex("89504e470d0a1a0a 0000000d49484452 0000010000000100 0806000000");
    // Each filler byte is seven times its own index, truncated to a char, which makes the picture
    // deterministic.
    while (bytes.size() < ImageSize)
        bytes += char(bytes.size() * 7);
    return bytes;
}

QByteArray randomBytes(int size, quint32 seed)
{
    // Seeded, so each seed gives the same bytes on every run and the expected reasons stay fixed.
    QRandomGenerator random(seed);
    QByteArray bytes(size, '\0');
    for (char &c : bytes)
        c = char(random.bounded(256));
    return bytes;
}

QStringList entriesUnder(const QString &dir)
{
    QStringList names;
    // Hidden and system entries are included and subdirectories are walked, so a temporary file of
    // any name anywhere under dir shows up.
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        names << it.next();
    // Sorted so that two listings taken before and after an operation compare equal when nothing
    // changed.
    names.sort();
    return names;
}

bool makeFifo(const QString &path)
{
    // Owner-only read and write; returns false if the node cannot be made, for example if the path
    // already exists.
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// Frees a reader stuck in open() on a FIFO after a grace time, by opening
// the writing end, so a faulty load fails the test instead of hanging it.
class FifoRelease
{
public:
    static constexpr int GraceMs = 2000;

    // The worker thread starts in the initializer list. It is declared after path and stop, so
    // both are set before run() reads them.
    explicit FifoRelease(const QString &fifo)
        : path(QFile::encodeName(fifo))
        , worker([this] { run(); })
    {
    }
    ~FifoRelease()
    {
        // Setting stop before join ends the polling loop within one 20 ms sleep; the thread never
        // ends by itself.
        stop = true;
        worker.join();
    }

private:
    void run()
    {
        using namespace std::chrono;
        // During the grace time the loop only sleeps, so a load that opens the FIFO without
        // blocking returns well before any writer appears.
        const auto deadline = steady_clock::now() + milliseconds(GraceMs);
        while (!stop) {
            // Polls every 20 ms rather than waiting for a signal, and keeps retrying after the
            // deadline until the destructor stops it.
            std::this_thread::sleep_for(milliseconds(20));
            if (steady_clock::now() < deadline)
                continue;
            // Succeeds only while a reader waits; otherwise ENXIO.
            const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK);
            // Closing the writing end straight away lets a freed reader see end of file instead of
            // data.
            if (fd >= 0)
                ::close(fd);
        }
    }

    QByteArray path;
    std::atomic<bool> stop{false};
    std::thread worker;
};

// Makes writes beyond `bytes` fail as on a full disk, for this process.
class FileSizeLimit
{
public:
    // Only the soft limit is lowered; the hard limit is copied from saved, so the destructor can
    // raise the soft limit back.
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &saved);
        // The previous handler is kept so the destructor can restore it.
        previousHandler = std::signal(SIGXFSZ, SIG_IGN); // EFBIG instead of death
        rlimit lowered = saved;
        lowered.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &saved);
        // The limit is restored before the handler, so no write can pass the old limit while
        // SIGXFSZ would kill the process.
        std::signal(SIGXFSZ, previousHandler);
    }

private:
    rlimit saved{};
    void (*previousHandler)(int) = nullptr;
};

// Gives a directory back its write permission, so it can be cleaned up.
struct WritableAgain {
    QString dir;
    // Restores owner read, write and search, so the enclosing QTemporaryDir, which is destroyed
    // after this guard, can delete the directory's contents.
    ~WritableAgain() { QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); }
};

// Each value names a kind of path that loadRefusesNonFiles sets up before calling load.
enum class Node { Missing, Directory, Fifo, LinkToFifo, DevNull, DevZero, Unreadable, LinkLoop, ProcStatus };
// Each value names a way of making a save fail, set up by failedSaveKeepsOldFile.
enum class Fault { TargetIsDirectory, ParentIsFile, ReadOnlyDirectory, FileSizeLimit, WrongImageSize, ExistingFifo,
                   DeviceFull };

} // namespace

// Registers both enums with the meta-type system so they can be used as QTest data columns.
Q_DECLARE_METATYPE(Node)
Q_DECLARE_METATYPE(Fault)

class TstSettingsFile : public QObject
{
    Q_OBJECT
private slots:
    void loadRefusesContents_data();
    void loadRefusesContents();
    void loadAccepts_data();
    void loadAccepts();
    void loadRefusesNonFiles_data();
    void loadRefusesNonFiles();
    void hugeFileIsRefusedUnread();
    void saveRoundTrip();
    void failedSaveKeepsOldFile_data();
    void failedSaveKeepsOldFile();
    void withSuffix_data();
    void withSuffix();
};

void TstSettingsFile::loadRefusesContents_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");

    const QByteArray good = markedImage(1);
    // The shared reason for rows whose first command number is wrong, whatever the other bytes
    // hold.
    const QString badSetup = "the radio setup block does not start with its command number 0x3807";

    QTest::newRow("empty") << QByteArray() << "empty";
    // Shorter than the first block, so it is refused by size; the reason states both lengths.
    QTest::newRow("3 bytes") << good.left(3) << "too short: 3 bytes, a settings file holds 148";
    QTest::newRow("23 bytes") << good.left(23) << "too short: 23 bytes, a settings file holds 148";
    // A longer file's first 148 bytes are checked as any file's.
    QTest::newRow("4 KiB random") << randomBytes(4096, 5) << badSetup;
    QTest::newRow("1000 bytes, bad receive block")
        << withBytesAt(good, ConfigModel::PropRxOffset, QByteArray(PropRxSize, '\0')) + good
        << "the receive block does not start with its command number 0x3802";
    // 148 + (65537 − 148) = 65537 bytes, one over the limit. The size check comes first, even
    // though the first 148 bytes are valid.
    QTest::newRow("a byte over 64 KiB") << good + randomBytes(64 * 1024 + 1 - ImageSize, 8)
                                        << "larger than 65536 bytes (65537 bytes)";
    QTest::newRow("PNG picture") << pngPicture() << badSetup;
    QTest::newRow("random 148 bytes") << randomBytes(ImageSize, 7) << badSetup;
    QTest::newRow("radio setup number byte-swapped")
        << withBytesAt(good, ConfigModel::RadioSetupOffset, hex("3807")) << badSetup;
    QTest::newRow("frequency block number wrong")
        << withBytesAt(good, ConfigModel::FsOffset, hex("0309"))
        << "the frequency block does not start with its command number 0x0803";
    QTest::newRow("transmit block holds the receive number")
        << withBytesAt(good, ConfigModel::PropTxOffset, hex("0238"))
        << "the transmit block does not start with its command number 0x3801";
    QTest::newRow("receive block zeroed")
        << withBytesAt(good, ConfigModel::PropRxOffset, QByteArray(PropRxSize, '\0'))
        << "the receive block does not start with its command number 0x3802";
    // Zeroes the radio setup number, then keeps bytes up to FsOffset, so the radio setup block is
    // still whole and its number is checked.
    QTest::newRow("short file with a bad whole block")
        << withBytesAt(good, ConfigModel::RadioSetupOffset, hex("0000")).left(ConfigModel::FsOffset) << badSetup;
}

void TstSettingsFile::loadRefusesContents()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);

    QTemporaryDir dir;
    const QString path = dir.filePath("a.diz");
    // writeFile and readFile come from the support headers; the file name carries the .diz suffix.
    QVERIFY(writeFile(path, bytes));

    const SettingsFile::LoadResult result = SettingsFile::load(path);
    QVERIFY(!result.ok);
    QCOMPARE(result.reason, reason);
    // A refused load carries no image, no block count and no block names.
    QVERIFY(result.image.isEmpty());
    QCOMPARE(result.wholeBlocks, 0);
    QVERIFY(result.blockNames.isEmpty());

    ConfigModel model;
    QSignalSpy changed(&model, &ConfigModel::changed);
    // Applying a refused result must change nothing: apply returns 0, the model keeps the start-up
    // image, and no changed signal is sent.
    QCOMPARE(result.apply(&model), 0);
    QCOMPARE(model.image(), ConfigModel::startupImage());
    QCOMPARE(changed.count(), 0);
}

void TstSettingsFile::loadAccepts_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("blocks");
    QTest::addColumn<QByteArray>("model");
    QTest::addColumn<qint64>("ignored");

    const QByteArray good = markedImage(3);
    // Columns: file bytes, whole blocks expected, model image after apply, and bytes past the
    // first 148 that are counted but not loaded.
    QTest::newRow("complete") << good << 5 << good << qint64(0);
    // 30 bytes hold the 24-byte device settings and 6 bytes of the next block, so only the first
    // 24 bytes reach the model.
    QTest::newRow("30 bytes: device settings only") << good.left(30) << 1 << startupWith(good, 24) << qint64(0);
    QTest::newRow("exactly the device settings") << good.left(24) << 1 << startupWith(good, 24) << qint64(0);
    QTest::newRow("two blocks") << good.left(64) << 2 << startupWith(good, 64) << qint64(0);
    // A block the file does not hold whole is not loaded, so its number is not checked.
    const QByteArray tornFs = withBytesAt(good, ConfigModel::FsOffset, hex("ffff")).left(70);
    // A 70-byte file holds two whole blocks and part of the frequency block; its ffff number lies
    // in that torn part, so the load still succeeds with 2 blocks.
    QTest::newRow("torn frequency block unchecked") << tornFs << 2 << startupWith(good, 64) << qint64(0);
    QTest::newRow("four blocks") << good.left(112) << 4 << startupWith(good, 112) << qint64(0);
    // One byte short of the last block, so the fifth block is dropped and the model gets only the
    // first 112 bytes.
    QTest::newRow("147 bytes") << good.left(147) << 4 << startupWith(good, 112) << qint64(0);
    // A longer file loads its first 148 bytes; what follows, whatever it is, is only counted.
    QTest::newRow("149 bytes") << good + 'x' << 5 << good << qint64(1);
    // 1000 − 148 = 852 bytes follow the image and are reported as ignored.
    QTest::newRow("1000 bytes") << good + randomBytes(1000 - ImageSize, 11) << 5 << good << qint64(852);
    QTest::newRow("another image after it") << good + markedImage(4) << 5 << good << qint64(ImageSize);
    QTest::newRow("64 KiB") << good + randomBytes(64 * 1024 - ImageSize, 12) << 5 << good
                            << qint64(64 * 1024 - ImageSize);
}

void TstSettingsFile::loadAccepts()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, blocks);
    QFETCH(QByteArray, model);
    QFETCH(qint64, ignored);

    QTemporaryDir dir;
    const QString path = dir.filePath("a.diz");
    QVERIFY(writeFile(path, bytes));

    const SettingsFile::LoadResult result = SettingsFile::load(path);
    QVERIFY2(result.ok, qPrintable(result.reason));
    QCOMPARE(result.reason, QString());
    // The result's image is the file's first 148 bytes, or the whole file if it is shorter, even
    // when only some blocks are whole.
    QCOMPARE(result.image, bytes.left(ImageSize));
    QCOMPARE(result.ignoredBytes, ignored);
    QCOMPARE(result.wholeBlocks, blocks);
    QCOMPARE(result.blockNames, AllBlockNames.mid(0, blocks));
    // isComplete holds only when all BlockCount blocks were whole.
    QCOMPARE(result.isComplete(), blocks == SettingsFile::BlockCount);

    ConfigModel target;
    QSignalSpy changed(&target, &ConfigModel::changed);
    // apply returns the number of blocks written into the model and emits changed once, however
    // many blocks that is.
    QCOMPARE(result.apply(&target), blocks);
    QCOMPARE(target.image(), model);
    QCOMPARE(changed.count(), 1);
}

void TstSettingsFile::loadRefusesNonFiles_data()
{
    QTest::addColumn<Node>("node");
    QTest::addColumn<QString>("reason");

    QTest::newRow("missing") << Node::Missing << "does not exist";
    QTest::newRow("directory") << Node::Directory << "not a regular file";
    QTest::newRow("FIFO") << Node::Fifo << "not a regular file";
    QTest::newRow("link to a FIFO") << Node::LinkToFifo << "not a regular file";
    // Read as files, these would give "empty" and 148 zero bytes.
    QTest::newRow("/dev/null") << Node::DevNull << "not a regular file";
    QTest::newRow("/dev/zero") << Node::DevZero << "not a regular file";
    QTest::newRow("unreadable") << Node::Unreadable << "cannot be read: Permission denied";
    QTest::newRow("symbolic link loop") << Node::LinkLoop << "a symbolic link loop";
    // A regular file to stat, of size 0, that gives text when read.
    QTest::newRow("/proc/self/status")
        << Node::ProcStatus << "a special file, not a regular file: it gives more bytes than its size of 0";
}

// Each case builds a node at path, or points path at a system file, then checks that load refuses
// it quickly with the expected reason.
void TstSettingsFile::loadRefusesNonFiles()
{
    QFETCH(Node, node);
    QFETCH(QString, reason);

    QTemporaryDir dir;
    QString path = dir.filePath("a.diz");
    const QString fifo = dir.filePath("fifo");
    std::optional<FifoRelease> release;
    switch (node) {
    case Node::Missing:
        break;
    case Node::Directory:
        QVERIFY(QDir(dir.path()).mkdir("a.diz"));
        break;
    case Node::Fifo:
        QVERIFY(makeFifo(fifo));
        // The guard is set up before load, so a load that blocked in open() on the FIFO is freed
        // after GraceMs instead of hanging the test.
        release.emplace(fifo);
        path = fifo;
        break;
    case Node::LinkToFifo:
        QVERIFY(makeFifo(fifo));
        release.emplace(fifo);
        // The link is at a.diz and points to the FIFO, so the link must be followed before the
        // type is checked.
        QVERIFY(QFile::link(fifo, path));
        break;
    case Node::DevNull:
    case Node::DevZero:
        path = node == Node::DevNull ? "/dev/null" : "/dev/zero";
        if (!QFileInfo::exists(path))
            QSKIP("no such device here");
        break;
    case Node::Unreadable:
        QVERIFY(writeFile(path, markedImage(1)));
        // Write-only for the owner, so opening the file for reading should fail with EACCES.
        QVERIFY(QFile::setPermissions(path, QFile::WriteOwner));
        // If the file can still be read, the process ignores permission bits, so the case cannot
        // be tested.
        if (readFile(path))
            QSKIP("running as root: permission bits do not stop reading");
        break;
    case Node::LinkLoop:
        // The first link points to b.diz, which does not exist yet; the second link closes the
        // loop a.diz → b.diz → a.diz.
        QVERIFY(QFile::link(dir.filePath("b.diz"), path));
        QVERIFY(QFile::link(path, dir.filePath("b.diz")));
        break;
    case Node::ProcStatus:
        path = "/proc/self/status";
        if (!QFileInfo::exists(path))
            QSKIP("no /proc here");
        break;
    }

    QElapsedTimer clock;
    clock.start();
    const SettingsFile::LoadResult result = SettingsFile::load(path);
    // A load that waited in open() and was only freed by FifoRelease takes at least GraceMs, so it
    // fails here.
    QVERIFY2(clock.elapsed() < FifoRelease::GraceMs, "load waited on the file");
    QVERIFY(!result.ok);
    QCOMPARE(result.reason, reason);
    QVERIFY(result.image.isEmpty());
}

// 4 GiB with no blocks on disk: reading it whole would take that much memory.
void TstSettingsFile::hugeFileIsRefusedUnread()
{
    // 4 << 30 = 4294967296 bytes, far past the 65536-byte limit; the file is made sparse by
    // resize, so it uses almost no disk.
    constexpr qint64 Size = qint64(4) << 30;
    QTemporaryDir dir;
    const QString path = dir.filePath("a.diz");
    QVERIFY(writeFile(path, markedImage(1)));
    if (!QFile(path).resize(Size))
        QSKIP("this file system holds no 4 GiB sparse file");

    const SettingsFile::LoadResult result = SettingsFile::load(path);
    QVERIFY(!result.ok);
    // The reason reports the full size, which shows that the size is taken from the file's
    // metadata rather than from a capped read.
    QCOMPARE(result.reason, QStringLiteral("larger than 65536 bytes (%1 bytes)").arg(Size));
    QVERIFY(result.image.isEmpty());
}

void TstSettingsFile::saveRoundTrip()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.diz");
    ConfigModel source;
    // markedImage(4) is a valid image, so setImage is expected to accept it.
    QVERIFY(source.setImage(markedImage(4)));
    // A longer file there before is replaced whole, not overwritten in place.
    QVERIFY(writeFile(path, randomBytes(300, 9)));

    const SettingsFile::SaveResult saved = SettingsFile::save(path, source.image());
    QVERIFY2(saved.ok, qPrintable(saved.reason));
    QCOMPARE(saved.reason, QString());
    // The file is now exactly 148 bytes, so none of the 300 old bytes remain after them.
    QCOMPARE(readFile(path), std::optional<QByteArray>(markedImage(4)));
    // Only the target remains in the directory, so any temporary used by save was renamed or
    // removed.
    QCOMPARE(entriesUnder(dir.path()), QStringList{path});

    const SettingsFile::LoadResult loaded = SettingsFile::load(path);
    QVERIFY2(loaded.isComplete(), qPrintable(loaded.reason));
    ConfigModel target;
    // Loading what was saved and applying it gives back the source image with all blocks.
    QCOMPARE(loaded.apply(&target), SettingsFile::BlockCount);
    QCOMPARE(target.image(), source.image());
}

void TstSettingsFile::failedSaveKeepsOldFile_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("reason");
    // When true, the expected reason is only a prefix, and some further text must follow it.
    QTest::addColumn<bool>("qtWordsFollow"); // Qt's description of the error ends the reason

    const QString cannotWrite = "cannot be written: ";
    QTest::newRow("target is a directory") << Fault::TargetIsDirectory << "not a regular file" << false;
    QTest::newRow("parent is a regular file") << Fault::ParentIsFile << cannotWrite << true;
    QTest::newRow("read-only directory") << Fault::ReadOnlyDirectory << cannotWrite << true;
    QTest::newRow("disk full (file size limit)") << Fault::FileSizeLimit << cannotWrite << true;
    QTest::newRow("image of 147 bytes") << Fault::WrongImageSize
                                        << "the configuration is 147 bytes, a settings file holds 148" << false;
    QTest::newRow("existing FIFO") << Fault::ExistingFifo << "not a regular file" << false;
    QTest::newRow("/dev/full") << Fault::DeviceFull << "not a regular file" << false;
}

// Each fault case prepares path and, where a file must survive, kept. The common steps then write
// kept's old bytes, take a snapshot, call save and compare.
void TstSettingsFile::failedSaveKeepsOldFile()
{
    QFETCH(Fault, fault);
    QFETCH(QString, reason);
    QFETCH(bool, qtWordsFollow);

    QTemporaryDir dir;
    const QByteArray oldBytes = markedImage(5);
    QByteArray image = markedImage(6);
    QString path = dir.filePath("a.diz");
    // An empty value means that no file's contents are checked after the failed save.
    QString kept; // a file whose bytes must survive
    std::optional<WritableAgain> writableAgain;
    // Declared after dir, so the guards are destroyed before it. WritableAgain thus restores
    // permissions before QTemporaryDir removes the directory.
    std::optional<FileSizeLimit> limit;

    switch (fault) {
    case Fault::TargetIsDirectory:
        QVERIFY(QDir(dir.path()).mkdir("a.diz"));
        break;
    case Fault::ParentIsFile:
        kept = dir.filePath("plain");
        // kept is a regular file, so a file under it cannot be created; its own contents must
        // survive.
        path = kept + "/a.diz";
        break;
    case Fault::ReadOnlyDirectory: {
        const QString sub = dir.filePath("ro");
        QVERIFY(QDir(dir.path()).mkdir("ro"));
        kept = path = sub + "/a.diz";
        // Written before the directory loses write permission, since this write could not happen
        // later.
        QVERIFY(writeFile(kept, oldBytes));
        writableAgain.emplace(WritableAgain{sub});
        QVERIFY(QFile::setPermissions(sub, QFile::ReadOwner | QFile::ExeOwner));
        // If a new file can still be made in the read-only directory, permission bits are not
        // enforced, so the case is skipped.
        if (writeFile(sub + "/probe", QByteArray())) {
            QFile::remove(sub + "/probe");
            QSKIP("running as root: permission bits do not stop writes");
        }
        break;
    }
    case Fault::FileSizeLimit:
        kept = path;
        break;
    case Fault::WrongImageSize:
        kept = path;
        // 147 bytes, one short, so save refuses the size before touching the disk.
        image.chop(1);
        break;
    case Fault::ExistingFifo:
        QVERIFY(makeFifo(path));
        break;
    case Fault::DeviceFull:
        path = "/dev/full";
        if (!QFileInfo::exists(path))
            QSKIP("no /dev/full here");
        break;
    }
    if (!kept.isEmpty() && !QFileInfo::exists(kept))
        QVERIFY(writeFile(kept, oldBytes));
    // The limit of 74 bytes is set only after the old 148-byte file has been written, so that
    // write is not cut short.
    if (fault == Fault::FileSizeLimit)
        limit.emplace(ImageSize / 2);
    // The snapshot is taken after setup, so it already holds kept, any FIFO and the read-only
    // subdirectory.
    const QStringList before = entriesUnder(dir.path());
    const bool wasRegular = QFileInfo(path).isFile();

    const SettingsFile::SaveResult result = SettingsFile::save(path, image);
    // Lifted right after save, so the checks below and the test's clean-up run without the limit.
    limit.reset();

    QVERIFY(!result.ok);
    if (qtWordsFollow) {
        QVERIFY2(result.reason.startsWith(reason) && result.reason.size() > reason.size(), qPrintable(result.reason));
    } else {
        QCOMPARE(result.reason, reason);
    }
    if (!kept.isEmpty())
        QCOMPARE(readFile(kept), std::optional<QByteArray>(oldBytes));
    // /dev/full is outside dir, so for that case this only checks that nothing appeared in the
    // temporary directory.
    QCOMPARE(entriesUnder(dir.path()), before); // no temporary file left behind
    // A save that replaced a FIFO, directory or device with a new regular file would make this
    // comparison fail.
    QCOMPARE(QFileInfo(path).isFile(), wasRegular); // a device or FIFO is not replaced
}

void TstSettingsFile::withSuffix_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    // A .diz suffix is added only when the last path component has no suffix; the dots in
    // directory names below do not count.
    QTest::newRow("no suffix") << "mymodem" << "mymodem.diz";
    QTest::newRow("already .diz") << "a.diz" << "a.diz";
    // A suffix in any case, or any other suffix, is kept as it is.
    QTest::newRow("upper-case suffix kept") << "a.DIZ" << "a.DIZ";
    QTest::newRow("another suffix kept") << "notes.txt" << "notes.txt";
    QTest::newRow("dot in a directory") << "dir.v2/name" << "dir.v2/name.diz";
    QTest::newRow("absolute path") << "/home/u/dir.v2/name" << "/home/u/dir.v2/name.diz";
    // A name that ends in a dot becomes name.diz rather than name..diz.
    QTest::newRow("trailing dot") << "name." << "name.diz";
    // A leading dot does not count as a suffix, so .modem still gets .diz.
    QTest::newRow("hidden name") << ".modem" << ".modem.diz";
    // An empty name stays empty, and a path ending in a slash is returned unchanged.
    QTest::newRow("cancelled dialog") << "" << "";
    QTest::newRow("directory") << "dir/" << "dir/";
}

void TstSettingsFile::withSuffix()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(SettingsFile::withSuffix(name), expected);
}

// Runs the tests with a core application, without a GUI. The moc include is needed because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TstSettingsFile)
#include "tst_settingsfile.moc"
