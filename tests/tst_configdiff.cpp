// Comparing two configurations in the user's terms, their readable form for
// version control, and the backups kept before a WRITE.

#include "model/backupstore.h"
#include "model/configdiff.h"
#include "model/configfields.h"
#include "model/configmodel.h"
#include "model/configrules.h"
#include "model/namededits.h"
#include "model/radiocalc.h"
#include "model/readablesettings.h"
#include "model/settingsfile.h"

#include "support/editedconfig.h"
#include "support/unusualimage.h"
#include "support/workdir.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

using Edit = std::function<void(ConfigModel &)>;
using Keys = QStringList;

// Loads the image into a fresh model, runs the edit on it and returns the image that results. Each
// data row can then describe its change as a lambda instead of as bytes.
QByteArray edited(const QByteArray &image, const Edit &edit)
{
    ConfigModel m;
    m.setImage(image);
    edit(m);
    return m.image();
}

// Fills exactly ConfigModel::ImageSize bytes, each drawn from 0 to 255, so the round trip also
// meets byte patterns no setter would write. The caller passes in the generator, so one seed gives
// the same images on every run.
QByteArray randomImage(QRandomGenerator &random)
{
    QByteArray bytes(ConfigModel::ImageSize, '\0');
    for (char &c : bytes)
        c = char(random.bounded(256));
    return bytes;
}

// Goes through ReadableSettings::toJson and parses the text back into an object, so a test can
// change single entries before importing. If the text were not a JSON object, the result would be
// empty.
QJsonObject exported(const QByteArray &image)
{
    ConfigModel m;
    m.setImage(image);
    return QJsonDocument::fromJson(ReadableSettings::toJson(m)).object();
}

// The object arrives by value, so the caller's copy is left as it was. "fields" is copied out,
// changed and written back because QJsonObject::value returns a copy, and inserting into that copy
// alone would not reach the outer object. A key that is already there is overwritten.
QJsonObject withField(QJsonObject object, const QString &key, const QJsonValue &value)
{
    QJsonObject fields = object.value("fields").toObject();
    fields.insert(key, value);
    object.insert("fields", fields);
    return object;
}

// Turns an edited object back into the text that the importer takes.
QByteArray json(const QJsonObject &object)
{
    return QJsonDocument(object).toJson();
}

// What importing gives: the image, or the refusal.
struct Imported {
    // ok holds what fromJson returned. The image is read from the model whether or not the import
    // succeeded.
    bool ok = false;
    QByteArray image;
    QString error;
};

// Imports into a fresh model and compares its image before and after. When the import fails but
// the bytes still moved, a marker is added to the error, and refusedImports checks that the marker
// is absent.
Imported imported(const QByteArray &text)
{
    ConfigModel m;
    const QByteArray before = m.image();
    Imported result;
    result.ok = ReadableSettings::fromJson(text, RangeSettings(), &m, &result.error);
    result.image = m.image();
    if (!result.ok && result.image != before)
        result.error += QStringLiteral(" (and the model changed)");
    return result;
}

// Creates or truncates an empty file. QVERIFY returns only from this helper, so a failed open
// records a failure while the caller goes on.
void touch(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

} // namespace

// QTest::addColumn and QFETCH need a registered metatype to carry the std::function alias.
Q_DECLARE_METATYPE(Edit)

class TstConfigDiff : public QObject
{
    Q_OBJECT
private slots:
    void differences_data();
    void differences();
    void differenceLinesInTheUserTerms();
    void filterNarrowerThanTheOtherBandBreaksTheLink();

    void exportThenImportGivesTheSameBytes();
    void handEditedFieldWinsThroughTheRules_data();
    void handEditedFieldWinsThroughTheRules();
    void refusedImports_data();
    void refusedImports();

    void backupIsTheSettingsFileNamedByWhenWhereWhat();
    void backupsBeyondTheNewest500ArePruned();
    void unwritableBackupFolderIsSaid();
};

// Which rows a comparison with the start-up configuration gives, and whether
// the two would still hear each other.
void TstConfigDiff::differences_data()
{
    // Each row holds an edit to the setBy({}) image, the row keys the comparison should give in
    // that order, and the linkBreaks value expected.
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<Keys>("keys");
    QTest::addColumn<bool>("linkBreaks");

    // The empty edit must give no rows and no link break, and then isEmpty must be true as well.
    QTest::newRow("equal") << Edit([](ConfigModel &) {}) << Keys{} << false;
    QTest::newRow("serial speed") << Edit([](ConfigModel &m) { m.setSpeed(9600); }) << Keys{"serial_speed"} << false;
    // XOR with 0x0100 flips one bit of the power word, so the value differs from the start
    // whatever it held.
    QTest::newRow("power") << Edit([](ConfigModel &m) { m.setTxPower(m.txPower() ^ 0x0100); }) << Keys{"power_dbm"}
                           << false;
    // In rows marked true, a change on one side alone is expected to break the link.
    QTest::newRow("channel") << Edit([](ConfigModel &m) { m.setFractFreq(m.fractFreq() + 6554); })
                             << Keys{"channel_mhz"} << true;
    QTest::newRow("radio rate word") << Edit([](ConfigModel &m) { m.setRateWord(m.rateWord() + 1000); })
                                     << Keys{"radio_rate"} << true;
    // Toggling the lowest bit always changes the word, and the comparison must report it under
    // prescaler, not radio_rate.
    QTest::newRow("prescaler") << Edit([](ConfigModel &m) { m.setSymbolRateWord(m.symbolRateWord() ^ 0x1); })
                               << Keys{"prescaler"} << true;
    QTest::newRow("deviation") << Edit([](ConfigModel &m) { m.setDeviationSteps(m.deviationSteps() + 1); })
                               << Keys{"deviation_hz"} << true;
    QTest::newRow("modulation type") << Edit([](ConfigModel &m) { m.setModulationWord(m.modulationWord() ^ 0x1); })
                                     << Keys{"modulation_type"} << true;
    QTest::newRow("sync bits") << Edit([](ConfigModel &m) { m.setSyncBits(m.syncBits() + 2); }) << Keys{"sync_bits"}
                               << true;
    QTest::newRow("preamble") << Edit([](ConfigModel &m) { m.setPreambleBytes(m.preambleBytes() + 1); })
                              << Keys{"preamble_bytes"} << true;
    QTest::newRow("transmit sync word")
        << Edit([](ConfigModel &m) {
               QByteArray image = m.image();
               // Patches one byte of the transmit property block directly and reloads the image.
               // XOR with 0x40 always changes that byte, and the comparison must put it down to
               // sync_word_tx.
               image[ConfigModel::PropTxOffset + 17] = char(image.at(ConfigModel::PropTxOffset + 17) ^ 0x40);
               m.setImage(image);
           })
        << Keys{"sync_word_tx"} << true;
    QTest::newRow("receive sync word")
        << Edit([](ConfigModel &m) {
               QByteArray image = m.image();
               // The same patch on the receive block, flipping its lowest bit, must be reported as
               // sync_word_rx.
               image[ConfigModel::PropRxOffset + 19] = char(image.at(ConfigModel::PropRxOffset + 19) ^ 0x01);
               m.setImage(image);
           })
        << Keys{"sync_word_rx"} << true;
    // Switches between 0 and 2, so whichever value the start holds, the other is written.
    QTest::newRow("watchdog") << Edit([](ConfigModel &m) { m.setWdtEnable(m.wdtEnable() ? 0 : 2); })
                              << Keys{"watchdog"} << false;
    QTest::newRow("a byte no field names")
        << Edit([](ConfigModel &m) {
               QByteArray image = m.image();
               // Writes a byte that no field covers, so the row key falls back to byte_N, where N
               // is the absolute offset in the image.
               image[ConfigModel::PropTxOffset + 12] = char(0x55);
               m.setImage(image);
           })
        << Keys{QString("byte_%1").arg(ConfigModel::PropTxOffset + 12)} << false;
    // Flipping the top bit of the 32-bit word changes a byte that no field shows, so the key falls
    // back to byte_N at RadioSetupOffset + 19, yet the link is still expected to break.
    QTest::newRow("a rate bit no field shows")
        << Edit([](ConfigModel &m) { m.setSymbolRateWord(m.symbolRateWord() ^ 0x80000000u); })
        << Keys{QString("byte_%1").arg(ConfigModel::RadioSetupOffset + 19)} << true;
}

void TstConfigDiff::differences()
{
    QFETCH(Edit, edit);
    QFETCH(Keys, keys);
    QFETCH(bool, linkBreaks);

    // The left side is the unedited image and the right side is the same image after the row's
    // edit, so each row isolates one change.
    ConfigModel left;
    left.setImage(setBy({}));
    ConfigModel right;
    right.setImage(edited(left.image(), edit));
    const ConfigDiff diff(left, right);
    QStringList got;
    for (const ConfigDiff::Row &row : diff.rows()) {
        got << row.key;
        // A row may show equal left and right text only when its link flag is set, and every row
        // must carry a label.
        QVERIFY2(row.left != row.right || row.link, qPrintable(row.key));
        QVERIFY(!row.label.isEmpty());
    }
    QCOMPARE(got, keys);
    QCOMPARE(diff.linkBreaks(), linkBreaks);
    // isEmpty must agree with whether any rows were expected.
    QCOMPARE(diff.isEmpty(), keys.isEmpty());
    // Left against right and right against left say the same fields.
    QCOMPARE(ConfigDiff(right, left).rows().size(), keys.size());
}

// What the read-back after WRITE and 'dizctl set' say: each field in its unit, once.
void TstConfigDiff::differenceLinesInTheUserTerms()
{
    // Both sides start from the same image, so only the three setters below differ.
    const QByteArray slow = setBy({"radio-rate=4800"});
    ConfigModel was;
    was.setImage(slow);
    ConfigModel is;
    is.setImage(slow);
    is.setRateWord(16161); // 24,660 bit/s
    is.setRxBw(RadioCalc::rxBwCode(3));
    is.setFractFreq(quint16(was.fractFreq() + 6554)); // 100 kHz up
    // Confirms that the slow image holds filter index 0, so the expected RX filter line starts
    // from 39 kHz.
    QCOMPARE(was.rxBw(), RadioCalc::rxBwCode(0));

    // Each differing field gives one line in its unit. The three checks below pick out the rate,
    // the filter and the channel.
    const QStringList lines = fieldDifferences(was, is);
    QVERIFY2(lines.contains(QString::fromUtf8("radio rate 4800 → 24660 bit/s")), qPrintable(lines.join('\n')));
    QVERIFY2(lines.contains(QString::fromUtf8("RX filter 39 → 78 kHz")), qPrintable(lines.join('\n')));
    // The expected channel values come from the field's own text, first space-separated word, so
    // no frequency is written out here.
    QVERIFY2(lines.contains(QString::fromUtf8("channel %1 → %2 MHz")
                                .arg(ConfigFields::find("channel_mhz")->text(was).section(' ', 0, 0),
                                     ConfigFields::find("channel_mhz")->text(is).section(' ', 0, 0))),
             qPrintable(lines.join('\n')));
    // Exactly three lines means no extra raw-byte line appears for bytes that these fields already
    // cover.
    QCOMPARE(lines.size(), 3);
    // Two "on" states of the watchdog read the same; their byte is still said.
    is.setImage(slow);
    // Values 1 and 2 give the same watchdog text, so no field line differs and the comparison
    // falls back to naming the byte offset and both hex values.
    was.setWdtEnable(1);
    is.setWdtEnable(2);
    QCOMPARE(fieldDifferences(was, is),
             QStringList{QString::fromUtf8("device settings: byte 16 differs (0x01 → 0x02)")});
    // Resets was, so the parity check below compares against the plain slow image.
    was.setImage(slow);
    // A text that is no number and a unit is said whole.
    is.setImage(slow);
    // Parity 5 has no name, so the right side is shown as the raw device value.
    is.setParity(5);
    QCOMPARE(fieldDifferences(was, is),
             QStringList{QString::fromUtf8("parity none (8-bit data, no parity) → device value 5")});
}

// The two ends agree on every link field, but one hears through a filter
// narrower than the other's signal band: equal filters or not, the link breaks;
// two equal configurations are no disagreement.
void TstConfigDiff::filterNarrowerThanTheOtherBandBreaksTheLink()
{
    // The same image on both sides gives an empty comparison before any change.
    const QByteArray fast = setBy({"serial-speed=38400"});
    ConfigModel left;
    left.setImage(fast);
    ConfigModel right;
    right.setImage(fast);
    QVERIFY(ConfigDiff(left, right).isEmpty());

    right.setRxBw(RadioCalc::rxBwCode(15)); // the widest: hears anything
    ConfigDiff wide(left, right);
    // The filter differs, so there is one row, but the widest filter still admits the other end's
    // band, so the link holds.
    QCOMPARE(wide.rows().size(), 1);
    QVERIFY(!wide.linkBreaks());

    right.setRxBw(RadioCalc::rxBwCode(0)); // 39 kHz, under 38,400 bit/s's band
    const ConfigDiff narrow(left, right);
    QCOMPARE(narrow.rows().size(), 1);
    // The single row is the filter, with the narrow value on the right side.
    QCOMPARE(narrow.rows().first().key, QStringLiteral("rx_filter"));
    QCOMPARE(narrow.rows().first().right, QStringLiteral("39 kHz"));
    // The link breaks although only one side's filter changed: one end's filter is checked against
    // the other end's signal band.
    QVERIFY(narrow.linkBreaks());

    // Equal configurations are equal, even with a filter under their band.
    left.setRxBw(RadioCalc::rxBwCode(0));
    // Both ends now hold the same narrow filter, and identical configurations give neither rows
    // nor a link break.
    const ConfigDiff same(left, right);
    QVERIFY(same.isEmpty());
    QVERIFY(!same.linkBreaks());

    // Otherwise the narrow filter is said, though both ends hold it.
    right.setParity(2);
    // Only parity differs in bytes, yet there are two rows: the parity change and the narrow
    // filter that both ends share.
    const ConfigDiff bothNarrow(left, right);
    QCOMPARE(bothNarrow.rows().size(), 2);
    QVERIFY(bothNarrow.linkBreaks());
    // linkText is static and must give some explanation to show beside a breaking link.
    QVERIFY(!ConfigDiff::linkText().isEmpty());
}

// Export and import give the identical 148 bytes, whatever the bytes: random
// images, the unusual modem's and the strange one's.
void TstConfigDiff::exportThenImportGivesTheSameBytes()
{
    // A fixed seed repeats the 1000 random images on every run, so a failure can be reproduced.
    QRandomGenerator random(20261213);
    QList<QByteArray> images{ConfigModel::startupImage(), unusualImage(), strangeImage()};
    for (int i = 0; i < 1000; ++i)
        images << randomImage(random);
    int mismatches = 0;
    QString first;
    for (const QByteArray &image : images) {
        ConfigModel m;
        m.setImage(image);
        // Exports to text and imports into a fresh model, so every byte of the result has to come
        // from the file.
        const Imported back = imported(ReadableSettings::toJson(m));
        if (!back.ok || back.image != image) {
            // Counts every mismatch but keeps only the first one, as the original image in hex
            // plus the import error, to keep the failure message short.
            if (!mismatches++)
                first = QStringLiteral("%1: %2").arg(QString::fromLatin1(image.toHex()), back.error);
        }
    }
    QVERIFY2(mismatches == 0, qPrintable(QStringLiteral("%1 mismatches, the first %2").arg(mismatches).arg(first)));
}

// A field edited by hand wins over the raw bytes and derives what 'dizctl
// set' derives for it; an edit back to the raw value changes nothing.
void TstConfigDiff::handEditedFieldWinsThroughTheRules_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("assignment");

    // Each row pairs a hand-edited JSON field value with the assignment expected to give the same
    // bytes through setBy.
    QTest::newRow("serial speed") << "serial_speed" << QJsonValue(38400) << "serial-speed=38400";
    QTest::newRow("radio rate") << "radio_rate" << QJsonValue(19200) << "radio-rate=19200";
    QTest::newRow("power") << "power_dbm" << QJsonValue(12.5) << "power=12.5";
    QTest::newRow("parity") << "parity" << QJsonValue("even") << "parity=even";
    QTest::newRow("watchdog") << "watchdog" << QJsonValue(true) << "watchdog=on";
    QTest::newRow("delay") << "delay_tx_rx_ms" << QJsonValue(1.5) << "delay-tx-rx=1.5";
    QTest::newRow("modulation index") << "modulation_index" << QJsonValue(0.7) << "modulation-index=0.7";
}

void TstConfigDiff::handEditedFieldWinsThroughTheRules()
{
    QFETCH(QString, key);
    QFETCH(QJsonValue, value);
    QFETCH(QString, assignment);

    // Exports the start image, replaces one field, then imports. The result must differ from the
    // start and match setBy({assignment}) byte for byte, so every byte the rules derive from that
    // field follows too. Comparing the hex keeps the failure output readable.
    const QByteArray start = setBy({});
    const Imported back = imported(json(withField(exported(start), key, value)));
    QVERIFY2(back.ok, qPrintable(back.error));
    QVERIFY(back.image != start);
    QCOMPARE(back.image.toHex(), setBy({assignment}).toHex());
}

void TstConfigDiff::refusedImports_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("reason");

    // Every malformed text except the first two is built from the start-up export, so each one is
    // wrong in a single way.
    const QJsonObject good = exported(ConfigModel::startupImage());
    QJsonObject raw = good.value("raw").toObject();
    QJsonObject shortRaw = good;
    // raw is a copy, so the cut "frequency" entry is inserted back through shortRaw. Keeping only
    // 20 characters breaks the 24-byte length that the reason names.
    raw.insert("frequency", raw.value("frequency").toString().left(20));
    shortRaw.insert("raw", raw);
    QJsonObject noRaw = good;
    noRaw.remove("raw");
    QJsonObject laterVersion = good;
    laterVersion.insert("version", 2);

    // Truncated text that does not parse at all.
    QTest::newRow("no JSON") << QByteArray("{\"version\": 1,") << "not JSON";
    QTest::newRow("another format") << QByteArray("{\"version\": 1}") << "not a readable settings file";
    QTest::newRow("later version") << json(laterVersion) << "version 2 is not one this program reads";
    QTest::newRow("no raw bytes") << json(noRaw) << "raw bytes (\"raw\") are missing";
    QTest::newRow("short raw bytes") << json(shortRaw) << "frequency block (\"frequency\") are not 24 bytes";
    QTest::newRow("power the table lacks") << json(withField(good, "power_dbm", 99))
                                           << "field \"power_dbm\": power cannot be '99'; it takes ";
    QTest::newRow("channel of no plan") << json(withField(good, "channel_mhz", 870.5))
                                        << "field \"channel_mhz\": channel cannot be '870.5'; it takes 868.";
    // rx_filter is refused even with a plausible value, because the expected reason says it cannot
    // be set.
    QTest::newRow("RX filter, which follows the rate") << json(withField(good, "rx_filter", "78 kHz"))
                                                       << "field \"rx_filter\" cannot be set to 78 kHz";
    QTest::newRow("unknown field") << json(withField(good, "colour", "red")) << "unknown field \"colour\"";
}

// Nothing is taken from a refused file, and the reason names what is wrong.
void TstConfigDiff::refusedImports()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, reason);

    const Imported back = imported(text);
    QVERIFY(!back.ok);
    QVERIFY2(back.error.contains(reason), qPrintable(back.error));
    // A refusal must also leave the model's bytes untouched, so this message must never carry the
    // marker that imported adds.
    QVERIFY2(!back.error.contains("model changed"), qPrintable(back.error));
}

void TstConfigDiff::backupIsTheSettingsFileNamedByWhenWhereWhat()
{
    // The name is the date and time, the port and the last argument, ending in .diz.
    // "/dev/ttyUSB0" becomes "ttyUSB0", and "/dev/pts/3" becomes "pts-3", with the slash changed
    // to a dash.
    QCOMPARE(BackupStore::fileName(QDateTime(QDate(2026, 12, 13), QTime(18, 55, 2)), "/dev/ttyUSB0", "3-16-4-10-2"),
             QStringLiteral("2026-12-13_18-55-02_ttyUSB0_3-16-4-10-2.diz"));
    QCOMPARE(BackupStore::fileName(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)), "/dev/pts/3", "1"),
             QStringLiteral("2026-01-02_03-04-05_pts-3_1.diz"));

    QTemporaryDir dir;
    // The "backups" folder does not exist yet, so save has to create it.
    const BackupStore store(dir.filePath("backups"));
    ConfigModel m;
    m.setImage(unusualImage());
    const QDateTime when(QDate(2026, 12, 13), QTime(18, 55, 2));
    const BackupStore::Result first = store.save(RangeSettings(), m, "/dev/ttyUSB0", when);
    QVERIFY2(first.ok, qPrintable(first.reason));
    QVERIFY(QFileInfo(first.path).fileName().startsWith("2026-12-13_18-55-02_ttyUSB0_"));
    // The backup holds exactly the model's image bytes and loads back as a complete settings file.
    QCOMPARE(readFile(first.path).value_or(QByteArray()), unusualImage());
    const SettingsFile::LoadResult loaded = SettingsFile::load(first.path);
    QVERIFY(loaded.isComplete());

    // A second backup in the same second keeps the first.
    const BackupStore::Result second = store.save(RangeSettings(), m, "/dev/ttyUSB0", when);
    QVERIFY(second.ok);
    // A second save with the same timestamp gets a new path instead of overwriting the first file.
    QVERIFY(second.path != first.path);
    QCOMPARE(store.backups().size(), 2);
}

// Only the newest backups are kept, and nothing of another naming is removed.
void TstConfigDiff::backupsBeyondTheNewest500ArePruned()
{
    QTemporaryDir dir;
    const BackupStore store(dir.path());
    const QDateTime start(QDate(2025, 1, 1), QTime(0, 0));
    // The files are 61 seconds apart, so no two names share a minute and second, and name order is
    // time order.
    for (int i = 0; i < BackupStore::Kept + 3; ++i)
        touch(dir.filePath(BackupStore::fileName(start.addSecs(i * 61), "COM3", "2-16-28-5-0")));
    // Names that do not follow the fileName pattern, here a .diz with a space and a .txt, must
    // survive pruning.
    touch(dir.filePath("2025-01-01_00-00-00 my own.diz"));
    touch(dir.filePath("notes.txt"));

    ConfigModel m;
    // Saving a year later makes Kept + 4 matching files. Pruning back to Kept drops i = 0..3, so
    // the oldest file kept is i = 4, and the new file sorts last.
    const BackupStore::Result saved = store.save(RangeSettings(), m, "COM3", start.addYears(1));
    QVERIFY(saved.ok);
    const QStringList kept = store.backups();
    QCOMPARE(kept.size(), BackupStore::Kept);
    QCOMPARE(kept.last(), QFileInfo(saved.path).fileName());
    // The four oldest went.
    QCOMPARE(kept.first(), BackupStore::fileName(start.addSecs(4 * 61), "COM3", "2-16-28-5-0"));
    QVERIFY(QFile::exists(dir.filePath("2025-01-01_00-00-00 my own.diz")));
    QVERIFY(QFile::exists(dir.filePath("notes.txt")));
}

void TstConfigDiff::unwritableBackupFolderIsSaid()
{
    QTemporaryDir dir;
    // A plain file named "file" blocks creating a folder beneath it, so save must fail.
    touch(dir.filePath("file"));
    const BackupStore store(dir.filePath("file/backups"));
    const BackupStore::Result result = store.save(RangeSettings(), ConfigModel(), "ttyUSB0");
    QVERIFY(!result.ok);
    QVERIFY(result.path.isEmpty());
    // The reason must name the folder in native separators, and no path is returned.
    QVERIFY2(result.reason.contains(QDir::toNativeSeparators(dir.filePath("file/backups"))), qPrintable(result.reason));
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TstConfigDiff)
#include "tst_configdiff.moc"
