#ifndef MAINWINDOW_H
#define MAINWINDOW_H

#include "link/requestcatalogue.h"
#include "widgets/w_ident.h"

#include <QByteArrayList>
#include <QMainWindow>

#include <functional>

class Data;
class ParamTables;
class QProgressBar;
class QVBoxLayout;
class W_ComPort;
class W_FreezProtection;
class W_Key;
class W_QWidget;
class W_Radio;
class W_Rs485;
class W_Test;

// The configurator's one window. It owns the panels, is the only writer of
// the configuration model (the device-settings block in Data and the radio
// command blocks), derives the radio figures from every edit, and turns the
// user's commands into signals for the device link.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    static const QString Version;

    // Five bytes shown in the identification panel: serial-speed index, frame
    // size, synchronisation bits, modulation index x 10, channel index.
    using IdentCode = W_Ident::IdentCode;

    // Asks the user for a settings file name; empty means cancelled.
    using FileNamePrompt = std::function<QString(QWidget *parent, bool forSaving)>;

    explicit MainWindow(Data *data, QWidget *parent = nullptr);

    // Replaces the file dialogs, for running without a person at the screen.
    void setFileNamePrompt(FileNamePrompt prompt) { fileNamePrompt = std::move(prompt); }

    const IdentCode &identificationCode() const { return identCode; }

signals:
    void sgPortOpen(QString portName);
    void sgWrite();
    void sgRead();
    void sgStartTest(QByteArray adreses);
    void sgStopTest();

private slots:
    void slValueChange(QString name, double val);
    void slValueChange(QString name, int val);
    void slTextChange(QString name, QString val);

public slots:
    void slOk(uchar countParsers, TypeParser typeParser, QByteArray request);
    void slTimeOut(uchar countParsers, TypeParser typeParser, QByteArray request);
    void slRequest(uchar countParsers, TypeParser typeParser, QByteArray request);
    void slSetSettings(TypeParser type, QByteArrayList val);
    void slPortOpen(bool open);
    void slSetProgress(uchar percent);

private:
    struct IntEdit;
    static const IntEdit IntEdits[];

    // Applying what the modem reports.
    void applySettingsBlock(const QByteArrayList &val);
    void applyFirmware(const QByteArrayList &val);
    void applyRadioSetup(const QByteArrayList &val);
    void applyFs(const QByteArrayList &val);
    void applyRfVersion(const QByteArrayList &val);
    void refreshAll();
    void refreshSerial();
    void refreshRadio();

    // Derived radio figures.
    void updateRxFilter();
    void updateDistance();
    void showAvgRateAndDelay(int frameBytes);

    // Edits, one per parameter name.
    void openPort(int val);
    void editDeviation(int val);
    void editRxFilter(int val);
    void editTestAddress(int val);
    void editSerialTimeout(int val);
    void editFrameSize(int val);
    void editPreambleBytes(int val);
    void editSyncBits(int val);
    void editAvgRate(int val);
    void editRadioDataRate(int index);
    void editSerialDataRate(int index);
    void editDelayTxRx(int val);
    void editPower(int index);
    void editParity(int val);
    void editWdtEnable(int val);
    void editResetDelay(int val);
    void editStopBit(int val);
    void commandWrite(int);
    void commandRead(int);
    void commandDefault(int);
    void commandOpenSettings(int);
    void commandSaveSettings(int);
    void toggleFreezeProtection(int wasChecked);

    void restoreDefaults();
    void saveSettings();
    void openSettings();

    void setIdentByte(int index, quint8 value);
    void setDeviationField(int steps);
    // The deviation for the average rate shown and a modulation index, stored and shown.
    void deriveDeviation(double modulationIndex);
    int serialSpeed() const;
    int preambleBytes() const;
    int syncBits() const;

    W_Key *keyPanel;
    Data *data;
    W_ComPort *portPanel;
    W_QWidget *scrollContent;
    W_QWidget *centralPanel;
    QVBoxLayout *mainLayout;
    W_Radio *radioPanel;
    W_Rs485 *rs485Panel;
    W_Ident *identPanel;
    W_FreezProtection *freezePanel;
    W_Test *testPanel;
    QProgressBar *progressBar;
    ParamTables *tables;
    IdentCode identCode;
    FileNamePrompt fileNamePrompt;
};

#endif // MAINWINDOW_H
