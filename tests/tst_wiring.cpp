#include "model/bytefields.h"
#include "model/configmodel.h"
#include "model/paramtables.h"
#include "model/radioblocks.h"
#include "control/mainwindow.h"
#include "link/exchange.h"
#include "support/appundertest.h"
#include "support/bytes.h"
#include "support/fakemodem.h"
#include "support/lookup.h"
#include "support/testsettings.h"
#include "support/windowtitle.h"
#include "support/workdir.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The modem the test plays: 9600 bit/s, even parity, 2 stop bits, 20-byte frames,
// on 868.775 MHz, 10 dBm.
QByteArray modemSettings()
{
    // Tx-Rx delay 1.2 ms, no watchdog, reset delay 30 s, test address 9, serial timeout 214.
    return settingsBlock(9600, 20, 1, 1, 12, 0, 3, 9, 214);
}

QByteArray modemFs()
{
    ConfigModel model;
    model.setFractFreq(50790); // 0.775 MHz
    return model.fsBlock();
}

QByteArray modemRadioSetup()
{
    ConfigModel model;
    model.setTxPower(0x38D3); // 10 dBm
    return model.radioSetupBlock();
}

} // namespace

class TstWiring : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void openReadWriteClose();

private:
    QTemporaryDir settingsDir;
};

void TstWiring::initTestCase()
{
    useTestSettings(QStringLiteral("TstWiring"), settingsDir.path());
}

void TstWiring::openReadWriteClose()
{
    TempWorkDir workDir;
    FakeModem modem;
    QVERIFY(modem.pty.isOpen());
    const QByteArray settings = modemSettings();
    const QByteArray fs = modemFs();
    const QByteArray setup = modemRadioSetup();

    modem.answer(hex("00 01"), "OK\r");
    modem.answer(hex("00 00"), "OK\r");
    modem.answer(hex("35 01 01"), "rf_version=CC1310/3.4\r\n");
    modem.answer(hex("11 01 01"), "firmware=2.1,pp=DIZ-50868-485\r");
    modem.answer(hex("10 01 01"), hex("10 1F") + settings + "OK\r\n");
    modem.answer(hex("30 01 01"), hex("30 2F") + setup + "OK\r\n");
    modem.answer(hex("31 01 01"), QByteArrayList{hex("31 1F") + fs.left(5), fs.mid(5) + "OK\r\n"});
    modem.answer(hex("32 01 01"), hex("32 1F") + QByteArray(24, '\x11') + "OK\r\n");
    modem.answer(hex("33 01 01"), hex("33 2B") + QByteArray(36, '\x22') + "OK\r\n");

    AppUnderTest app(modem.pty.slavePath());
    MainWindow *window = app.window();
    QVERIFY(window->isVisible());
    QVERIFY(window->width() >= 660 && window->height() >= 550);

    auto *ports = app.control<QComboBox>(QStringLiteral("PortName"));
    const int ptyIndex = ports->findText(modem.pty.slavePath());
    QVERIFY(ptyIndex >= 0);
    ports->setCurrentIndex(ptyIndex);

    QAbstractButton *connectButton = app.button(QStringLiteral("pbOpen"));
    QCOMPARE(connectButton->text(), QStringLiteral("Connect"));
    QTest::mouseClick(connectButton, Qt::LeftButton);
    QCOMPARE(connectButton->text(), QStringLiteral("Disconnect"));
    // The READ that connecting starts cannot be overtaken, and nothing seen yet can be written.
    QVERIFY(!app.button(QStringLiteral("READ"))->isEnabled());
    QVERIFY(!app.button(QStringLiteral("WRITE"))->isEnabled());

    QProgressBar *progress = app.progress();
    QTRY_COMPARE_WITH_TIMEOUT(progress->value(), 100, 10000);
    QTRY_VERIFY(app.button(QStringLiteral("WRITE"))->isEnabled());
    QVERIFY(app.button(QStringLiteral("READ"))->isEnabled());
    QCOMPARE(modem.pty.takeReceived().toHex(' '), ReadRequests.toHex(' '));

    // What the modem holds is now what the window shows.
    QCOMPARE(shownTitle(window),
             QStringLiteral("Diz Конфигуратор v.2.2.19   Hardware: Diz-50868-485 [ZAVU_v5]   Firmware: 2.1"));
    QCOMPARE(window->findChild<QLineEdit *>(QStringLiteral("Radio module"))->text(), QStringLiteral("CC1310"));
    QCOMPARE(window->findChild<QLineEdit *>(QStringLiteral("FirmWare"))->text(), QStringLiteral("3.4"));
    QCOMPARE(window->findChild<QComboBox *>(QStringLiteral("Parity"))->currentIndex(), 1);
    QCOMPARE(window->findChild<QComboBox *>(QStringLiteral("Stop bit"))->currentIndex(), 1);
    QCOMPARE(window->findChild<QSpinBox *>(QStringLiteral("Delay Tx-Rx"))->value(), 12);
    QCOMPARE(window->findChild<QSpinBox *>(QStringLiteral("Frame size"))->value(), 20);
    QCOMPARE(window->findChild<QComboBox *>(QStringLiteral("Reset Delay"))->currentText(),
             QStringLiteral("30 sec"));
    const QRadioButton *speed = withText<QRadioButton>(window, QStringLiteral("9600 bps"));
    QVERIFY(speed && speed->isChecked());
    QCOMPARE(app.objects().model->speed(), quint32(9600));
    QCOMPARE(int(window->identificationCode()[0]), 3);
    QCOMPARE(int(window->identificationCode()[1]), 20);
    QCOMPARE(app.objects().model->txPower(), quint16(0x38D3));
    QCOMPARE(app.objects().model->fractFreq(), quint16(50790));
    // The transmit and receive blocks read are not taken over.
    QCOMPARE(app.objects().model->propTxBlock(), ConfigModel::startupImage().mid(ConfigModel::PropTxOffset, PropTxSize));

    // WRITE sends the model as the panels show it, between entering and leaving
    // configuration mode (answered above), then 04.
    const QByteArray settingsNow = app.objects().model->settingsBlock();
    const QByteArrayList writeFrames{
        hex("01 18") + settingsNow, hex("25 18") + settingsNow,
        hex("20 28") + app.objects().model->radioSetupBlock(), hex("21 18") + app.objects().model->fsBlock(),
        hex("22 18") + app.objects().model->propTxBlock(), hex("23 24") + app.objects().model->propRxBlock(),
        hex("24 01 01")};
    for (const QByteArray &frame : writeFrames)
        modem.answer(frame, "OK\r");
    modem.answer(hex("04"), "OK\r");
    // A modem that stores what it is sent reads it back so.
    modem.answer(hex("32 01 01"), hex("32 1F") + app.objects().model->propTxBlock() + "OK\r\n");
    modem.answer(hex("33 01 01"), hex("33 2B") + app.objects().model->propRxBlock() + "OK\r\n");
    QSignalSpy progressSpy(app.objects().exchange, &Exchange::sgSetProgres);
    QTest::mouseClick(app.button(QStringLiteral("WRITE")), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!progressSpy.isEmpty() && progressSpy.last().at(0).toInt() == 100, 10000);
    // Before leaving configuration mode WRITE reads back what the modem stored.
    QCOMPARE(modem.pty.takeReceived().toHex(' '),
             (hex("00 01") + writeFrames.join() + hex("10 01 01 30 01 01 31 01 01 32 01 01 33 01 01") + hex("00 00") + hex("04"))
                 .toHex(' '));
    // It reads back what was sent (the blocks it was read with).
    QTRY_VERIFY(window->findChild<QLabel *>(QStringLiteral("status"))->text().contains(QStringLiteral("verified")));
    QCOMPARE(app.objects().model->settingsBlock(), settingsNow);

    // Closing the port locks the commands again.
    QTest::mouseClick(connectButton, Qt::LeftButton);
    QCOMPARE(connectButton->text(), QStringLiteral("Connect"));
    QVERIFY(!app.button(QStringLiteral("READ"))->isEnabled());
    QCOMPARE(shownTitle(window), QStringLiteral("Diz Конфигуратор v.2.2.19"));
}

QTEST_MAIN(TstWiring)
#include "tst_wiring.moc"
