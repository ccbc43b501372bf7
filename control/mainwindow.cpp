#include "control/mainwindow.h"

#include "model/bytefields.h"
#include "model/data.h"
#include "model/logging.h"
#include "model/paramtables.h"
#include "model/radioblocks.h"
#include "model/settingsimage.h"
#include "control/radiocalc.h"
#include "widgets/w_comport.h"
#include "widgets/w_freezprotection.h"
#include "widgets/w_ident.h"
#include "widgets/w_key.h"
#include "widgets/w_radio.h"
#include "widgets/w_radiocommonleft.h"
#include "widgets/w_rs485.h"
#include "widgets/w_test.h"

#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QProgressBar>
#include <QScrollArea>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <cmath>

using namespace RadioCalc;

const QString MainWindow::Version = QStringLiteral("2.2.19");

namespace {

// Every rate calculation assumes one start and two stop/guard units per frame.
constexpr int FrameA = 1;
constexpr int FrameB = 2;

// The preamble length the configurator always writes.
constexpr quint8 PreambleBytes = 2;
constexpr quint8 SixBits = 0x3F;

// The filter is sized for the longest synchronisation word, whatever is set now.
constexpr int FilterSyncBits = 28;

constexpr quint16 ModulationFsk = 1;
constexpr quint16 ModulationTypeMask = 0x0007;
constexpr int DeviationShift = 3;
constexpr quint16 DeviationMask = 0x1FFF;

constexpr int RateWordShift = 8;
constexpr quint32 PrescalerMask = 0x0F;

// Filters by radio rate when a rate is chosen from the table.
constexpr int RxBwMediumRate = 38400;
constexpr int RxBwFastRate = 115200;
constexpr quint8 RxBwMedium = 0x23;
constexpr quint8 RxBwFast = 0x26;

constexpr int FreezePanelHeight = 75;

// Channel texts are read from their first 7 characters; anything beyond this is no frequency.
constexpr double MaxChannelMHz = 1e7;

// A modulation index the spin box clamps to its maximum (an unknown rate makes it unbounded).
constexpr double UnboundedModulationIndex = 1e9;

// The configuration DEFAULT restores.
constexpr double DefaultModulationIndex = 1.0;
constexpr int DefaultRadioRateIndex = 2;   // 19200 bit/s
const char *const DefaultChannel = "868.75 MHz";
constexpr int DefaultRxFilter = 0;
constexpr int DefaultSyncBits = 16;
constexpr int DefaultQuality = 22;
constexpr int DefaultPowerIndex = 15; // 14 dBm

// Text of a reply field up to its first zero byte.
QString fieldText(const QByteArray &field)
{
    const int zero = field.indexOf('\0');
    return QString::fromLatin1(zero < 0 ? field : field.left(zero));
}

// Fields of a radio setup block: the model's unless another image is given.
quint32 symbolRate(const quint8 *setup = RF_cmdPropRadioDivSetup)
{
    return readU32(setup, RadioSetupField::SymbolRate);
}
quint16 modulationWord(const quint8 *setup = RF_cmdPropRadioDivSetup)
{
    return readU16(setup, RadioSetupField::Modulation);
}
quint32 rateWord(const quint8 *setup = RF_cmdPropRadioDivSetup)
{
    return (symbolRate(setup) >> RateWordShift) & RateWordMask;
}
int deviationField(const quint8 *setup = RF_cmdPropRadioDivSetup)
{
    return modulationWord(setup) >> DeviationShift;
}
quint16 txPowerCode(const quint8 *setup = RF_cmdPropRadioDivSetup)
{
    return readU16(setup, RadioSetupField::TxPower);
}

void setRateWord(quint32 word)
{
    const quint32 kept = symbolRate() & ~(RateWordMask << RateWordShift);
    writeU32(RF_cmdPropRadioDivSetup, RadioSetupField::SymbolRate,
             kept | ((word & RateWordMask) << RateWordShift));
}

void setLowSixBits(int offset, int value)
{
    quint8 &byte = RF_cmdPropRadioDivSetup[offset];
    byte = quint8((byte & ~SixBits) | (value & SixBits));
}

} // namespace

// One row of the integer edit table: a parameter-name prefix and its handler.
// `logged` is false for the commands that store nothing.
struct MainWindow::IntEdit {
    const char *key;
    void (MainWindow::*apply)(int);
    bool logged;
};

const MainWindow::IntEdit MainWindow::IntEdits[] = {
    {"pbOpen", &MainWindow::openPort, true},
    {"Deviation", &MainWindow::editDeviation, true},
    {"RX Filter", &MainWindow::editRxFilter, true},
    {"Test address", &MainWindow::editTestAddress, true},
    {"Serial Timeout", &MainWindow::editSerialTimeout, true},
    {"Frame size", &MainWindow::editFrameSize, true},
    {"Preamp bytes", &MainWindow::editPreambleBytes, true},
    {"Synchro Bits", &MainWindow::editSyncBits, true},
    {"Quality", &MainWindow::editSyncBits, true},
    {"Radio AVG Rate", &MainWindow::editAvgRate, true},
    {"Radio Data Rate", &MainWindow::editRadioDataRate, true},
    {"Serial Data Rate", &MainWindow::editSerialDataRate, true},
    {"Delay Tx-Rx", &MainWindow::editDelayTxRx, true},
    {"Power", &MainWindow::editPower, true},
    {"Parity", &MainWindow::editParity, true},
    {"WDT EN", &MainWindow::editWdtEnable, true},
    {"Reset Delay", &MainWindow::editResetDelay, true},
    {"Stop bit", &MainWindow::editStopBit, true},
    {"WRITE", &MainWindow::commandWrite, true},
    {"READ", &MainWindow::commandRead, true},
    {"DEFAULT", &MainWindow::commandDefault, true},
    {"Open Settings", &MainWindow::commandOpenSettings, false},
    {"Save Settings", &MainWindow::commandSaveSettings, false},
    {"Freeze Protection", &MainWindow::toggleFreezeProtection, false},
};

MainWindow::MainWindow(Data *sharedData, QWidget *parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Diz Конфигуратор v.%1").arg(Version));

    auto *scrollArea = new QScrollArea;
    scrollArea->setWidgetResizable(true);

    centralPanel = new W_QWidget;
    mainLayout = new QVBoxLayout(centralPanel);
    mainLayout->setContentsMargins(10, 1, 10, 5);

    // The panels are built in place inside the window: moving a finished tree
    // of six hundred widgets into it would resolve the fonts, palettes and
    // style sheets of every one of them once more, a sizeable share of the
    // start-up time.
    setCentralWidget(centralPanel);
    scrollContent = new W_QWidget;
    scrollArea->setWidget(scrollContent);
    scrollArea->setContentsMargins(0, 0, 0, 0);

    data = sharedData;
    tables = ParamTables::instance();

    portPanel = new W_ComPort(centralPanel);
    portPanel->connectControls();
    mainLayout->addWidget(portPanel);

    auto *grid = new QGridLayout;
    scrollContent->setLayout(grid);
    grid->setVerticalSpacing(0);
    grid->setHorizontalSpacing(1);
    grid->setContentsMargins(0, 1, 0, 1);

    identCode.fill(0);

    keyPanel = new W_Key;
    mainLayout->addWidget(keyPanel);
    keyPanel->connectControls();
    keyPanel->setEnabled(false);
    mainLayout->addWidget(scrollArea);

    radioPanel = new W_Radio(scrollContent);
    radioPanel->connectControls();
    grid->addWidget(radioPanel, 2, 0, 2, 2);

    rs485Panel = new W_Rs485;
    rs485Panel->connectControls();
    rs485Panel->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(rs485Panel, 2, 2);

    identPanel = new W_Ident(&identCode, scrollContent);
    identPanel->connectControls();
    identPanel->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(identPanel, 3, 2);

    freezePanel = new W_FreezProtection;
    freezePanel->connectControls();
    grid->addWidget(freezePanel, 4, 0, 1, 3);
    freezePanel->hide();

    grid->addItem(new QSpacerItem(50, 10, QSizePolicy::Minimum, QSizePolicy::Expanding), 5, 0, 1, 3);

    testPanel = new W_Test(scrollContent);
    testPanel->connectControls();
    grid->addWidget(testPanel, 6, 0, 1, 3);

    progressBar = new QProgressBar(this);
    progressBar->setMaximum(100);
    mainLayout->addWidget(progressBar);

    const auto intChange = qOverload<QString, int>(&W_QWidget::sgValueChange);
    const auto doubleChange = qOverload<QString, double>(&W_QWidget::sgValueChange);
    const auto onInt = qOverload<QString, int>(&MainWindow::slValueChange);
    const auto onDouble = qOverload<QString, double>(&MainWindow::slValueChange);
    connect(portPanel, intChange, this, onInt);
    connect(portPanel, &W_QWidget::sgTextChange, this, &MainWindow::slTextChange);
    connect(keyPanel, intChange, this, onInt);
    connect(radioPanel, doubleChange, this, onDouble);
    connect(radioPanel, intChange, this, onInt);
    connect(radioPanel, &W_QWidget::sgTextChange, this, &MainWindow::slTextChange);
    connect(rs485Panel, intChange, this, onInt);
    connect(freezePanel, intChange, this, onInt);

    connect(testPanel, &W_Test::sgStartTest, this, [this](QByteArray adreses) { emit sgStartTest(adreses); });
    connect(testPanel, &W_Test::sgStopTest, this, [this] { emit sgStopTest(); });

    fileNamePrompt = [](QWidget *parentWidget, bool forSaving) {
        return forSaving ? QFileDialog::getSaveFileName(parentWidget, tr("Save Settings"), QString(),
                                                        tr("Diz Files (*.diz)"))
                         : QFileDialog::getOpenFileName(parentWidget, tr("Open Settings"), QString(),
                                                        tr("Diz Files (*.diz)"));
    };

    refreshAll();

    // An empty marker file in the working directory, made anew at every start.
    QFile marker(QStringLiteral("test_diz"));
    marker.open(QIODevice::WriteOnly);
    marker.close();
    marker.open(QIODevice::ReadOnly);
    marker.close();

    resize(minimumSizeHint());
}

// ---------------------------------------------------------------- commands and reports

void MainWindow::openPort(int val)
{
    setWindowTitle(QStringLiteral("Diz Конфигуратор %1").arg(Version));
    emit sgPortOpen(portPanel->currentPortName());
    keyPanel->setEnabled(portPanel->isConnected());
    qCDebug(lcWindow) << "slValueChange" << "pbOpen" << val;
}

void MainWindow::slPortOpen(bool open)
{
    qCDebug(lcWindow) << "opened" << (open ? "true" : "false");
    portPanel->setConnected(open);
    // A port that closes by itself (cable pulled) must not leave the commands usable.
    if (!open)
        keyPanel->setEnabled(false);
}

void MainWindow::slSetProgress(uchar percent)
{
    qCDebug(lcWindow) << "??????????????";
    // QProgressBar repaints at once whenever its text changes, and progress is
    // reported while the link's next request waits to be sent: the value is
    // set now, the painting waits for the event loop.
    progressBar->setUpdatesEnabled(false);
    progressBar->setValue(testPanel->isTestOn() ? 0 : qMin<int>(percent, 100));
    progressBar->setUpdatesEnabled(true);
}

void MainWindow::slRequest(uchar countParsers, TypeParser typeParser, QByteArray request)
{
    qCDebug(lcWindow) << "mainwindow" << "slRequest" << 1066 << countParsers;
    if (typeParser == TypeParser::TestPoll) {
        qCDebug(lcWindow) << "mainwindow" << "slRequest" << 1069;
        testPanel->addRect(request);
    }
}

void MainWindow::slOk(uchar, TypeParser typeParser, QByteArray request)
{
    if (typeParser == TypeParser::TestPoll)
        testPanel->okRect(request);
}

void MainWindow::slTimeOut(uchar, TypeParser typeParser, QByteArray request)
{
    if (typeParser == TypeParser::TestPoll)
        testPanel->errRect(request);
}

void MainWindow::commandWrite(int) { emit sgWrite(); }
void MainWindow::commandRead(int) { emit sgRead(); }
void MainWindow::commandDefault(int) { restoreDefaults(); }
void MainWindow::commandOpenSettings(int) { openSettings(); }
void MainWindow::commandSaveSettings(int) { saveSettings(); }

void MainWindow::restoreDefaults()
{
    radioPanel->setValue(QStringLiteral("Modulation Index"), DefaultModulationIndex);
    slValueChange(QStringLiteral("Serial Data Rate"), tables->indexOfSpeed(int(Data::DefaultSpeed)));
    slValueChange(QStringLiteral("Radio Data Rate"), DefaultRadioRateIndex);
    slTextChange(QStringLiteral("Chanel"), QString::fromLatin1(DefaultChannel));
    slValueChange(QStringLiteral("RX Filter"), DefaultRxFilter);
    slValueChange(QStringLiteral("Synchro Bits"), DefaultSyncBits);
    slValueChange(QStringLiteral("Preamp bytes"), int(PreambleBytes));
    slValueChange(QStringLiteral("Quality"), DefaultQuality);
    slValueChange(QStringLiteral("Power"), DefaultPowerIndex);

    data->setTestAddress(0);
    radioPanel->setSerialTimeoutForBaud(Data::DefaultSpeed);
    data->setDelayTxRx(0);
    data->setParity(0);
    data->setStopBit(0);
    data->setWdtEnable(0);
    data->setResetDelay(Data::DefaultResetDelay);
    data->setFrameSize(Data::DefaultFrameSize);

    refreshAll();
}

// ---------------------------------------------------------------- values from the modem

void MainWindow::slSetSettings(TypeParser type, QByteArrayList val)
{
    qCDebug(lcWindow) << "!!!!!!!!!!!!!!!!!!!!" << int(type);
    switch (type) {
    case TypeParser::ReadSettings:
        applySettingsBlock(val);
        break;
    case TypeParser::ReadFirmware:
        applyFirmware(val);
        break;
    case TypeParser::ReadRadioSetup:
        applyRadioSetup(val);
        break;
    case TypeParser::ReadFs:
        applyFs(val);
        break;
    case TypeParser::ReadRfVersion:
        applyRfVersion(val);
        break;
    default:
        // The transmit and receive blocks read from the modem are not taken over.
        break;
    }
}

void MainWindow::applySettingsBlock(const QByteArrayList &val)
{
    if (val.size() != 1 || !data->setSettings(val.first()))
        return;
    const int speed = serialSpeed();
    radioPanel->setDelayRange(frameMin(speed), frameMax(speed));
    refreshAll();
}

void MainWindow::applyFirmware(const QByteArrayList &val)
{
    if (val.size() != 2)
        return;
    const QString firmware = fieldText(val.at(0));
    QString hardware = fieldText(val.at(1)).remove(QStringLiteral("pp="));
    if (hardware == QLatin1String("DIZ-50868-485[ZAVU_v5]") || hardware == QLatin1String("DIZ-50868-485"))
        hardware = QStringLiteral("Diz-50868-485 [ZAVU_v5]");
    setWindowTitle(QStringLiteral("Diz Конфигуратор %1   Hardware: %2   Firmware: %3")
                       .arg(Version, hardware, firmware));
}

void MainWindow::applyRadioSetup(const QByteArrayList &val)
{
    if (val.size() != 1 || val.first().size() != RadioSetupSize)
        return;
    const auto *modem = reinterpret_cast<const quint8 *>(val.first().constData());
    const int d = deviationField(modem);
    const quint32 w = rateWord(modem);

    RF_cmdPropRadioDivSetup[RadioSetupField::RxBw] = modem[RadioSetupField::RxBw];
    writeU16(RF_cmdPropRadioDivSetup, RadioSetupField::TxPower, txPowerCode(modem));
    setDeviationField(d);
    setRateWord(w);
    setLowSixBits(RadioSetupField::PreamConf, modem[RadioSetupField::PreamConf]);
    setLowSixBits(RadioSetupField::FormatConf, modem[RadioSetupField::FormatConf]);

    const int deviationHz = d * DeviationStepHz;
    qCDebug(lcWindow) << "!!!!!!!!!!!! modulationIndex" << deviationHz;
    const int rate = rateOfWord(w);
    qCDebug(lcWindow) << "!!!!!!!!!!!! rate" << rate;
    radioPanel->setValue(QStringLiteral("Modulation Index"),
                         rate > 0 ? 2.0 * deviationHz / rate : UnboundedModulationIndex);
    refreshRadio();
}

void MainWindow::applyFs(const QByteArrayList &val)
{
    if (val.size() != 1 || val.first().size() != FsSize)
        return;
    const auto *bytes = reinterpret_cast<const quint8 *>(val.first().constData());
    writeU16(RF_cmdFs, FsField::Frequency, readU16(bytes, FsField::Frequency));
    writeU16(RF_cmdFs, FsField::FractFreq, readU16(bytes, FsField::FractFreq));
    refreshRadio();
}

void MainWindow::applyRfVersion(const QByteArrayList &val)
{
    if (val.size() != 1)
        return;
    const QByteArrayList parts = val.first().split('/');
    if (parts.size() == 2) {
        radioPanel->setText(QStringLiteral("Radio module"), fieldText(parts.at(0)));
        radioPanel->setText(QStringLiteral("FirmWare"), fieldText(parts.at(1)));
    } else {
        radioPanel->setText(QStringLiteral("Radio module"), fieldText(val.first()));
    }
}

void MainWindow::refreshAll()
{
    refreshSerial();
    refreshRadio();
    freezePanel->setValue(QStringLiteral("WDT EN"), int(data->wdtEnable()));
    freezePanel->setValue(QStringLiteral("Reset Delay"), int(data->resetDelay()));
}

void MainWindow::refreshSerial()
{
    rs485Panel->setValue(QStringLiteral("Parity"), int(data->parity()));
    rs485Panel->setValue(QStringLiteral("Stop bit"), int(data->stopBit()));
    const int speedIndex = tables->indexOfSpeed(serialSpeed());
    rs485Panel->setValue(QStringLiteral("Serial Data Rate"), speedIndex);
    rs485Panel->setValue(QStringLiteral("Delay Tx-Rx"), int(data->delayTxRx()));
    setIdentByte(0, quint8(speedIndex));
}

void MainWindow::refreshRadio()
{
    radioPanel->setValue(QStringLiteral("Deviation"), deviationField() * DeviationStepHz);
    radioPanel->setValue(QStringLiteral("RX Filter"), rxFilterIndex(RF_cmdPropRadioDivSetup[RadioSetupField::RxBw]));
    radioPanel->setValue(QStringLiteral("Radio AVG Rate"), rateOfWord(rateWord()));
    radioPanel->setValue(QStringLiteral("Preamp bytes"), preambleBytes());
    radioPanel->setValue(QStringLiteral("Synchro Bits"), syncBits());
    radioPanel->setValue(QStringLiteral("Quality"), syncBits());
    qCDebug(lcWindow) << "#########################################" << preambleBytes() << syncBits();
    radioPanel->setValue(QStringLiteral("Power"), tables->indexOfTxPower(txPowerCode()));

    const int frequency = readU16(RF_cmdFs, FsField::Frequency);
    const int kHz = int(std::floor(readU16(RF_cmdFs, FsField::FractFreq) / 65536.0 * 1000 + 0.5));
    const int channel = radioPanel->commonPanel()->channelIndex(quint32(frequency) * 1000, quint32(kHz));
    radioPanel->setValue(QStringLiteral("Chanel"), channel);
    setIdentByte(4, quint8(channel));

    radioPanel->setValue(QStringLiteral("Serial Timeout"), int(data->serialTimeout()));
    radioPanel->setValue(QStringLiteral("Frame size"), int(data->frameSize()));
    radioPanel->setValue(QStringLiteral("Radio Delay"), int(data->frameSize()));
    radioPanel->setValue(QStringLiteral("Test address"), int(data->testAddress()));
    updateDistance();
}

// ---------------------------------------------------------------- derived figures

void MainWindow::updateRxFilter()
{
    const int avg = calcAvgRate(serialSpeed(), PreambleBytes, FilterSyncBits, FrameA, FrameB, data->frameSize());
    const int bandwidth = maxBandwidth(avg);
    const int currentDeviation = deviationField() * DeviationStepHz;
    const int currentRate = rateOfWord(rateWord());
    qCDebug(lcWindow) << "maxDev:" << deviationSteps(quint64(qMax(avg, 0)), 1.0) * DeviationStepHz;

    const RxFilterChoice choice = chooseRxFilter(bandwidth);
    tables->buildChannels(choice.channels, choice.spacingKHz);
    const QStringList labels = tables->channelLabels();
    radioPanel->setChannels(&labels);
    RF_cmdPropRadioDivSetup[RadioSetupField::RxBw] = choice.rxBw;

    radioPanel->setValue(QStringLiteral("RX Filter"), choice.index);
    radioPanel->setValue(QStringLiteral("Signal band"), signalBand(currentDeviation, currentRate));
}

void MainWindow::updateDistance()
{
    int percent = 0;
    if (distancePercent(tables->indexOfTxPower(txPowerCode()), radioPanel->avgRate(), &percent))
        radioPanel->setPercent(quint8(percent & 0xFF));
}

void MainWindow::showAvgRateAndDelay(int frameBytes)
{
    const int avg = calcAvgRate(serialSpeed(), preambleBytes(), syncBits(), FrameA, FrameB, frameBytes);
    const double ms = frameTime(serialSpeed(), preambleBytes(), syncBits(), FrameA, FrameB, frameBytes, avg);
    radioPanel->setValue(QStringLiteral("Radio AVG Rate"), avg);
    radioPanel->setDelay(ms);
}

// ---------------------------------------------------------------- edits

void MainWindow::slValueChange(QString name, int val)
{
    bool logged = false;
    bool handled = false;
    for (const IntEdit &edit : IntEdits) {
        if (!name.startsWith(QLatin1String(edit.key)))
            continue;
        (this->*edit.apply)(val);
        handled = true;
        logged = logged || edit.logged;
    }
    if (handled && logged)
        qCDebug(lcWindow) << "Set param:" << name << "=" << val;
    else
        qCDebug(lcWindow) << "!!! Param absent:" << name << val;
    updateDistance();
}

void MainWindow::slValueChange(QString name, double val)
{
    if (!name.startsWith(QLatin1String("Modulation Index"))) {
        qCDebug(lcWindow) << "!!! Param absent:" << name << val;
        return;
    }
    qCDebug(lcWindow) << val;
    deriveDeviation(val);
    qCDebug(lcWindow) << deviationField();
    updateRxFilter();
    setIdentByte(3, quint8(std::floor(val * 10 + 0.5)));
    qCDebug(lcWindow) << "Set param:" << name << "=" << val;
}

void MainWindow::slTextChange(QString name, QString val)
{
    qCDebug(lcWindow) << "slTextChange" << name << val;
    if (!name.startsWith(QLatin1String("Chanel")))
        return;

    bool ok = false;
    double mhz = val.left(7).trimmed().toDouble(&ok);
    if (!ok || !(std::fabs(mhz) < MaxChannelMHz))
        mhz = 0;
    const qint64 whole = qint64(mhz);
    const qint64 kHz = std::llround((mhz - double(whole)) * 1000);
    writeU16(RF_cmdFs, FsField::Frequency, quint16(whole));
    writeU16(RF_cmdFs, FsField::FractFreq, quint16(qint64(double(kHz) / 1000 * 65536)));

    const int channel = radioPanel->commonPanel()->channelIndex(quint32(whole * 1000), quint32(kHz));
    setIdentByte(4, quint8(channel));
}

void MainWindow::editDeviation(int val)
{
    writeU16(RF_cmdPropRadioDivSetup, RadioSetupField::Modulation,
             quint16(((val / DeviationStepHz) << DeviationShift) | ModulationFsk));
}

void MainWindow::editRxFilter(int val)
{
    RF_cmdPropRadioDivSetup[RadioSetupField::RxBw] = rxBwCode(val);
    qCDebug(lcWindow) << "RF_cmdPropRadioDivSetup.rxBw" << RF_cmdPropRadioDivSetup[RadioSetupField::RxBw];
}

void MainWindow::editTestAddress(int val) { data->setTestAddress(quint8(val)); }
void MainWindow::editSerialTimeout(int val) { data->setSerialTimeout(quint16(val)); }
void MainWindow::editDelayTxRx(int val) { data->setDelayTxRx(quint16(val)); }
void MainWindow::editParity(int val) { data->setParity(quint8(val)); }
void MainWindow::editWdtEnable(int val) { data->setWdtEnable(quint8(val)); }
void MainWindow::editResetDelay(int val) { data->setResetDelay(quint8(val)); }
void MainWindow::editStopBit(int val) { data->setStopBit(quint8(val)); }

void MainWindow::editFrameSize(int val)
{
    data->setFrameSize(quint8(val));
    showAvgRateAndDelay(val);
    setIdentByte(1, quint8(val));
}

void MainWindow::editPreambleBytes(int)
{
    // The modem always works with a 2-byte preamble, whatever the panel shows.
    setLowSixBits(RadioSetupField::PreamConf, PreambleBytes);
}

void MainWindow::editSyncBits(int val)
{
    setLowSixBits(RadioSetupField::FormatConf, val);
    showAvgRateAndDelay(data->frameSize());
    // A twin box with a narrower range reports its clamped value back, and that
    // edit then shows the rate and delay that go with it.
    radioPanel->setValue(QStringLiteral("Synchro Bits"), val);
    setIdentByte(2, quint8(val));
}

void MainWindow::editAvgRate(int val)
{
    setRateWord(rateWordFor(val));
    deriveDeviation(radioPanel->modulationIndex());
    updateRxFilter();
}

void MainWindow::editRadioDataRate(int index)
{
    if (index < 0 || index >= tables->radioRates.size())
        return;
    const int rate = tables->rate(index);
    qCDebug(lcWindow) << "Radio Data Rate index" << index << rate;
    setRateWord(rateWordFor(rate));
    radioPanel->setValue(QStringLiteral("Radio AVG Rate"), rate);

    writeU32(RF_cmdPropRadioDivSetup, RadioSetupField::SymbolRate, symbolRate() | PrescalerMask);
    writeU16(RF_cmdPropRadioDivSetup, RadioSetupField::Modulation,
             quint16((modulationWord() & ~ModulationTypeMask) | ModulationFsk));

    deriveDeviation(radioPanel->modulationIndex());

    quint8 rxBw = rxBwCode(0);
    if (rate >= RxBwFastRate)
        rxBw = RxBwFast;
    else if (rate >= RxBwMediumRate)
        rxBw = RxBwMedium;
    RF_cmdPropRadioDivSetup[RadioSetupField::RxBw] = rxBw;
    radioPanel->setValue(QStringLiteral("RX Filter"), rxFilterIndex(rxBw));
}

void MainWindow::editSerialDataRate(int index)
{
    if (index < 0 || index >= tables->serialSpeeds.size())
        return;
    const int speed = tables->speed(index);
    data->setSpeed(quint32(speed));
    radioPanel->setSerialTimeoutForBaud(quint32(speed));
    radioPanel->setDelayRange(frameMin(speed), frameMax(speed));
    showAvgRateAndDelay(data->frameSize());
    setIdentByte(0, quint8(index));
}

void MainWindow::editPower(int index)
{
    if (index < 0 || index >= tables->powers.size())
        return;
    writeU16(RF_cmdPropRadioDivSetup, RadioSetupField::TxPower, tables->txPower(index));
}

void MainWindow::toggleFreezeProtection(int wasChecked)
{
    const int h = height();
    setFixedHeight(wasChecked == 0 ? h + FreezePanelHeight : h - FreezePanelHeight);
    freezePanel->setVisible(wasChecked == 0);
}

// ---------------------------------------------------------------- settings files

void MainWindow::saveSettings()
{
    const QString fileName = fileNamePrompt(this, true);
    if (fileName.isEmpty())
        return;
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcWindow) << "cannot write" << fileName << file.errorString();
        return;
    }
    file.write(SettingsImage::capture(*data));
}

void MainWindow::openSettings()
{
    const QString fileName = fileNamePrompt(this, false);
    if (fileName.isEmpty())
        return;
    QFile file(fileName);
    QByteArray image;
    if (file.open(QIODevice::ReadOnly))
        image = file.read(SettingsImage::Size);
    else
        qCWarning(lcWindow) << "cannot read" << fileName << file.errorString();
    SettingsImage::restore(data, image);
    refreshAll();
    // Showing the new frame size and speed derives a radio rate and channel
    // plan of their own, overwriting the loaded rate word and frequency; take
    // the radio blocks over again as a READ does, so WRITE sends the file.
    applyRadioSetup({SettingsImage::radioSetupOf(image)});
    applyFs({SettingsImage::fsOf(image)});
}

// ---------------------------------------------------------------- helpers

void MainWindow::setIdentByte(int index, quint8 value)
{
    identCode[size_t(index)] = value;
    identPanel->refresh();
}

void MainWindow::setDeviationField(int steps)
{
    const quint16 type = modulationWord() & ModulationTypeMask;
    writeU16(RF_cmdPropRadioDivSetup, RadioSetupField::Modulation,
             quint16(((steps & DeviationMask) << DeviationShift) | type));
}

void MainWindow::deriveDeviation(double modulationIndex)
{
    setDeviationField(deviationSteps(quint64(qMax(radioPanel->avgRate(), 0)), modulationIndex));
    radioPanel->setValue(QStringLiteral("Deviation"), deviationField() * DeviationStepHz);
}

int MainWindow::serialSpeed() const
{
    return int(qMin<quint32>(data->speed(), quint32(std::numeric_limits<int>::max())));
}

int MainWindow::preambleBytes() const
{
    return RF_cmdPropRadioDivSetup[RadioSetupField::PreamConf] & SixBits;
}

int MainWindow::syncBits() const
{
    return RF_cmdPropRadioDivSetup[RadioSetupField::FormatConf] & SixBits;
}
