/*
 * Drives the main configuration window through its own slots and widgets, with a fresh ConfigModel
 * and MainWindow built before each test and deleted after it, inside a temporary working directory
 * and under test settings. Device reports are fed in by calling slSetSettings with a TypeParser
 * kind and a list of byte fields. User edits arrive by invoking slValueChange or slTextChange by
 * control name, or by clicking controls found by object name or by text. Most tests then check the
 * model's byte blocks and the controls that show them against each other, so the panels and what
 * WRITE would send stay in step. The file prompt is replaced by a lambda returning promptAnswer,
 * so save and open run without a dialog, and an empty answer stands for a cancelled prompt.
 */
#include "model/bytefields.h"
#include "model/configmodel.h"
#include "model/paramtables.h"
#include "model/radioblocks.h"
#include "model/radiocalc.h"
#include "control/fieldbindings.h"
#include "control/mainwindow.h"
#include "support/bytes.h"
#include "support/clicks.h"
#include "support/lookup.h"
#include "support/testsettings.h"
#include "support/windowtitle.h"
#include "support/workdir.h"
#include "widgets/w_freezprotection.h"
#include "widgets/w_comport.h"
#include "widgets/w_key.h"
#include "widgets/w_qwidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QSlider>
#include <QtTest>

class TstMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startsClosedWithCodeShown();
    void panelsInPlace();
    void everyFieldHasItsControl();
    void markerFileTruncated();
    void settingsBlockRefreshesPanels();
    void settingsBlockOfWrongSizeIgnored_data();
    void settingsBlockOfWrongSizeIgnored();
    void firmwareInTitle_data();
    void firmwareInTitle();
    void rfVersion_data();
    void rfVersion();
    void rateWordZeroMarksModulationIndex();
    void unknownRateWordShownExactly();
    void unknownPowerCodeKept();
    void transmitAndReceiveBlocksNotTakenOver();

    void radioDataRateEdit_data();
    void radioDataRateEdit();
    void serialRateButtons();
    void channelText_data();
    void channelText();
    void modulationIndexCode();
    void modulationIndexFollowsALimitedDeviation();
    void qualityButton();
    void freezeProtectionToggles();
    void distanceGaugeSaturates_data();
    void distanceGaugeSaturates();
    void defaultsWithPortClosed();
    void progressPaintedAfterReport();
    void progressHeldWhileTestRuns();

    void saveWritesModelInBlockOrder();
    void shortFileLoadsOnlyWholeBlocks();
    void missingOrCancelledFileChangesNothing();
    void rangeFileEditCountsFromTheNextAction();

private:
    // Looks a child up by object name and logs the name when none is found, so a failing test says
    // which control was absent.
    template <typename T>
    T *control(const QString &name) const
    {
        T *found = window->findChild<T *>(name);
        if (!found)
            qWarning() << "no control" << name;
        return found;
    }
    // Finds the push button by its caption rather than its object name, logging the caption when
    // it is missing.
    QPushButton *button(const QString &text) const;
    void invokeInt(const char *name, int value);
    void applyRadioSetup(const QByteArray &block);
    QString identText() const;

    // Lives for the whole test object; initTestCase points the settings store at it once, so no
    // test touches the user's real settings.
    QTemporaryDir settingsDir;
    // Held by pointer so that init can make a new directory for every test and cleanup can remove
    // it after the window is gone.
    QScopedPointer<TempWorkDir> workDir;
    ConfigModel *model = nullptr;
    MainWindow *window = nullptr;
    // Returned by the file prompt in place of a dialog; an empty string is what the window gets
    // for a cancelled prompt.
    QString promptAnswer;
};

void TstMainWindow::initTestCase()
{
    useTestSettings(QStringLiteral("TstMainWindow"), settingsDir.path());
    // Done once before any window exists, since every test feeds reports tagged with a TypeParser
    // kind.
    registerTypeParser();
}

void TstMainWindow::init()
{
    // Made before the window, because the window creates and reads files such as test_diz and
    // diz.ini by relative name; markerFileTruncated and the diz.ini tests rely on them landing
    // here.
    workDir.reset(new TempWorkDir);
    model = new ConfigModel;
    window = new MainWindow(model);
    // The bool the window passes is ignored: open and save both get the same answer.
    window->setFileNamePrompt([this](QWidget *, bool) { return promptAnswer; });
    window->show();
}

void TstMainWindow::cleanup()
{
    // The window is built over the model, so it goes first; deleting the model first would leave
    // the window pointing at freed memory during its teardown.
    delete window;
    delete model;
    window = nullptr;
    model = nullptr;
    workDir.reset();
}

QPushButton *TstMainWindow::button(const QString &text) const
{
    // Goes by visible text because the command buttons are named in the tests only by their
    // captions.
    QPushButton *found = withText<QPushButton>(window, text);
    if (!found)
        qWarning() << "no button" << text;
    return found;
}

void TstMainWindow::invokeInt(const char *name, int value)
{
    // Calls the slot by name with a QString and an int, just as a control would report a change;
    // the call fails, and the QVERIFY with it, if no such invocable overload exists.
    QVERIFY(QMetaObject::invokeMethod(window, "slValueChange", Q_ARG(QString, QString::fromLatin1(name)),
                                      Q_ARG(int, value)));
}

void TstMainWindow::applyRadioSetup(const QByteArray &block)
{
    // Feeds the block as the single field of a radio-setup report, as a READ delivers it.
    window->slSetSettings(TypeParser::ReadRadioSetup, {block});
}

QString TstMainWindow::identText() const
{
    // The label named NUMSET shows the identification code as text.
    return control<QLabel>(QStringLiteral("NUMSET"))->text();
}

void TstMainWindow::startsClosedWithCodeShown()
{
    // With no port open, the device commands start disabled, and the reset-delay choice stays
    // hidden until the freeze-protection panel is opened.
    QVERIFY(!button(QStringLiteral("READ"))->isEnabled());
    QVERIFY(!button(QStringLiteral("WRITE"))->isEnabled());
    QVERIFY(!button(QStringLiteral("DEFAULT"))->isEnabled());
    QVERIFY(!control<QComboBox>(QStringLiteral("Reset Delay"))->isVisible());
    QCOMPARE(shownTitle(window), QStringLiteral("Diz Конфигуратор v.2.2.19"));

    // 19200 bit/s is index 4 of the serial speeds; the frame size starts at 16.
    const MainWindow::IdentCode &code = window->identificationCode();
    QCOMPARE(int(code[0]), 4);
    QCOMPARE(int(code[1]), 16);
    // Each code byte in two decimal digits, space-separated: a code starting 4, 16 shows as "04 16
    // ...".
    QCOMPARE(identText(), QString::asprintf("%02d %02d %02d %02d %02d", code[0], code[1], code[2],
                                            code[3], code[4]));
    QCOMPARE(control<QSpinBox>(QStringLiteral("Frame size"))->value(), 16);
    // Whatever the refresh derived, the model holds what the panels show.
    const int avg = control<QSpinBox>(QStringLiteral("Radio AVG Rate"))->value();
    QVERIFY(avg > 0);
    // The spin box's average rate must be what the model's rate word stands for, so a READ or
    // WRITE right after start needs no extra refresh.
    QCOMPARE(model->rateWord(), RadioCalc::rateWordFor(avg));
    QCOMPARE(control<QComboBox>(QStringLiteral("RX Filter"))->currentIndex(), model->rxBw() & 0x0F);
}

// Port row, command bar, the scrolled parameter grid and the progress bar,
// top to bottom, with every panel in its cell of the grid.
void TstMainWindow::panelsInPlace()
{
    // The central widget stacks exactly four items in one column; the checks below fail if a panel
    // moves out of it or another is added.
    auto *column = qobject_cast<QVBoxLayout *>(window->centralWidget()->layout());
    QVERIFY(column);
    QCOMPARE(column->count(), 4);
    QVERIFY(qobject_cast<W_ComPort *>(column->itemAt(0)->widget()));
    QVERIFY(qobject_cast<W_Key *>(column->itemAt(1)->widget()));
    auto *scroll = qobject_cast<QScrollArea *>(column->itemAt(2)->widget());
    QVERIFY(scroll);
    QVERIFY(qobject_cast<QProgressBar *>(column->itemAt(3)->widget()));
    // Strictly greater y for each item after the first proves the top-to-bottom order, not just
    // the membership.
    for (int i = 1; i < column->count(); ++i)
        QVERIFY(column->itemAt(i)->widget()->y() > column->itemAt(i - 1)->widget()->y());

    auto *grid = qobject_cast<QGridLayout *>(scroll->widget()->layout());
    QVERIFY(grid);
    // Expected grid position and span of each panel, named by its class.
    struct Cell { const char *panel; int row, column, rowSpan, columnSpan; };
    // The window at its first size is narrower than the panels and the
    // stability check side by side: the check stands under them.
    const Cell cells[] = {
        {"W_Radio", 2, 0, 2, 2}, {"W_Rs485", 2, 2, 1, 1}, {"W_Ident", 3, 2, 1, 1},
        {"W_FreezProtection", 4, 0, 1, 4}, {"W_Test", 6, 0, 1, 3},
    };
    for (const Cell &cell : cells) {
        int found = -1;
        // Scans every grid item; if two widgets shared a class name, the later one would be the
        // one checked.
        for (int i = 0; i < grid->count(); ++i) {
            QWidget *w = grid->itemAt(i)->widget();
            if (w && QLatin1String(w->metaObject()->className()) == QLatin1String(cell.panel))
                found = i;
        }
        QVERIFY2(found >= 0, cell.panel);
        // The panel must be parented to the scrolled widget, or it would not scroll with the grid.
        QCOMPARE(grid->itemAt(found)->widget()->parentWidget(), scroll->widget());
        int row, col, rowSpan, colSpan;
        grid->getItemPosition(found, &row, &col, &rowSpan, &colSpan);
        QCOMPARE(row, cell.row);
        QCOMPARE(col, cell.column);
        QCOMPARE(rowSpan, cell.rowSpan);
        QCOMPARE(colSpan, cell.columnSpan);
    }
}

// The binding table names its controls by strings the compiler cannot check:
// a misspelt name would leave a field never shown and never edited.
void TstMainWindow::everyFieldHasItsControl()
{
    // Each binding names its control by string; this loop finds at least one widget per shown
    // field.
    for (const FieldBinding &field : FieldBindings::all()) {
        // The radio-rate edit has no list in the panels; its row only takes reports.
        if (!field.isShown())
            continue;
        const QString name = QLatin1String(field.name);
        int controls = 0;
        for (const QWidget *widget : window->findChildren<QWidget *>()) {
            const auto *group = qobject_cast<const QGroupBox *>(widget);
            // An unnamed group box counts when its title is the field's name, since some fields
            // are shown by a titled group rather than a named control.
            const bool titled = group && group->objectName().isEmpty() && group->title() == name;
            if (widget->objectName() == name || titled)
                ++controls;
        }
        QVERIFY2(controls > 0, qPrintable(name));
    }
}

void TstMainWindow::markerFileTruncated()
{
    // The window creates the empty marker file when it is built, in the working directory made in
    // init.
    QFile marker(QStringLiteral("test_diz"));
    QVERIFY(marker.exists());
    QCOMPARE(marker.size(), 0);
    QVERIFY(writeFile(marker.fileName(), "left over"));
    // Building a second window over the same model empties the marker again, so leftover content
    // never survives a new window.
    MainWindow second(model);
    QCOMPARE(QFileInfo(QStringLiteral("test_diz")).size(), 0);
}

void TstMainWindow::settingsBlockRefreshesPanels()
{
    // One settings block with every field off its default, so each control below proves it took
    // the report.
    const QByteArray block = settingsBlock(9600, 20, 2, 1, 30, 2, 3, 5, 300);
    window->slSetSettings(TypeParser::ReadSettings, {block});

    QCOMPARE(model->settingsBlock(), block);
    const QRadioButton *b9600 = withText<QRadioButton>(window, QStringLiteral("9600 bps"));
    QVERIFY(b9600 && b9600->isChecked());
    QCOMPARE(control<QComboBox>(QStringLiteral("Parity"))->currentIndex(), 2);
    QCOMPARE(control<QComboBox>(QStringLiteral("Stop bit"))->currentIndex(), 1);
    QCOMPARE(control<QSpinBox>(QStringLiteral("Delay Tx-Rx"))->value(), 30);
    QVERIFY(control<QCheckBox>(QStringLiteral("WDT EN"))->isChecked());
    QCOMPARE(control<QComboBox>(QStringLiteral("Reset Delay"))->currentText(), QStringLiteral("30 sec"));
    QCOMPARE(control<QSpinBox>(QStringLiteral("Frame size"))->value(), 20);
    // Several spin boxes share the name Test address; every one of them must show the reported
    // value, not just the first found.
    for (QSpinBox *box : window->findChildren<QSpinBox *>(QStringLiteral("Test address")))
        QCOMPARE(box->value(), 5);
    for (QSpinBox *box : window->findChildren<QSpinBox *>(QStringLiteral("Serial Timeout")))
        QCOMPARE(box->value(), 300);
    // The first code byte follows the serial speed (3 for 9600, 4 for 19200) and the second the
    // frame size.
    QCOMPARE(int(window->identificationCode()[0]), 3);
    QCOMPARE(int(window->identificationCode()[1]), 20);
    QVERIFY(identText().startsWith(QStringLiteral("03 20 ")));
}

void TstMainWindow::settingsBlockOfWrongSizeIgnored_data()
{
    QTest::addColumn<QByteArrayList>("payload");
    const QByteArray block = settingsBlock(9600, 20, 2, 1, 30, 2, 3, 5, 300);
    // The valid block is 24 bytes, so one byte short, one byte long, two fields and no field all
    // must be refused.
    QTest::newRow("23 bytes") << QByteArrayList{block.left(23)};
    QTest::newRow("25 bytes") << QByteArrayList{block + '\0'};
    QTest::newRow("two fields") << QByteArrayList{block, block};
    QTest::newRow("no field") << QByteArrayList{};
}

void TstMainWindow::settingsBlockOfWrongSizeIgnored()
{
    QFETCH(QByteArrayList, payload);
    // Taken before the report so that any partial update of the model or the code would show as a
    // difference.
    const QByteArray before = model->settingsBlock();
    const QString code = identText();
    window->slSetSettings(TypeParser::ReadSettings, payload);
    QCOMPARE(model->settingsBlock(), before);
    QCOMPARE(identText(), code);
    // Parity stays at index 0, the start value, where the valid block would have set 2.
    QCOMPARE(control<QComboBox>(QStringLiteral("Parity"))->currentIndex(), 0);
}

void TstMainWindow::firmwareInTitle_data()
{
    QTest::addColumn<QByteArray>("firmware");
    QTest::addColumn<QByteArray>("hardware");
    QTest::addColumn<QString>("title");
    // Every row's title starts with the program's name and version, then the hardware and firmware
    // parts.
    const QString prefix = QStringLiteral("Diz Конфигуратор v.2.2.19   Hardware: ");
    QTest::newRow("model") << QByteArray("1.2") << QByteArray("DIZ-50868-485")
                           << prefix + "Diz-50868-485 [ZAVU_v5]   Firmware: 1.2";
    QTest::newRow("model with pp=") << QByteArray("3.0") << QByteArray("pp=DIZ-50868-485[ZAVU_v5]")
                                    << prefix + "Diz-50868-485 [ZAVU_v5]   Firmware: 3.0";
    QTest::newRow("other hardware") << QByteArray("7") << QByteArray("pp=Other pp=X")
                                    << prefix + "Other X   Firmware: 7";
    // The firmware text stops at the first zero byte: the 8 bytes "1.2\0junk" show only as "1.2".
    QTest::newRow("zero byte ends text") << QByteArray("1.2\0junk", 8) << QByteArray("HW")
                                         << prefix + "HW   Firmware: 1.2";
}

void TstMainWindow::firmwareInTitle()
{
    QFETCH(QByteArray, firmware);
    QFETCH(QByteArray, hardware);
    QFETCH(QString, title);
    window->slSetSettings(TypeParser::ReadFirmware, {firmware, hardware});
    QCOMPARE(shownTitle(window), title);
}

void TstMainWindow::rfVersion_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("firmware");
    // Module and firmware are split only when the text has exactly one slash; otherwise the whole
    // text is the module and the firmware field shows "x/x".
    QTest::newRow("no slash") << QByteArray("CC1310") << "CC1310" << "x/x";
    QTest::newRow("one slash") << QByteArray("CC1310/3.1") << "CC1310" << "3.1";
    QTest::newRow("two slashes") << QByteArray("a/b/c") << "a/b/c" << "x/x";
}

void TstMainWindow::rfVersion()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, module);
    QFETCH(QString, firmware);
    window->slSetSettings(TypeParser::ReadRfVersion, {text});
    QCOMPARE(control<QLineEdit>(QStringLiteral("Radio module"))->text(), module);
    QCOMPARE(control<QLineEdit>(QStringLiteral("FirmWare"))->text(), firmware);
}

void TstMainWindow::rateWordZeroMarksModulationIndex()
{
    QByteArray block = model->radioSetupBlock();
    // Bytes 17 to 19 of the radio setup block hold the rate word, lowest byte first.
    block[17] = 0;
    block[18] = 0;
    block[19] = 0;
    applyRadioSetup(block);
    // No index goes with a rate of 0: both boxes say so instead of showing a clamped one.
    for (QDoubleSpinBox *box : window->findChildren<QDoubleSpinBox *>(QStringLiteral("Modulation Index")))
        QVERIFY(box->text() == QStringLiteral("device") && box->toolTip().contains(QStringLiteral("none (rate 0)")));
    QCOMPARE(model->radioSetupBlock(), block);
    QCOMPARE(control<QSpinBox>(QStringLiteral("Radio AVG Rate"))->value(), 0);
    QCOMPARE(control<QLineEdit>(QStringLiteral("Radio module"))->text(), QString()); // nothing else touched
}

void TstMainWindow::unknownRateWordShownExactly()
{
    QByteArray block = model->radioSetupBlock();
    // 10000 splits into 0x10 in byte 17, 0x27 in byte 18 and 0 in byte 19.
    const quint32 word = 10000; // no table rate has this word
    block[17] = char(word & 0xFF);
    block[18] = char((word >> 8) & 0xFF);
    // Only the low five bits of the top byte belong to the word, so the word has at most 21 bits.
    block[19] = char((word >> 16) & 0x1F);
    applyRadioSetup(block);
    QCOMPARE(control<QSpinBox>(QStringLiteral("Radio AVG Rate"))->value(), RadioCalc::rateOfWord(word));
    QCOMPARE(model->rateWord(), word);
}

void TstMainWindow::unknownPowerCodeKept()
{
    QByteArray block = model->radioSetupBlock();
    // Bytes 26 and 27 hold the power code, lowest byte first: 0xC4, 0x14 reads back as 0x14C4.
    block[26] = char(0xC4); // 3 dBm, index 4
    block[27] = char(0x14);
    applyRadioSetup(block);
    QCOMPARE(model->txPower(), quint16(0x14C4));

    block[26] = 0x34; // no such power
    block[27] = 0x12;
    applyRadioSetup(block);
    // The dial cannot show the code; the model keeps it and the panel says what it is.
    QCOMPARE(model->txPower(), quint16(0x1234));
    // The power label says "device" where it cannot name a level, and the Power control's tooltip
    // carries the raw code.
    QCOMPARE(control<QLabel>(QStringLiteral("powerLevel"))->text(), QStringLiteral("device"));
    QVERIFY(control<QWidget>(QStringLiteral("Power"))->toolTip().contains(QStringLiteral("0x1234")));
}

void TstMainWindow::transmitAndReceiveBlocksNotTakenOver()
{
    const QByteArray tx = model->propTxBlock();
    const QByteArray rx = model->propRxBlock();
    // Blocks of the right sizes, 24 and 36 bytes, filled with 0x55: the window must leave the
    // model's transmit and receive blocks as they were.
    window->slSetSettings(TypeParser::ReadPropTx, {QByteArray(24, '\x55')});
    window->slSetSettings(TypeParser::ReadPropRx, {QByteArray(36, '\x55')});
    QCOMPARE(model->propTxBlock(), tx);
    QCOMPARE(model->propRxBlock(), rx);
}

void TstMainWindow::radioDataRateEdit_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("rateWord");
    QTest::addColumn<int>("rxBw");
    // Index into the radio rates, then the rate word and receive bandwidth the model must hold
    // after choosing it.
    QTest::newRow("4800") << 0 << 3146 << 0x20;
    QTest::newRow("115200") << 4 << 75497 << 0x26;
}

void TstMainWindow::radioDataRateEdit()
{
    QFETCH(int, index);
    QFETCH(int, rateWord);
    QFETCH(int, rxBw);
    invokeInt("Radio Data Rate", index);
    QCOMPARE(int(model->rateWord()), rateWord);
    QCOMPARE(int(model->rxBw()), rxBw);
    // Choosing a rate also keeps the prescaler nibble of byte 16 at 15 and the modulation bits of
    // byte 14 at 1.
    QCOMPARE(quint8(model->radioSetupBlock().at(16)) & 0x0F, 0x0F); // prescaler 15
    QCOMPARE(quint8(model->radioSetupBlock().at(14)) & 0x07, 1);    // modulation type
    QCOMPARE(control<QComboBox>(QStringLiteral("RX Filter"))->currentIndex(), rxBw & 0x0F);
}

void TstMainWindow::serialRateButtons()
{
    QRadioButton *b9600 = withText<QRadioButton>(window, QStringLiteral("9600 bps"));
    QRadioButton *b19200 = withText<QRadioButton>(window, QStringLiteral("19200 bps"));
    QVERIFY(b9600 && b19200);

    // A real user click, so the button's own signal path runs rather than a slot call.
    userClick(b9600);
    QCOMPARE(model->speed(), quint32(9600));
    QCOMPARE(int(window->identificationCode()[0]), 3);
    for (QSpinBox *box : window->findChildren<QSpinBox *>(QStringLiteral("Serial Timeout")))
        QCOMPARE(box->value(), 214);
    QCOMPARE(model->serialTimeout(), quint16(214));

    userClick(b19200);
    QCOMPARE(model->speed(), quint32(19200));
    QCOMPARE(int(window->identificationCode()[0]), 4);
    QCOMPARE(model->serialTimeout(), quint16(107));
}

void TstMainWindow::channelText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("mhz");
    QTest::addColumn<int>("fract");
    // 868.750 MHz splits into 868 whole megahertz and 0.75 of 65536, which is 49152.
    QTest::newRow("label") << "868.750 MHz" << 868 << 49152;
    QTest::newRow("short text") << "868.75 MHz" << 868 << 49152;
    // Text that is no number, or a number too large to keep, both leave the expected frequency
    // fields at zero.
    QTest::newRow("not a number") << "channel" << 0 << 0;
    QTest::newRow("huge exponent") << "1e300 MHz" << 0 << 0;
}

void TstMainWindow::channelText()
{
    QFETCH(QString, text);
    QFETCH(int, mhz);
    QFETCH(int, fract);
    QVERIFY(QMetaObject::invokeMethod(window, "slTextChange", Q_ARG(QString, QStringLiteral("Chanel")),
                                      Q_ARG(QString, text)));
    QCOMPARE(int(model->frequencyMHz()), mhz);
    QCOMPARE(int(model->fractFreq()), fract);
}

void TstMainWindow::modulationIndexCode()
{
    QVERIFY(QMetaObject::invokeMethod(window, "slValueChange",
                                      Q_ARG(QString, QStringLiteral("Modulation Index")),
                                      Q_ARG(double, 0.55)));
    // The fourth code byte follows the modulation index; the test expects 6 for 0.55.
    QCOMPARE(int(window->identificationCode()[3]), 6);
    // The deviation follows half the shown rate times the index.
    const int avg = control<QSpinBox>(QStringLiteral("Radio AVG Rate"))->value();
    // The Deviation box is in hertz, 250 per step, so it shows the step count from RadioCalc times
    // 250.
    QCOMPARE(control<QSpinBox>(QStringLiteral("Deviation"))->value(),
             RadioCalc::deviationSteps(quint64(avg), 0.55) * 250);
}

// One-byte frames at 115200 bps call for an average rate so high that index
// 1.0 would ask for more deviation than the deviation box holds: the model
// keeps the box's deviation, and the index boxes and the code must say the
// index that deviation gives, not the 1.0 the user chose before.
void TstMainWindow::modulationIndexFollowsALimitedDeviation()
{
    // Resets everything first, so the index starts at 1.0, the value the later steps must move
    // away from.
    invokeInt("DEFAULT", 0);
    QCOMPARE(control<QDoubleSpinBox>(QStringLiteral("Modulation Index"))->value(), 1.0);
    // A one-byte frame limit for 115200 bit/s pushes the average rate up until the deviation hits
    // the box's maximum.
    QVERIFY(writeFile(workDir->filePath(QStringLiteral("diz.ini")), "[Frames]\n115200_max=1\n"));
    // The speed is chosen by its index in the serial speed table, as the control would report it.
    invokeInt("Serial Data Rate", ParamTables::instance()->indexOfSpeed(115200));
    QCOMPARE(model->frameSize(), quint8(1));
    const int rate = RadioCalc::rateOfWord(model->rateWord());
    const int deviationHz = model->deviationSteps() * RadioCalc::DeviationStepHz;
    QCOMPARE(deviationHz, control<QSpinBox>(QStringLiteral("Deviation"))->maximum());
    // Index is twice the deviation over the rate, rounded to one decimal as the boxes show it; the
    // asserts expect 0.8 here, and a code byte of 8.
    const double index = QString::number(2.0 * deviationHz / rate, 'f', 1).toDouble();
    QCOMPARE(index, 0.8);
    for (QDoubleSpinBox *box : window->findChildren<QDoubleSpinBox *>(QStringLiteral("Modulation Index")))
        QCOMPARE(box->value(), index);
    QCOMPARE(int(window->identificationCode()[3]), 8);
}

void TstMainWindow::qualityButton()
{
    auto *group = control<QGroupBox>(QStringLiteral("Quality"));
    QVERIFY(group);
    const QList<W_Rb *> buttons = group->findChildren<W_Rb *>();
    // The Quality group holds seven buttons; the one with value 22 is used below.
    QCOMPARE(buttons.size(), 7);
    W_Rb *q22 = nullptr;
    for (W_Rb *rb : buttons)
        if (rb->value() == 22)
            q22 = rb;
    QVERIFY(q22);
    userClick(q22);
    QCOMPARE(model->syncBits(), 22);
    QCOMPARE(int(window->identificationCode()[2]), 22);
    for (QSpinBox *box : window->findChildren<QSpinBox *>(QStringLiteral("Synchro Bits")))
        QCOMPARE(box->value(), 22);
}

void TstMainWindow::freezeProtectionToggles()
{
    QPushButton *freeze = button(QStringLiteral("Freeze Protection"));
    // Enabled by hand in place of opening a port, since the button's row starts disabled with no
    // port.
    freeze->parentWidget()->setEnabled(true); // as when a port is open
    auto *resetDelay = control<QComboBox>(QStringLiteral("Reset Delay"));
    const int h = window->height();

    QTest::mouseClick(freeze, Qt::LeftButton);
    // Opening the panel grows the window by at least 75 pixels and shows the reset-delay choice.
    QVERIFY(window->height() >= h + 75);
    QVERIFY(resetDelay->isVisible());
    QTest::qWait(20);
    auto *panel = window->findChild<W_FreezProtection *>();
    // In view from top to bottom (this small screen may still cut it at the side).
    QCOMPARE(panel->visibleRegion().boundingRect().height(), panel->height());

    QTest::mouseClick(freeze, Qt::LeftButton);
    // Closing gives back exactly the height from before, not just something near it.
    QCOMPARE(window->height(), h);
    QVERIFY(!resetDelay->isVisible());
}

void TstMainWindow::distanceGaugeSaturates_data()
{
    QTest::addColumn<int>("radioRate");
    QTest::addColumn<int>("txPower");
    QTest::addColumn<int>("shown");
    // Outside the two references the estimate leaves 0-100; the gauge must not
    // keep the reading of the configuration before.
    QTest::newRow("slower than the slowest reference, 14 dBm") << 600 << 0xA73F << 100;
    QTest::newRow("faster than the fastest, power unknown") << 1000000 << 0x1234 << 0;
}

void TstMainWindow::distanceGaugeSaturates()
{
    QFETCH(int, radioRate);
    QFETCH(int, txPower);
    QFETCH(int, shown);
    QProgressBar *gauge = distanceGauge(window);
    QVERIFY(gauge);
    const int before = gauge->value();
    // A start value strictly between 0 and 100 proves the gauge changed when a saturated value is
    // read after the report.
    QVERIFY(before > 0 && before < 100);

    // A separate model copies the window's image, then changes only rate and power, so its radio
    // setup block differs from the current one in just those fields.
    ConfigModel modem;
    modem.setImage(model->image());
    modem.setRateWord(RadioCalc::rateWordFor(radioRate));
    modem.setTxPower(quint16(txPower));
    // Fed back as a READ's radio setup report, through the same path a device takes.
    applyRadioSetup(modem.radioSetupBlock());
    QCOMPARE(gauge->value(), shown);
    QCOMPARE(control<QLabel>(QStringLiteral("distanceReadout"))->text(), QStringLiteral("%1 %").arg(shown));
}

void TstMainWindow::defaultsWithPortClosed()
{
    // Start from a modem that differs from the defaults everywhere DEFAULT looks.
    window->slSetSettings(TypeParser::ReadSettings, {settingsBlock(9600, 20, 2, 1, 30, 2, 3, 5, 300)});
    invokeInt("Radio Data Rate", 4);
    // Power set to dial index 3, another value that DEFAULT must restore.
    invokeInt("Power", 3);

    QPushButton *defaults = button(QStringLiteral("DEFAULT"));
    defaults->parentWidget()->setEnabled(true);
    QTest::mouseClick(defaults, Qt::LeftButton);

    // DEFAULT rewrites the whole settings block: 19200 bit/s, 16-byte frames and a 107 serial
    // timeout, whatever the report before set.
    QCOMPARE(model->settingsBlock(), settingsBlock(19200, 16, 0, 0, 0, 0, 6, 0, 107));
    // 22 sync bits at 19200 bit/s in 16-byte frames need 24660 bit/s over the air.
    QCOMPARE(control<QSpinBox>(QStringLiteral("Radio AVG Rate"))->value(), 24660);
    QCOMPARE(model->rateWord(), RadioCalc::rateWordFor(24660));
    QCOMPARE(model->syncBits(), 22);
    QCOMPARE(model->preambleBytes(), 2);
    QCOMPARE(model->txPower(), quint16(0xA73F));
    QCOMPARE(int(model->frequencyMHz()), 868);
    QCOMPARE(int(model->fractFreq()), 49152);
    for (QSpinBox *box : window->findChildren<QSpinBox *>(QStringLiteral("Synchro Bits")))
        QCOMPARE(box->value(), 22);
    // The panels show what WRITE would send.
    QCOMPARE(control<QComboBox>(QStringLiteral("RX Filter"))->currentIndex(), model->rxBw() & 0x0F);
    QCOMPARE(control<QSpinBox>(QStringLiteral("Deviation"))->value(),
             model->deviationSteps() * 250);
}

// The bar takes the value at once but is painted by the event loop, not
// inside the report, which reaches the window while the link's next request
// waits to be sent.
void TstMainWindow::progressPaintedAfterReport()
{
    // The bar that shows a running sequence's progress.
    QProgressBar *progress = sequenceProgress(window);
    QVERIFY(progress);
    QVERIFY(QTest::qWaitForWindowExposed(window));

    struct PaintCounter : QObject
    {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                ++paints;
            return false;
        }
    } counter;
    progress->installEventFilter(&counter);

    // Set inside the call as a report would be, with no chance yet for the event loop to run.
    window->slSetProgress(40);
    QCOMPARE(progress->value(), 40);
    QCOMPARE(progress->text(), QStringLiteral("40%"));
    // No paint has arrived yet, so the slot only schedules an update and does not paint from
    // inside the report.
    QCOMPARE(counter.paints, 0);
    QVERIFY(progress->updatesEnabled());
    // Once the event loop runs, the scheduled paint comes; the filter returns false so the bar
    // still gets every event.
    QTRY_VERIFY(counter.paints > 0);
}

void TstMainWindow::progressHeldWhileTestRuns()
{
    QProgressBar *progress = sequenceProgress(window);
    QVERIFY(progress);
    window->slSetProgress(40);
    QCOMPARE(progress->value(), 40);

    // The first checkbox with neither name nor text stands for the first address row of the
    // stability check.
    QCheckBox *firstRow = nullptr;
    for (QCheckBox *box : window->findChildren<QCheckBox *>())
        if (box->objectName().isEmpty() && box->text().isEmpty()) {
            firstRow = box;
            break;
        }
    QVERIFY(firstRow);
    // Without an open port the TEST button would not start the check.
    window->slPortOpen(true); // the check runs only over an open line
    userClick(firstRow);
    QSignalSpy started(window, &MainWindow::sgStartTest);
    QTest::mouseClick(button(QStringLiteral("TEST")), Qt::LeftButton);
    // One start signal proves the check is running before the progress report below.
    QCOMPARE(started.count(), 1);
    window->slSetProgress(70);
    // While the check runs, a sequence's progress reports do not move the bar; it shows 0.
    QCOMPARE(progress->value(), 0);
}

void TstMainWindow::saveWritesModelInBlockOrder()
{
    // Index 0 picks rate word 3146, which the load at the end must bring back.
    invokeInt("Radio Data Rate", 0);
    promptAnswer = workDir->filePath(QStringLiteral("one.diz"));
    invokeInt("Save Settings", 0);
    const std::optional<QByteArray> saved = readFile(promptAnswer);
    QVERIFY(saved);
    // The five blocks are joined in this order and nothing else is added, 148 bytes in all.
    QCOMPARE(saved->size(), 148);
    QCOMPARE(*saved, model->settingsBlock() + model->radioSetupBlock() + model->fsBlock()
                        + model->propTxBlock() + model->propRxBlock());

    promptAnswer = workDir->filePath(QStringLiteral("two.diz"));
    invokeInt("Save Settings", 0);
    const std::optional<QByteArray> two = readFile(promptAnswer);
    QVERIFY(two);
    // A second save of the same model gives the same bytes, so saving has no hidden state.
    QCOMPARE(*two, *saved);

    // Loading it back into a changed model restores every byte.
    invokeInt("Radio Data Rate", 4);
    promptAnswer = workDir->filePath(QStringLiteral("one.diz"));
    invokeInt("Open Settings", 0);
    // Loading one.diz over a changed rate gives back the rate word saved with it.
    QCOMPARE(int(model->rateWord()), 3146);
}

void TstMainWindow::shortFileLoadsOnlyWholeBlocks()
{
    const QByteArray block = settingsBlock(9600, 20, 2, 1, 30, 2, 3, 5, 300);
    const QByteArray radio = model->radioSetupBlock();
    promptAnswer = workDir->filePath(QStringLiteral("short.diz"));
    // 24 settings bytes plus 6 more: the file holds one whole block and part of the next.
    QVERIFY(writeFile(promptAnswer, block + QByteArray(6, '\x77'))); // 30 bytes

    invokeInt("Open Settings", 0);
    QCOMPARE(model->settingsBlock(), block);
    QCOMPARE(control<QComboBox>(QStringLiteral("Parity"))->currentIndex(), 2);
    // The 6 trailing bytes of 0x77 must not reach the radio setup block; its first bytes stay as
    // they were.
    QCOMPARE(quint8(model->radioSetupBlock().at(0)), quint8(radio.at(0)));
    QCOMPARE(quint8(model->radioSetupBlock().at(1)), quint8(radio.at(1)));

    // The frame-size slider offers the file's serial speed's range, as a READ of it does.
    QVERIFY(writeFile(workDir->filePath(QStringLiteral("diz.ini")), "[Frames]\n9600_min=5\n9600_max=30\n"));
    auto *slider = window->findChild<QSlider *>();
    QVERIFY(slider);
    // The slider's range from a READ of 9600 bit/s is the reference for the opened file.
    window->slSetSettings(TypeParser::ReadSettings, {block});
    using Range = QPair<int, int>;
    const Range readRange{slider->minimum(), slider->maximum()};
    // DEFAULT goes back to 19200 bit/s, whose range must differ, or the final comparison would
    // prove nothing.
    invokeInt("DEFAULT", 0);
    QVERIFY((Range{slider->minimum(), slider->maximum()} != readRange));
    invokeInt("Open Settings", 0);
    const Range openedRange{slider->minimum(), slider->maximum()};
    // Opening the file gives its 9600 bit/s range, as the READ did.
    QCOMPARE(openedRange, readRange);
}

void TstMainWindow::missingOrCancelledFileChangesNothing()
{
    // The three blocks a load would touch, taken before any attempt.
    const QByteArray before = model->settingsBlock() + model->radioSetupBlock() + model->fsBlock();
    promptAnswer = workDir->filePath(QStringLiteral("absent.diz"));
    invokeInt("Open Settings", 0);
    // An empty answer acts as a cancelled prompt, for both open and save.
    promptAnswer.clear();
    invokeInt("Open Settings", 0);
    invokeInt("Save Settings", 0);
    QCOMPARE(model->settingsBlock() + model->radioSetupBlock() + model->fsBlock(), before);
    // Neither the missing file nor the cancelled save left any .diz file behind.
    QVERIFY(QDir(workDir->path()).entryList({QStringLiteral("*.diz")}).isEmpty());
}

// "diz.ini" changed while the window runs is taken at the next action, and
// its problems are said once for each new reading, not at every action.
void TstMainWindow::rangeFileEditCountsFromTheNextAction()
{
    auto *status = window->findChild<QLabel *>(QStringLiteral("status"));
    auto *slider = window->findChild<QSlider *>();
    QVERIFY(status && slider);
    // The text the window both logs as a warning and shows in the status line for the unreadable
    // minimum.
    const QString problem = QStringLiteral("diz.ini: Frames/9600_min = x is not a whole number; using 1");
    QVERIFY(writeFile(workDir->filePath(QStringLiteral("diz.ini")), "[Frames]\n9600_min=x\n9600_max=30\n"));
    // Writing the file alone does nothing; problems appear only after the window next acts.
    QCOMPARE(window->rangeSettings().problems, QStringList()); // nothing taken since the start

    // The warning is expected exactly once here; another copy later would fail the test.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(problem));
    invokeInt("Serial Data Rate", 3); // 9600 bit/s
    QCOMPARE(slider->maximum(), 30);
    QCOMPARE(window->rangeSettings().problems, QStringList{problem});
    QCOMPARE(status->text(), problem);

    // Another outcome, then actions on the unchanged file: said once is enough.
    promptAnswer = workDir->filePath(QStringLiteral("absent.diz"));
    invokeInt("Open Settings", 0);
    const QString said = status->text();
    QVERIFY(said.startsWith(QStringLiteral("Not a settings file")));
    // These actions read the same file again, yet the earlier status text stays, so its problem is
    // not said a second time.
    invokeInt("Test address", 5);
    invokeInt("Serial Data Rate", 3);
    QCOMPARE(status->text(), said);

    // Mended (and a byte longer, whatever the clock grain of its time), the
    // file counts from the next action, with nothing to say.
    QVERIFY(writeFile(workDir->filePath(QStringLiteral("diz.ini")), "[Frames]\n9600_min=2\n9600_max=100\n"));
    // The mended file is not taken until an action, so the old maximum of 30 stays for now.
    QCOMPARE(slider->maximum(), 30);
    invokeInt("Test address", 6);
    // Any action, even a test-address change, reads the file anew: both ends of the range follow
    // it and its problems are empty.
    QCOMPARE(slider->maximum(), 100);
    QCOMPARE(slider->minimum(), 2);
    QCOMPARE(window->rangeSettings().problems, QStringList());
    QCOMPARE(status->text(), said);
}

// Full application main, since the window must be shown and painted.
QTEST_MAIN(TstMainWindow)
#include "tst_mainwindow.moc"
