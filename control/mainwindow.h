#ifndef MAINWINDOW_H
#define MAINWINDOW_H

#include "link/exchange.h"
#include "link/modemidentity.h"
#include "link/requestcatalogue.h"
#include "control/fieldbindings.h"
#include "model/configrules.h"
#include "model/radiocalc.h"
#include "model/rangefile.h"
#include "widgets/w_ident.h"

#include <QByteArrayList>
#include <QMainWindow>
#include <QMessageBox>
#include <QStringList>

#include <functional>
#include <vector>

class ConfigModel;
class QAction;
class ParamTables;
class QGridLayout;
class QLabel;
class QProgressBar;
class QScrollArea;
class QSpacerItem;
class StatusLine;
class CommandMenus;
class CompareDock;
class EditHistory;
class UnwrittenChanges;
class QVBoxLayout;
class W_ComPort;
class W_FreezProtection;
class W_Key;
class W_QWidget;
class W_Radio;
class W_Rs485;
class W_Test;

// The configurator's one window. It owns the panels, shows the configuration
// model and writes it only on a user's edit (deriving the radio figures the
// edit implies), takes over what READ and settings files bring, and turns the
// user's commands into signals for the device link. While a READ or WRITE
// runs, no command may start another; WRITE waits until the user has seen a
// configuration for the modem on the open port.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    // The program's version as the titles, About and --version show it; the
    // project's version, from the generated version.h.
    static const QString Version;

    // Five bytes shown in the identification panel: serial-speed index, frame
    // size, synchronisation bits, modulation index x 10, channel index.
    using IdentCode = W_Ident::IdentCode;

    // Asks the user for a settings file name; empty means cancelled.
    using FileNamePrompt = std::function<QString(QWidget *parent, bool forSaving)>;

    // Asks whether to close with changes not written: `question` and the
    // changes in `details`; answers Discard, Cancel or Save (when offered).
    using CloseQuestion = std::function<QMessageBox::StandardButton(
        QWidget *parent, const QString &question, const QString &details, QMessageBox::StandardButtons buttons)>;

    explicit MainWindow(ConfigModel *model, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Replaces the file dialogs, for running without a person at the screen.
    void setFileNamePrompt(FileNamePrompt prompt) { fileNamePrompt = std::move(prompt); }
    // Asks where to export the stability report; empty means cancelled.
    using ReportNamePrompt = std::function<QString(QWidget *parent)>;
    void setReportNamePrompt(ReportNamePrompt prompt) { reportNamePrompt = std::move(prompt); }
    // Replaces the question closing asks, likewise.
    void setCloseQuestion(CloseQuestion question) { closeQuestion = std::move(question); }
    // Where the configuration a modem held is kept before each WRITE; empty:
    // the application's data folder.
    void setBackupFolder(const QString &folder) { backupFolder = folder; }

    // The configuration the modem is known to hold, which the marked controls
    // and the status bar's count of changes not written are measured against.
    const ConfigModel &baseline() const;
    // The changes not written, in the user's words.
    QStringList unwrittenChanges() const;

    const IdentCode &identificationCode() const { return identCode; }
    // What "diz.ini" said when the last user action (or READ) began, which
    // all that action derived and showed follows.
    const RangeSettings &rangeSettings() const { return range; }

    // Says an outcome of the program's own in the status bar.
    void showOutcome(const QString &text, bool failure);

    // Shows the DEFAULT configuration, as the program does until a modem is
    // read: the radio blocks' start-up bytes hold values no control can show
    // (32 sync bits, 868.000 MHz off every channel plan), which would read as
    // a device's with no device there.
    void startWithDefaults();

    // The size that shows every panel without scroll bars, as they stand now.
    QSize contentsSize() const;
    // The size of a first start within `room` (the screen's available size
    // less the window frame): every panel if it fits, else as much as fits,
    // with the stability check under the panels where it does not fit beside them.
    QSize firstStartSize(const QSize &room);
    // Puts the window where it was when it last closed, if that still fits a
    // screen; false on a first start.
    bool restorePlacement();
    // Brings the window's frame inside the available area of its screen:
    // smaller if need be, never larger, and moved no further than needed.
    void keepWithinScreen();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

public:
    // "Diz Конфигуратор v." and the version, the start of every title.
    static QString titleText();
    // The menu actions with shortcuts, one per line.
    QString shortcutsText() const;

signals:
    void sgPortOpen(QString portName);
    void sgWrite();
    void sgRead();
    void sgStartTest(QByteArray adreses);
    void sgStopTest();
    // Stop the READ in progress; the modem is told to leave configuration mode.
    void sgCancelRead();

private slots:
    void slValueChange(QString name, double val);
    void slValueChange(QString name, int val);
    void slTextChange(QString name, QString val);

public slots:
    void slOk(uchar countParsers, TypeParser typeParser, QByteArray request);
    void slTimeOut(uchar countParsers, TypeParser typeParser, QByteArray request);
    void slRequest(uchar countParsers, TypeParser typeParser, QByteArray request);
    void slPollEnded(QByteArray request, bool answered, int replyMs);
    void slSetSettings(TypeParser type, QByteArrayList val);
    void slPortOpen(bool open);
    void slSetProgress(uchar percent);
    void slSequenceStarted(Exchange::Sequence sequence);
    void slSequenceFinished(Exchange::Outcome outcome);
    void slPortError(QString portName, QString reason);
    // A request of the running sequence went out: said while it waits.
    void slAttempt(TypeParser kind, QByteArray request, int attempt, int attempts);

private:
    // The buttons and the toggle that command rather than edit.
    struct Command;
    static const Command Commands[];

    void buildPanels();
    void showTitle(const QString &detail = QString());
    void buildCommandArea();
    void buildParameterGrid();
    // The window's place on screen and the order it is read in.
    QRect availableArea() const;
    bool checkFitsBeside(const QSize &areaSize) const;
    void placeStabilityCheck(bool beside);
    void scrollWholeWindow();
    void growForFreezePanel();
    void orderTabs();
    void connectPanels();
    void useFileDialogs();
    void useCloseQuestion();
    bool mayClose();

    // Applying what the modem reports.
    void applySettingsBlock(const QByteArrayList &val);
    void applyFirmware(const QByteArrayList &val);
    void applyRadioSetup(const QByteArrayList &val);
    void applyFs(const QByteArrayList &val);
    void applyRfVersion(const QByteArrayList &val);
    void refreshAll();
    // Marks the controls whose value differs from the baseline's and says
    // how many changes are not written.
    void showUnwritten();
    void markChangedControls();
    // An action (an edit with what it derives, DEFAULT, a file) begins and
    // ends; its end records it as one step of the history.
    void beginAction();
    void recordStep();
    void showStep(const QByteArray &image, const QString &text, bool undone);
    void showField(const FieldBinding &field, const FieldView &view);
    void showChannels(const DerivedFigures &figures);
    void showIdentCode(const IdentCode &code);
    W_QWidget *panelOf(const FieldBinding &field) const;
    const QList<QWidget *> &controlsOf(const FieldBinding &field) const;
    // Whether a report of `name` runs the rule of a field, or a command.
    bool editsField(const QString &name, FieldBinding::Report report) const;
    // Runs `apply` for every field a report of `name` edits; false when none
    // matched or the edit was refused.
    bool editFields(const QString &name, FieldBinding::Report report,
                    const std::function<void(const FieldBinding &)> &apply);
    bool runCommands(const QString &name, int val);
    void finishEdit();
    bool refuseEditWhileBusy(const QString &name);
    void buildMenus();
    void showShortcuts();
    void showAbout();
    void showInfoWindow(const QString &name, const QString &title, const QString &text);
    void takeRangeSettings();
    void sayRangeFileProblems();
    void finishRead(const Exchange::Outcome &outcome);
    void finishWrite(const Exchange::Outcome &outcome);
    QString writeOutcome(const Exchange::Outcome &outcome, bool *verified, QStringList *details) const;
    // Keeps what the modem held before a WRITE replaces it.
    void backUpModem();
    void showBackup(const QString &text, const QString &toolTip, bool failure);
    void restoreBackup();
    // Comparing this window's configuration with a file's or the modem's.
    void compareWithFile();
    void compareWithModem();
    // File > Export Stability Report: the check's record as CSV.
    void exportStabilityReport();
    void finishCompareRead(const Exchange::Outcome &outcome);
    void showComparison(const ConfigModel &other, const QString &otherName);
    QString noAnswerText(const Exchange::Outcome &outcome) const;
    static QString unansweredNames(const Exchange::Outcome &outcome);
    // Esc: stops a READ under way.
    void addCancelKey();
    QAction *cancelReadAction = nullptr;
    void cancelRead();
    void updateCommands();
    bool writeRunning() const;
    void setCommandEnabled(QWidget *panel, const QString &name, bool enabled, const char *whyNot);

    // Commands, one per button name.
    void openPort(int val);
    void commandWrite(int);
    void commandRead(int);
    void commandDefault(int);
    void commandOpenSettings(int);
    void commandSaveSettings(int);
    void toggleFreezeProtection(int wasChecked);

    void restoreDefaults();
    bool saveSettings();
    void openSettings();
    void openSettingsFile(const QString &fileName);

    int serialSpeed() const;

    // What each edit derives; the window only shows the result.
    ConfigRules rules;
    W_Key *keyPanel;
    ConfigModel *model;
    W_ComPort *portPanel;
    QScrollArea *scrollArea;
    W_QWidget *scrollContent;
    QGridLayout *parameterGrid;
    QSpacerItem *bottomSpacer;
    // The parameters' size with the stability check beside them, as built.
    QSize besideContent;
    bool checkBeside = true;
    W_QWidget *centralPanel;
    QVBoxLayout *mainLayout;
    W_Radio *radioPanel;
    W_Rs485 *rs485Panel;
    W_Ident *identPanel;
    W_FreezProtection *freezePanel;
    W_Test *testPanel;
    QProgressBar *progressBar;
    const ParamTables *tables;
    // The code the identification panel shows, as the derived figures give it.
    IdentCode identCode;
    int freezeGrowth = 0; // what showing the Freeze Protection panel added to the height
    bool identShown = false; // the panel has shown identCode once
    // The index the modulation-index boxes show: the model's, or the one the
    // user chose, which they keep after an edit.
    double shownModulationIndex = 0;
    QStringList shownChannels; // the plan the radio panel's channel rows hold
    // Each field's controls, in the order of the binding table: the panels
    // build them once, so they are found once.
    std::vector<QList<QWidget *>> fieldControls;
    FileNamePrompt fileNamePrompt;
    ReportNamePrompt reportNamePrompt;
    CloseQuestion closeQuestion;
    UnwrittenChanges *unwritten = nullptr;
    EditHistory *history = nullptr;
    // The configuration when the running action began, and its step's name
    // when a command names it.
    QByteArray actionBefore;
    QString stepText;
    // What the running WRITE sends.
    QByteArray writing;
    // What the modem on the open port held when last read (or verified
    // written): what a WRITE's backup keeps.
    QByteArray heldAtRead;
    // Beside the outcome: the backup the last WRITE made, or why none.
    QLabel *backupLabel = nullptr;
    QString backupFolder;
    // The folder the next file dialog opens in; empty: the dialog's own choice.
    QString promptFolder;
    // The running READ compares and takes nothing over.
    bool comparingModem = false;
    CompareDock *compareDock = nullptr;

    // Reports of controls set while showing the model are not edits.
    int refreshDepth = 0;
    // Nesting of an edit and the edits it derives.
    int editDepth = 0;
    // The refresh that follows a user's edit.
    bool afterEdit = false;
    bool sequenceRunning = false;
    Exchange::Sequence runningSequence = Exchange::Sequence::Read;
    bool connecting = false;
    bool closingByUser = false;
    bool readCancelled = false; // by Esc or Disconnect
    // The window was asked to close while a WRITE ran; it closes when that ends.
    bool closeAfterWrite = false;
    // What the modem said of itself, for the title and the status bar.
    ModemIdentity identity;
    StatusLine *status;
    CommandMenus *menus = nullptr;
    // "diz.ini" in the working directory, and what it said when the running
    // (or last) action began.
    RangeFile rangeFile{QLatin1String(RangeFile::FileName)};
    RangeSettings range;
    int rangeFileSeen = -1;
    // A configuration the user has seen for the modem on the open port.
    bool configurationSeen = false;
};

#endif // MAINWINDOW_H
