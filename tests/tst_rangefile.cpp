#include "model/radiocalc.h"
#include "model/rangefile.h"
#include "support/workdir.h"
#include "widgets/w_radiocommonleft.h"

#include <QElapsedTimer>
#include <QSpinBox>
#include <QtTest>

namespace {

const QString FileName = QStringLiteral("diz.ini");

// A fixed past time, so that each edit of a test gets a modification time of
// its own whatever the file system's clock grain.
QDateTime writtenAt(int step)
{
    static const QDateTime base = QDateTime::currentDateTime().addSecs(-3600);
    return base.addSecs(step * 10);
}

// Creates or replaces "diz.ini" and sets its modification time; the bytes are
// flushed first so that closing does not touch the time again.
bool writeIni(const QByteArray &text, const QDateTime &modified = writtenAt(0))
{
    QFile file(FileName);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.flush()
        && file.setFileTime(modified, QFileDevice::FileModificationTime);
}

// The file with 19200_max = 40, filled up to `size` bytes with keys no reader
// asks for but QSettings parses with the group, and a comment.
QByteArray paddedIni(int size)
{
    QByteArray text("[Frames]\n19200_max=40\n");
    for (int i = 0; text.size() + 64 + 2 <= size; ++i) {
        const QByteArray key = "pad" + QByteArray::number(i) + '=';
        text += key + QByteArray(63 - key.size(), 'x') + '\n';
    }
    text += ';' + QByteArray(size - text.size() - 2, 'x') + '\n';
    return text;
}

// The serial timeout the radio panel shows for a speed, handed the range
// file's value; -1 when its answer and its box disagree.
int shownSerialTimeout(const RangeSettings &range, quint32 speed)
{
    W_RadioCommonLeft panel;
    panel.setRangeSettings(range);
    const quint32 answer = panel.serialTimeoutForBaud(speed);
    const QSpinBox *box = panel.findChild<QSpinBox *>(QStringLiteral("Serial Timeout"));
    return box && quint32(box->value()) == answer ? box->value() : -1;
}

// Every figure the range file tunes, as the program uses it, with its value
// when the file does not tune it.
using Range = const RangeSettings &;
struct Reading {
    const char *name;
    double (*read)(Range range);
    double builtIn;
};
const Reading Readings[] = {
    {"frame min 19200", [](Range r) { return double(RadioCalc::frameMin(r, 19200)); }, 1},
    {"frame max 19200", [](Range r) { return double(RadioCalc::frameMax(r, 19200)); }, 50},
    {"frame min 115200", [](Range r) { return double(RadioCalc::frameMin(r, 115200)); }, 1},
    {"slow reference frame", [](Range r) { return double(r.slowReferenceFrame()); }, 3},
    {"fast reference frame", [](Range r) { return double(r.fastReferenceFrame()); }, 13},
    // 100 % only while the slow reference is 1200 bit/s in frames of 3 bytes.
    {"distance at 3760 bit/s",
     [](Range r) {
         int percent = -1;
         return RadioCalc::distancePercent(r, 15, 3760, &percent) ? double(percent) : -1.0;
     },
     100},
    // 23760 without a correction; 26064 with 0.016.
    {"avg rate 19200/16", [](Range r) { return double(RadioCalc::calcAvgRate(r, 19200, 2, 16, 1, 2, 16)); }, 23760},
    // DEFAULT's: 16-byte frames at 19200 bit/s with 22 synchronisation bits.
    {"avg rate 19200/16, 22 sync bits",
     [](Range r) { return double(RadioCalc::calcAvgRate(r, 19200, 2, 22, 1, 2, 16)); }, 24660},
    // The distance estimate's slowest reference, frames of 3 bytes at 1200 bit/s.
    {"avg rate 1200/3", [](Range r) { return double(RadioCalc::calcAvgRate(r, 1200, 2, 16, 1, 2, 3)); }, 3760},
    {"serial timeout 9600", [](Range r) { return double(shownSerialTimeout(r, 9600)); }, 214},
    {"serial timeout 57600", [](Range r) { return double(shownSerialTimeout(r, 57600)); }, 36},
};

const Reading *readingNamed(const QString &name)
{
    for (const Reading &reading : Readings)
        if (name == QLatin1String(reading.name))
            return &reading;
    return nullptr;
}

} // namespace

class TstRangeFile : public QObject
{
    Q_OBJECT
private slots:
    // "diz.ini" in a working directory of its own, read as the window reads it.
    void init()
    {
        workDir.reset(new TempWorkDir);
        reader.reset(new RangeFile(FileName));
    }
    void cleanup()
    {
        reader.reset();
        workDir.reset();
    }

    void missingFileGivesBuiltInValues();
    void fileValues_data();
    void fileValues();
    void unreadKeysAreIgnored();
    void editDuringRunIsNoticed_data();
    void editDuringRunIsNoticed();
    void valueIsOneReading_data() { editDuringRunIsNoticed_data(); }
    void valueIsOneReading();
    void anotherWorkingDirectoryIsAnotherFile();
    void sizeLimit_data();
    void sizeLimit();
    void largeFileIsIgnoredOnce();

private:
    // Every reading of a value at its built-in value.
    static void checkBuiltIn(const RangeSettings &range);
    // What the file says now, as an action of the window takes it.
    RangeSettings now() { return reader->settings(); }

    QScopedPointer<TempWorkDir> workDir;
    QScopedPointer<RangeFile> reader;
};

void TstRangeFile::checkBuiltIn(const RangeSettings &range)
{
    for (const Reading &reading : Readings) {
        QTest::qCompare(reading.read(range), reading.builtIn, reading.name, "built-in", __FILE__, __LINE__);
        if (QTest::currentTestFailed())
            return;
    }
}

// No file is no range file: the value read is the default one, which names no file.
void TstRangeFile::missingFileGivesBuiltInValues()
{
    checkBuiltIn(now());
    QCOMPARE(now().problems, QStringList());
    QVERIFY(now() == RangeSettings());
    checkBuiltIn(RangeSettings());
    QCOMPARE(RangeSettings().source, QString());
}

void TstRangeFile::fileValues_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("reading");
    QTest::addColumn<double>("expected");
    QTest::addColumn<QStringList>("problems");

    const QString noFrame = QStringLiteral("diz.ini: Frames/%1 = %2 is not a whole number; using %3");
    const QString frameClamped = QStringLiteral("diz.ini: Frames/%1 = %2 is %3; using %4");
    const QString noRatio = QStringLiteral("diz.ini: Ratio/19200_2_16_1_2 = %1 is not a finite number; using 0");
    const QString ratioOff =
        QStringLiteral("diz.ini: Ratio/%1 = %2 makes the average rate %3 at a frame size of %4; using 0");
    const QString tooFast = QStringLiteral("above the radio's 3199999 bit/s");
    const QString noTimeout =
        QStringLiteral("diz.ini: Serial Timeout/9600 = %1 is not a whole number of 0 or more; using 214");
    const QString timeoutClamped = QStringLiteral("diz.ini: Serial Timeout/9600 = %1 is above 10000; using 10000");

    // Values within their range are used.
    QTest::newRow("frame max 255") << QByteArray("[Frames]\n19200_max=255\n") << "frame max 19200" << 255.0
                                   << QStringList();
    QTest::newRow("frame min 1") << QByteArray("[Frames]\n19200_min=1\n") << "frame min 19200" << 1.0 << QStringList();
    QTest::newRow("min equal to max") << QByteArray("[Frames]\n19200_min=40\n19200_max=40\n") << "frame min 19200"
                                      << 40.0 << QStringList();
    QTest::newRow("quoted, spaced") << QByteArray("[Frames]\n19200_max = \"40\"\n") << "frame max 19200" << 40.0
                                    << QStringList();
    QTest::newRow("slow reference") << QByteArray("[Frames]\n1200_max=5\n") << "slow reference frame" << 5.0
                                    << QStringList();
    QTest::newRow("fast reference") << QByteArray("[Frames]\n115200_min=20\n") << "fast reference frame" << 20.0
                                    << QStringList();
    QTest::newRow("ratio 0.016") << QByteArray("[Ratio]\n19200_2_16_1_2=0.016\n") << "avg rate 19200/16" << 26064.0
                                 << QStringList();
    QTest::newRow("ratio 0") << QByteArray("[Ratio]\n19200_2_16_1_2=0\n") << "avg rate 19200/16" << 23760.0
                             << QStringList();
    QTest::newRow("timeout 0") << QByteArray("[Serial Timeout]\n9600=0\n") << "serial timeout 9600" << 0.0
                               << QStringList();
    QTest::newRow("timeout 10000") << QByteArray("[Serial Timeout]\n9600=10000\n") << "serial timeout 9600"
                                   << 10000.0 << QStringList();
    QTest::newRow("timeout 40") << QByteArray("[Serial Timeout]\n57600=40\n") << "serial timeout 57600" << 40.0
                                << QStringList();
    // QSettings keeps the keys after an unclosed group header.
    QTest::newRow("unclosed group") << QByteArray("[Frames\n19200_max=40\n") << "frame max 19200" << 40.0
                                    << QStringList{"diz.ini has lines that are not INI; using the keys that could be read"};

    // Frame bounds: whole numbers, clamped into 1..255; 300 was cut to 44 once, then fell back to 50.
    QTest::newRow("frame max 300") << QByteArray("[Frames]\n19200_max=300\n") << "frame max 19200" << 255.0
                                   << QStringList{frameClamped.arg("19200_max", "300", "above 255", "255")};
    QTest::newRow("frame max 256") << QByteArray("[Frames]\n19200_max=256\n") << "frame max 19200" << 255.0
                                   << QStringList{frameClamped.arg("19200_max", "256", "above 255", "255")};
    QTest::newRow("frame max beyond 64 bits") << QByteArray("[Frames]\n19200_max=123456789012345678901234\n")
                                              << "frame max 19200" << 255.0
        << QStringList{frameClamped.arg("19200_max", "123456789012345678901234", "above 255", "255")};
    QTest::newRow("frame max 0") << QByteArray("[Frames]\n19200_max=0\n") << "frame max 19200" << 1.0
                                 << QStringList{frameClamped.arg("19200_max", "0", "below 1", "1")};
    QTest::newRow("frame min negative") << QByteArray("[Frames]\n19200_min=-3\n") << "frame min 19200" << 1.0
                                        << QStringList{frameClamped.arg("19200_min", "-3", "below 1", "1")};
    QTest::newRow("frame min below 64 bits") << QByteArray("[Frames]\n19200_min=-99999999999999999999\n")
                                             << "frame min 19200" << 1.0
        << QStringList{frameClamped.arg("19200_min", "-99999999999999999999", "below 1", "1")};
    QTest::newRow("frame min text") << QByteArray("[Frames]\n19200_min=abc\n") << "frame min 19200" << 1.0
                                    << QStringList{noFrame.arg("19200_min", "abc", "1")};
    QTest::newRow("frame min fraction") << QByteArray("[Frames]\n19200_min=4.5\n") << "frame min 19200" << 1.0
                                        << QStringList{noFrame.arg("19200_min", "4.5", "1")};
    QTest::newRow("frame max list") << QByteArray("[Frames]\n19200_max=4,0\n") << "frame max 19200" << 50.0
                                    << QStringList{noFrame.arg("19200_max", "4, 0", "50")};
    QTest::newRow("frame max empty") << QByteArray("[Frames]\n19200_max=\n") << "frame max 19200" << 50.0
                                     << QStringList{noFrame.arg("19200_max", "(empty)", "50")};
    QTest::newRow("slow reference text") << QByteArray("[Frames]\n1200_max=x\n") << "distance at 3760 bit/s" << 100.0
                                         << QStringList{noFrame.arg("1200_max", "x", "50 (3 in the distance estimate)")};
    QTest::newRow("slow reference 0") << QByteArray("[Frames]\n1200_max=0\n") << "slow reference frame" << 1.0
                                      << QStringList{frameClamped.arg("1200_max", "0", "below 1", "1")};

    // A minimum above the maximum, the file's or the built-in one, is taken as
    // the maximum. Each adjustment is said once, clamped first.
    const QByteArray inverted("[Frames]\n19200_min=40\n19200_max=30\n");
    const QStringList invertedProblem{"diz.ini: Frames/19200_min = 40 is above 19200_max = 30; using 30 for both"};
    QTest::newRow("inverted: min") << inverted << "frame min 19200" << 30.0 << invertedProblem;
    QTest::newRow("inverted: max") << inverted << "frame max 19200" << 30.0 << invertedProblem;
    QTest::newRow("min above built-in max") << QByteArray("[Frames]\n19200_min=60\n") << "frame min 19200" << 50.0
        << QStringList{"diz.ini: Frames/19200_min = 60 is above 19200_max = 50 (built in); using 50 for both"};
    QTest::newRow("fast reference above built-in max") << QByteArray("[Frames]\n115200_min=60\n") << "frame min 115200"
        << 50.0 << QStringList{"diz.ini: Frames/115200_min = 60 is above 115200_max = 50 (built in); using 50 for both"};
    QTest::newRow("fast reference 300") << QByteArray("[Frames]\n115200_min=300\n") << "fast reference frame" << 50.0
        << QStringList{frameClamped.arg("115200_min", "300", "above 255", "255"),
                       "diz.ini: Frames/115200_min = 255 is above 115200_max = 50 (built in); using 50 for both"};
    QTest::newRow("both clamped, then inverted") << QByteArray("[Frames]\n19200_min=999\n19200_max=-5\n")
                                                 << "frame min 19200" << 1.0
        << QStringList{frameClamped.arg("19200_max", "-5", "below 1", "1"),
                       frameClamped.arg("19200_min", "999", "above 255", "255"),
                       "diz.ini: Frames/19200_min = 255 is above 19200_max = 1; using 1 for both"};

    // Ratio: any finite number that keeps the average rate of every frame size
    // of the speed's range above 0 and within the rate word.
    // N = 205.5 bits; (205.5 - 0.002 * 19200 / 16) * 19200 / 160 = 24372.
    QTest::newRow("ratio negative, DEFAULT") << QByteArray("[Ratio]\n19200_2_22_1_2=-0.002\n")
                                             << "avg rate 19200/16, 22 sync bits" << 24372.0 << QStringList();
    QTest::newRow("ratio nan") << QByteArray("[Ratio]\n19200_2_16_1_2=nan\n") << "avg rate 19200/16" << 23760.0
                               << QStringList{noRatio.arg("nan")};
    QTest::newRow("ratio inf") << QByteArray("[Ratio]\n19200_2_16_1_2=inf\n") << "avg rate 19200/16" << 23760.0
                               << QStringList{noRatio.arg("inf")};
    QTest::newRow("ratio text") << QByteArray("[Ratio]\n19200_2_16_1_2=abc\n") << "avg rate 19200/16" << 23760.0
                                << QStringList{noRatio.arg("abc")};
    QTest::newRow("ratio -0.5") << QByteArray("[Ratio]\n19200_2_16_1_2=-0.5\n") << "avg rate 19200/16" << 23760.0
                                << QStringList{ratioOff.arg("19200_2_16_1_2", "-0.5", "0 or less", "1")};
    // 8 F + 70 - 0.005 * 19200 / F: -18 bits at 1 byte, 38 at 2.
    QTest::newRow("ratio -0.005, frames from 1") << QByteArray("[Ratio]\n19200_2_16_1_2=-0.005\n")
                                                 << "avg rate 19200/16" << 23760.0
        << QStringList{ratioOff.arg("19200_2_16_1_2", "-0.005", "0 or less", "1")};
    QTest::newRow("ratio -0.005, frames from 2") << QByteArray("[Frames]\n19200_min=2\n[Ratio]\n19200_2_16_1_2=-0.005\n")
                                                 << "avg rate 19200/16" << 23040.0 << QStringList();
    // (78 + 0.1 * 19200) * 19200 / 10 = 3 836 160 bit/s at 1 byte; 1 004 160 at 2.
    QTest::newRow("ratio 0.1, frames from 1") << QByteArray("[Ratio]\n19200_2_16_1_2=0.1\n") << "avg rate 19200/16"
                                              << 23760.0
        << QStringList{ratioOff.arg("19200_2_16_1_2", "0.1", tooFast, "1")};
    QTest::newRow("ratio 0.1, frames from 2") << QByteArray("[Frames]\n19200_min=2\n[Ratio]\n19200_2_16_1_2=0.1\n")
                                              << "avg rate 19200/16" << 38160.0 << QStringList();
    QTest::newRow("ratio huge") << QByteArray("[Ratio]\n19200_2_16_1_2=1e300\n") << "avg rate 19200/16" << 23760.0
                                << QStringList{ratioOff.arg("19200_2_16_1_2", "1e300", tooFast, "1")};
    QTest::newRow("ratio hugely negative") << QByteArray("[Ratio]\n19200_2_16_1_2=-1e300\n") << "avg rate 19200/16"
                                           << 23760.0
        << QStringList{ratioOff.arg("19200_2_16_1_2", "-1e300", "0 or less", "1")};
    // The distance estimate's reference frame counts too: 3 bytes, below the range's 5.
    // 8 * 3 + 70 - 0.3 * 1200 / 3 = -26 bits.
    QTest::newRow("ratio at the slow reference") << QByteArray("[Frames]\n1200_min=5\n[Ratio]\n1200_2_16_1_2=-0.3\n")
                                                 << "avg rate 1200/3" << 3760.0
        << QStringList{ratioOff.arg("1200_2_16_1_2", "-0.3", "0 or less", "3")};

    // Serial timeout: what the box holds, a larger one taken as that; 65536
    // would reach the modem as 0.
    QTest::newRow("timeout 65536") << QByteArray("[Serial Timeout]\n9600=65536\n") << "serial timeout 9600"
                                   << 10000.0 << QStringList{timeoutClamped.arg("65536")};
    QTest::newRow("timeout 10001") << QByteArray("[Serial Timeout]\n9600=10001\n") << "serial timeout 9600"
                                   << 10000.0 << QStringList{timeoutClamped.arg("10001")};
    QTest::newRow("timeout beyond 64 bits") << QByteArray("[Serial Timeout]\n9600=+99999999999999999999\n")
                                            << "serial timeout 9600" << 10000.0
                                            << QStringList{timeoutClamped.arg("+99999999999999999999")};
    QTest::newRow("timeout negative") << QByteArray("[Serial Timeout]\n9600=-1\n") << "serial timeout 9600"
                                      << 214.0 << QStringList{noTimeout.arg("-1")};
    QTest::newRow("timeout text") << QByteArray("[Serial Timeout]\n9600=x\n") << "serial timeout 9600" << 214.0
                                  << QStringList{noTimeout.arg("x")};
    QTest::newRow("timeout fraction") << QByteArray("[Serial Timeout]\n9600=20000.5\n") << "serial timeout 9600"
                                      << 214.0 << QStringList{noTimeout.arg("20000.5")};

    // The figures of a key count only written plainly, as the program would write them.
    QTest::newRow("ratio key, leading zero") << QByteArray("[Ratio]\n019200_2_16_1_2=0.016\n") << "avg rate 19200/16"
                                             << 23760.0 << QStringList();
    QTest::newRow("ratio key, plus sign") << QByteArray("[Ratio]\n19200_+2_16_1_2=0.016\n") << "avg rate 19200/16"
                                          << 23760.0 << QStringList();
    QTest::newRow("ratio key, six figures") << QByteArray("[Ratio]\n19200_2_16_1_2_0=0.016\n")
                                            << "avg rate 19200/16" << 23760.0 << QStringList();
    QTest::newRow("ratio key among others") << QByteArray("[Ratio]\n19200_2_16_1_3=0.05\n19200_2_16_1_2=0.016\n"
                                                          "9600_2_16_1_2=0.05\n")
                                            << "avg rate 19200/16" << 26064.0 << QStringList();
    QTest::newRow("frame key, leading zero") << QByteArray("[Frames]\n019200_max=40\n") << "frame max 19200" << 50.0
                                             << QStringList();
    QTest::newRow("timeout key, leading zero") << QByteArray("[Serial Timeout]\n09600=40\n") << "serial timeout 9600"
                                               << 214.0 << QStringList();

    // Every problem of the file is listed, a good value next to bad ones is used.
    QTest::newRow("several") << QByteArray("[Serial Timeout]\n9600=x\n[Ratio]\n19200_2_16_1_2=nan\n"
                                           "[Frames]\n19200_max=300\n19200_min=4\n")
                             << "frame min 19200" << 4.0
                             << QStringList{frameClamped.arg("19200_max", "300", "above 255", "255"), noRatio.arg("nan"),
                                            noTimeout.arg("x")};
}

void TstRangeFile::fileValues()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, reading);
    QFETCH(double, expected);
    QFETCH(QStringList, problems);
    const Reading *read = readingNamed(reading);
    QVERIFY2(read, qPrintable(reading));
    QVERIFY(writeIni(ini));
    for (const QString &problem : problems)
        QTest::ignoreMessage(QtWarningMsg, qPrintable(problem)); // also in the log, once

    const RangeSettings range = now();
    QCOMPARE(read->read(range), expected);
    QCOMPARE(range.problems, problems);
    QCOMPARE(range.source, FileName);
}

// Keys no reader asks for: a speed outside the serial table, a frame key
// without _min or _max, another group.
void TstRangeFile::unreadKeysAreIgnored()
{
    QVERIFY(writeIni("[Frames]\nfoo=bar\n[Serial Timeout]\n14400=99\n[Other]\n9600=x\n"));
    checkBuiltIn(now());
    QCOMPARE(now().problems, QStringList());
}

void TstRangeFile::editDuringRunIsNoticed_data()
{
    // An empty text stands for no file.
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QString>("reading");
    QTest::addColumn<double>("valueBefore");
    QTest::addColumn<double>("valueAfter");
    QTest::addColumn<QStringList>("problemsBefore");
    QTest::addColumn<QStringList>("problemsAfter");

    QTest::newRow("same size, new value") << QByteArray("[Frames]\n19200_max=40\n")
                                          << QByteArray("[Frames]\n19200_max=41\n") << "frame max 19200" << 40.0
                                          << 41.0 << QStringList() << QStringList();
    QTest::newRow("bad value corrected") << QByteArray("[Serial Timeout]\n9600=-6553\n")
                                         << QByteArray("[Serial Timeout]\n9600=655\n") << "serial timeout 9600"
                                         << 214.0 << 655.0
        << QStringList{"diz.ini: Serial Timeout/9600 = -6553 is not a whole number of 0 or more; using 214"}
        << QStringList();
    QTest::newRow("good value spoilt") << QByteArray("[Ratio]\n19200_2_16_1_2=0.016\n")
                                       << QByteArray("[Ratio]\n19200_2_16_1_2=nan\n") << "avg rate 19200/16"
                                       << 26064.0 << 23760.0 << QStringList()
        << QStringList{"diz.ini: Ratio/19200_2_16_1_2 = nan is not a finite number; using 0"};
    QTest::newRow("file appears") << QByteArray() << QByteArray("[Frames]\n19200_min=4\n") << "frame min 19200"
                                  << 1.0 << 4.0 << QStringList() << QStringList();
    QTest::newRow("file disappears") << QByteArray("[Frames]\n19200_min=4\n") << QByteArray() << "frame min 19200"
                                     << 4.0 << 1.0 << QStringList() << QStringList();
    QTest::newRow("grows past 64 KB") << QByteArray("[Frames]\n19200_max=40\n") << paddedIni(70 * 1024)
                                      << "frame max 19200" << 40.0 << 50.0 << QStringList()
        << QStringList{"diz.ini is 70 KB, larger than 64 KB; ignored, using the built-in values"};
}

void TstRangeFile::editDuringRunIsNoticed()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QFETCH(QString, reading);
    QFETCH(double, valueBefore);
    QFETCH(double, valueAfter);
    QFETCH(QStringList, problemsBefore);
    QFETCH(QStringList, problemsAfter);
    const Reading *read = readingNamed(reading);
    QVERIFY2(read, qPrintable(reading));

    if (!before.isEmpty())
        QVERIFY(writeIni(before, writtenAt(1)));
    for (const QString &problem : problemsBefore)
        QTest::ignoreMessage(QtWarningMsg, qPrintable(problem));
    QCOMPARE(read->read(now()), valueBefore);
    QCOMPARE(now().problems, problemsBefore);
    const int generation = reader->readings();
    QCOMPARE(read->read(now()), valueBefore);
    QCOMPARE(reader->readings(), generation); // an unchanged file is not read again

    if (after.isEmpty())
        QVERIFY(QFile::remove(FileName));
    else
        QVERIFY(writeIni(after, writtenAt(2)));
    for (const QString &problem : problemsAfter)
        QTest::ignoreMessage(QtWarningMsg, qPrintable(problem));
    QCOMPARE(read->read(now()), valueAfter);
    QCOMPARE(reader->readings(), generation + 1);
    QCOMPARE(now().problems, problemsAfter);
}

// A value is what the file said when it was taken: the figures computed from
// it stay as they were when the file changes, and the next value taken has
// the change. The window takes one per action, so one action never mixes two
// readings.
void TstRangeFile::valueIsOneReading()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QFETCH(QString, reading);
    QFETCH(double, valueBefore);
    QFETCH(double, valueAfter);
    QFETCH(QStringList, problemsBefore);
    QFETCH(QStringList, problemsAfter);
    const Reading *read = readingNamed(reading);
    QVERIFY2(read, qPrintable(reading));

    if (!before.isEmpty())
        QVERIFY(writeIni(before, writtenAt(1)));
    for (const QString &problem : problemsBefore)
        QTest::ignoreMessage(QtWarningMsg, qPrintable(problem));
    const RangeSettings taken = now();
    QCOMPARE(read->read(taken), valueBefore);
    const int generation = reader->readings();

    if (after.isEmpty())
        QVERIFY(QFile::remove(FileName));
    else
        QVERIFY(writeIni(after, writtenAt(2)));
    QCOMPARE(read->read(taken), valueBefore);
    QCOMPARE(taken.problems, problemsBefore);
    QCOMPARE(reader->readings(), generation); // nothing looked at the file meanwhile

    for (const QString &problem : problemsAfter)
        QTest::ignoreMessage(QtWarningMsg, qPrintable(problem));
    const RangeSettings next = now();
    QCOMPARE(read->read(next), valueAfter);
    QCOMPARE(next.problems, problemsAfter);
    QCOMPARE(reader->readings(), generation + 1);
    // The value taken first still holds what it held.
    QCOMPARE(read->read(taken), valueBefore);
    // Taken again, unchanged, the file is not read again.
    QVERIFY(now() == next);
    QCOMPARE(reader->readings(), generation + 1);
}

// Same name, size and time in two working directories: the second one's values count.
void TstRangeFile::anotherWorkingDirectoryIsAnotherFile()
{
    QVERIFY(writeIni("[Frames]\n19200_max=40\n"));
    QCOMPARE(RadioCalc::frameMax(now(), 19200), quint8(40));
    {
        TempWorkDir other;
        QVERIFY(writeIni("[Frames]\n19200_max=41\n"));
        QCOMPARE(RadioCalc::frameMax(now(), 19200), quint8(41));
    }
    QCOMPARE(RadioCalc::frameMax(now(), 19200), quint8(40));
}

void TstRangeFile::sizeLimit_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("frameMax");
    QTest::addColumn<QStringList>("problems");
    QTest::newRow("64 KB") << 64 * 1024 << 40 << QStringList();
    QTest::newRow("a byte more") << 64 * 1024 + 1 << 50
                                 << QStringList{"diz.ini is 65 KB, larger than 64 KB; ignored, using the built-in values"};
}

void TstRangeFile::sizeLimit()
{
    QFETCH(int, size);
    QFETCH(int, frameMax);
    QFETCH(QStringList, problems);
    const QByteArray text = paddedIni(size);
    QCOMPARE(text.size(), size);
    QVERIFY(writeIni(text));
    for (const QString &problem : problems)
        QTest::ignoreMessage(QtWarningMsg, qPrintable(problem));
    QCOMPARE(int(RadioCalc::frameMax(now(), 19200)), frameMax);
    QCOMPARE(now().problems, problems);
}

// A 5 MB file whose every line is in a group the calculations read: parsing it
// took some 120 ms, and every lookup parsed it again.
void TstRangeFile::largeFileIsIgnoredOnce()
{
    constexpr int Lookups = 1000;
    const QByteArray text = paddedIni(5 * 1024 * 1024);
    QVERIFY(writeIni(text));
    const QString problem = QStringLiteral("diz.ini is 5 MB, larger than 64 KB; ignored, using the built-in values");
    QTest::ignoreMessage(QtWarningMsg, qPrintable(problem));

    QElapsedTimer timer;
    timer.start();
    int sum = 0;
    for (int i = 0; i < Lookups; ++i)
        sum += RadioCalc::frameMax(now(), 19200);
    const qint64 elapsed = timer.elapsed();
    qInfo("%d lookups with a 5 MB diz.ini: %lld ms", Lookups, elapsed);

    QCOMPARE(sum, Lookups * 50);
    QVERIFY2(elapsed < 2000, qPrintable(QStringLiteral("%1 ms").arg(elapsed)));
    QCOMPARE(now().problems, QStringList{problem});
    const int generation = reader->readings();
    checkBuiltIn(now());
    QCOMPARE(reader->readings(), generation);
}

QTEST_MAIN(TstRangeFile)
#include "tst_rangefile.moc"
