#include "control/mainwindow.h"

#include "control/commandmenus.h"
#include "control/comparedock.h"
#include "control/settingsopener.h"
#include "control/edithistory.h"
#include "control/unwrittenchanges.h"
#include "control/unwrittenmark.h"
#include "control/statusline.h"
#include "link/requestwords.h"
#include "link/stabilitycsv.h"
#include "link/writereadback.h"
#include "model/backupstore.h"
#include "model/configdiff.h"
#include "model/configfields.h"
#include "model/configmodel.h"
#include "model/derivedfigures.h"
#include "model/logging.h"
#include "model/paramtables.h"
#include "model/radiocalc.h"
#include "model/settingsfile.h"
#include "model/valuetexts.h"
#include "version.h"
#include "widgets/devicemark.h"
#include "widgets/w_comport.h"
#include "widgets/w_freezprotection.h"
#include "widgets/w_ident.h"
#include "widgets/w_key.h"
#include "widgets/w_radio.h"
#include "widgets/w_radiocommonleft.h"
#include "widgets/w_rs485.h"
#include "widgets/w_test.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QSpacerItem>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

using namespace RadioCalc;

const QString MainWindow::Version = QStringLiteral(DIZ_VERSION);

namespace {

constexpr int FreezePanelHeight = 75;

// Where the title shows that closing would lose changes.
const char *const ModifiedMarker = "[*]";

// Why WRITE waits, while it does.
const char *const WriteWaitsTip = QT_TRANSLATE_NOOP("MainWindow", "WRITE sends only a configuration you have seen for this modem: "
                                  "READ it, open a settings file or press DEFAULT first.");
const char *const BusyTip = QT_TRANSLATE_NOOP("MainWindow", "Waits until the running READ or WRITE has ended.");
const char *const ConnectFirstTip = QT_TRANSLATE_NOOP("MainWindow", "Connect to the modem first.");
const char *const DisconnectWaitsTip =
    QT_TRANSLATE_NOOP("MainWindow", "Waits until the running WRITE has ended: cut short, it would leave the modem "
                                    "with a partial configuration, in configuration mode.");

} // namespace

// One row of the command table: a button name and what it runs. `logged` is
// false for the commands that store nothing and say nothing to the link.
struct MainWindow::Command {
    const char *key;
    void (MainWindow::*run)(int);
    bool logged;
};

const MainWindow::Command MainWindow::Commands[] = {
    {"pbOpen", &MainWindow::openPort, true},
    {"WRITE", &MainWindow::commandWrite, true},
    {"READ", &MainWindow::commandRead, true},
    {"DEFAULT", &MainWindow::commandDefault, true},
    {"Open Settings", &MainWindow::commandOpenSettings, false},
    {"Save Settings", &MainWindow::commandSaveSettings, false},
    {"Freeze Protection", &MainWindow::toggleFreezeProtection, false},
};

MainWindow::MainWindow(ConfigModel *sharedModel, QWidget *parent)
    : QMainWindow(parent)
    , rules(sharedModel, RangeSettings())
    , model(sharedModel)
    , tables(ParamTables::instance())
{
    showTitle();
    identCode.fill(0);
    buildPanels();
    for (const FieldBinding &field : FieldBindings::all()) {
        fieldControls.push_back(DeviceMark::controlsNamed(panelOf(field), QLatin1String(field.name)));
        if (field.isShown())
            for (QWidget *control : fieldControls.back())
                UnwrittenMark::prepare(control);
    }
    status = new StatusLine(statusBar());
    unwritten = new UnwrittenChanges(statusBar());
    history = new EditHistory([this](const QByteArray &image, const QString &text,
                                     bool undone) { showStep(image, text, undone); },
                              [this] { return refuseEditWhileBusy(QStringLiteral("undo")); }, this);
    connectPanels();
    useFileDialogs();
    useCloseQuestion();
    buildMenus();
    addCancelKey();
    takeRangeSettings();
    unwritten->setBaseline(model->image(), UnwrittenChanges::Source::Start);
    refreshAll();
    updateCommands();

    // An empty marker file in the working directory, made anew at every start.
    QFile marker(QStringLiteral("test_diz"));
    marker.open(QIODevice::WriteOnly);
    marker.close();
    marker.open(QIODevice::ReadOnly);
    marker.close();

    besideContent = scrollContent->sizeHint();
    // Only the controls inside it take the focus; the area scrolls to them.
    scrollArea->setFocusPolicy(Qt::NoFocus);
    scrollArea->installEventFilter(this);
    testPanel->restoreRows();
    resize(minimumSizeHint());
}

MainWindow::~MainWindow() = default;

const ConfigModel &MainWindow::baseline() const
{
    return unwritten->baseline();
}

QStringList MainWindow::unwrittenChanges() const
{
    return unwritten->changes();
}

void MainWindow::buildPanels()
{
    buildCommandArea();
    buildParameterGrid();

    progressBar = new QProgressBar(this);
    progressBar->setMaximum(100);
    progressBar->setToolTip(tr("Progress of the running READ or WRITE; it reaches 100 % only when every "
                               "request was answered. Held at 0 while the stability check runs."));
    mainLayout->addWidget(progressBar);
}

// The port and command bars above the scrolled parameters.
void MainWindow::buildCommandArea()
{
    scrollArea = new QScrollArea;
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

    portPanel = new W_ComPort(centralPanel);
    portPanel->connectControls();
    mainLayout->addWidget(portPanel);

    keyPanel = new W_Key;
    mainLayout->addWidget(keyPanel);
    keyPanel->connectControls();
    keyPanel->setEnabled(false);
    mainLayout->addWidget(scrollArea);
}

// The parameter panels and the stability check, in the scrolled area.
void MainWindow::buildParameterGrid()
{
    auto *grid = parameterGrid = new QGridLayout;
    scrollContent->setLayout(grid);
    grid->setVerticalSpacing(0);
    grid->setHorizontalSpacing(1);
    grid->setContentsMargins(0, 1, 0, 1);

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
    grid->addWidget(freezePanel, 4, 0, 1, 4);
    freezePanel->hide();

    bottomSpacer = new QSpacerItem(50, 10, QSizePolicy::Minimum, QSizePolicy::Expanding);
    grid->addItem(bottomSpacer, 5, 0, 1, 4);

    // The stability check stands beside the parameters where the width
    // allows: stacked, the panels need over 1,000 px of height, more than a
    // 1080p screen offers. A narrower window puts it under them
    // (placeStabilityCheck), where it scrolls into view rather than being cut.
    testPanel = new W_Test(scrollContent);
    testPanel->connectControls();
    grid->addWidget(testPanel, 2, 3, 2, 1);
}

void MainWindow::connectPanels()
{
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

    connect(testPanel, &W_Test::sgStartTest, this, [this](QByteArray adreses) {
        // The check shares the line with nothing: not while a sequence runs or the port is closed.
        if (sequenceRunning || !portPanel->isConnected()) {
            testPanel->stopTest();
            return;
        }
        emit sgStartTest(adreses);
    });
    connect(testPanel, &W_Test::sgStopTest, this, [this] { emit sgStopTest(); });
}

namespace {
// Where Open and Save Settings last went, beside the remembered port.
const char *const SettingsFolderKey = "SettingsFolder";
} // namespace

void MainWindow::useCloseQuestion()
{
    closeQuestion = [](QWidget *parentWidget, const QString &question, const QString &details,
                       QMessageBox::StandardButtons buttons) {
        QMessageBox box(QMessageBox::Warning, titleText(), question, buttons, parentWidget);
        box.setInformativeText(details);
        box.setDefaultButton(QMessageBox::Cancel);
        return QMessageBox::StandardButton(box.exec());
    };
}

void MainWindow::useFileDialogs()
{
    reportNamePrompt = [](QWidget *parentWidget) {
        QFileDialog dialog(parentWidget, tr("Export Stability Report"), QString(), tr("CSV Files (*.csv)"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("csv"));
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
    fileNamePrompt = [this](QWidget *parentWidget, bool forSaving) {
        // Both dialogs start where the last one ended, this run or an earlier one,
        // unless the command names its own folder (the backups).
        QSettings settings;
        const bool ownFolder = !promptFolder.isEmpty();
        const QString folder = ownFolder ? promptFolder : settings.value(QLatin1String(SettingsFolderKey)).toString();
        QFileDialog dialog(parentWidget, forSaving ? tr("Save Settings") : tr("Open Settings"), folder,
                           forSaving ? tr("Diz Files (*.diz)") : tr("Diz Files (*.diz *.json)"));
        dialog.setAcceptMode(forSaving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(forSaving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        // The dialog adds the suffix before it asks about overwriting, so it asks about the real file.
        dialog.setDefaultSuffix(QLatin1String(SettingsFile::Suffix));
        if (dialog.exec() != QDialog::Accepted)
            return QString();
        const QString chosen = dialog.selectedFiles().value(0);
        if (!ownFolder)
            settings.setValue(QLatin1String(SettingsFolderKey), QFileInfo(chosen).absolutePath());
        return chosen;
    };
}

namespace {
const char *const GeometryKey = "geometry";
const char *const WindowStateKey = "windowState";

// Where the stability check stands in the parameter grid, and the stretch
// under everything.
struct GridCell {
    int row, column, rowSpan, columnSpan;
};
constexpr GridCell CheckBeside{2, 3, 2, 1};
constexpr GridCell CheckBelow{6, 0, 1, 3};
constexpr GridCell SpacerBeside{5, 0, 1, 4};
constexpr GridCell SpacerBelow{7, 0, 1, 4};
} // namespace

bool MainWindow::restorePlacement()
{
    QSettings settings;
    if (!restoreGeometry(settings.value(QLatin1String(GeometryKey)).toByteArray()))
        return false;
    restoreState(settings.value(QLatin1String(WindowStateKey)).toByteArray());
    // A screen that has gone since: start as on a first start.
    for (QScreen *screen : QGuiApplication::screens())
        if (screen->availableGeometry().intersects(frameGeometry()))
            return true;
    return false;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Closing ends the program and the line with it: a WRITE cut short would
    // leave the modem half written. The window closes once it has ended.
    if (writeRunning()) {
        event->ignore();
        if (!closeAfterWrite)
            status->say(tr("Closing after WRITE\u2026"));
        closeAfterWrite = true;
        return;
    }
    if (!mayClose()) {
        event->ignore();
        return;
    }
    QSettings settings;
    settings.setValue(QLatin1String(GeometryKey), saveGeometry());
    settings.setValue(QLatin1String(WindowStateKey), saveState());
    testPanel->rememberRows();
    QMainWindow::closeEvent(event);
}

// Closing with changes neither written nor saved asks first: they would be lost.
bool MainWindow::mayClose()
{
    if (!unwritten->wouldLose(*model))
        return true;
    QMessageBox::StandardButtons buttons = QMessageBox::Discard | QMessageBox::Cancel;
    if (unwritten->keptInFile())
        buttons |= QMessageBox::Save;
    const QStringList &changes = unwritten->changes();
    const int count = int(changes.size());
    const QString question = count == 1 ? tr("Close and lose 1 change not written to the modem?")
                                        : tr("Close and lose %n changes not written to the modem?", "", count);
    switch (closeQuestion(this, question, changes.join(QLatin1Char('\n')), buttons)) {
    case QMessageBox::Discard:
        return true;
    case QMessageBox::Save:
        return saveSettings();
    default:
        return false;
    }
}

QSize MainWindow::contentsSize() const
{
    // What the window needs to show every panel without scroll bars: the
    // scroll area asks for no more than a part of its content on its own, so
    // its share of the window's size hint is swapped for the whole content.
    const int frame = 2 * scrollArea->frameWidth();
    const QSize content = scrollContent->sizeHint() + QSize(frame, frame);
    const QSize others = sizeHint() - scrollArea->sizeHint();
    return (others + content).expandedTo(sizeHint()).expandedTo(minimumSizeHint());
}

QSize MainWindow::firstStartSize(const QSize &room)
{
    // The scroll area gets what the rows around it leave of the room.
    const QSize around = size() - scrollArea->size();
    placeStabilityCheck(checkFitsBeside(room - around));
    QSize needed = contentsSize();
    // Too tall for the screen: the panels scroll up and down, and the scroll
    // bar takes its width beside them rather than from them.
    if (needed.height() > room.height())
        needed.rwidth() += style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scrollArea);
    return needed.boundedTo(room);
}

QRect MainWindow::availableArea() const
{
    const QScreen *shown = QGuiApplication::screenAt(frameGeometry().center());
    if (!shown)
        shown = screen() ? screen() : QGuiApplication::primaryScreen();
    return shown ? shown->availableGeometry() : frameGeometry();
}

void MainWindow::keepWithinScreen()
{
    const QRect available = availableArea();
    const QSize frame = frameGeometry().size() - size();
    const QSize room = available.size() - frame;
    setMinimumSize(minimumSize().boundedTo(room));
    // The port row and the command bar are wider than a very small screen
    // (1024 x 768 at twice the scale): the whole window's content scrolls.
    const QSize least = minimumSizeHint();
    if (least.width() > room.width() || least.height() > room.height())
        scrollWholeWindow();
    resize(size().boundedTo(room));
    const QSize outer = size() + frame;
    const int x = qBound(available.left(), frameGeometry().x(), available.right() + 1 - outer.width());
    const int y = qBound(available.top(), frameGeometry().y(), available.bottom() + 1 - outer.height());
    move(x, y);
}

void MainWindow::scrollWholeWindow()
{
    if (centralWidget() != centralPanel)
        return;
    auto *whole = new QScrollArea;
    whole->setObjectName(QStringLiteral("wholeWindow"));
    whole->setWidgetResizable(true);
    whole->setFrameShape(QFrame::NoFrame);
    whole->setFocusPolicy(Qt::NoFocus);
    whole->setWidget(takeCentralWidget());
    setCentralWidget(whole);
    orderTabs();
}

// Whether a scroll area of `areaSize` shows the stability check beside the
// panels without scrolling sideways. It depends on the area alone, never on
// where the check stands, so moving it cannot move it back.
bool MainWindow::checkFitsBeside(const QSize &areaSize) const
{
    const int frame = 2 * scrollArea->frameWidth();
    const QSize view = areaSize - QSize(frame, frame);
    const int freeze = freezePanel->isVisibleTo(this) ? freezeGrowth : 0;
    const bool scrolls = view.height() < besideContent.height() + freeze;
    const int bar = scrolls ? style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scrollArea) : 0;
    return view.width() >= besideContent.width() + bar;
}

void MainWindow::placeStabilityCheck(bool beside)
{
    if (beside == checkBeside)
        return;
    checkBeside = beside;
    const GridCell check = beside ? CheckBeside : CheckBelow;
    const GridCell spacer = beside ? SpacerBeside : SpacerBelow;
    parameterGrid->removeWidget(testPanel);
    parameterGrid->removeItem(bottomSpacer);
    parameterGrid->addWidget(testPanel, check.row, check.column, check.rowSpan, check.columnSpan);
    parameterGrid->addItem(bottomSpacer, spacer.row, spacer.column, spacer.rowSpan, spacer.columnSpan);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == scrollArea && event->type() == QEvent::Resize)
        placeStabilityCheck(checkFitsBeside(static_cast<QResizeEvent *>(event)->size()));
    return QMainWindow::eventFilter(watched, event);
}

// Tab follows the panels as they are read: the port row, the commands, the
// radio panel with its channel row, the RS-485 column, the freeze protection
// and the stability check. Each panel's controls come in the order they were
// built; the channel buttons, built anew for every plan, take their place in
// the radio panel each time.
void MainWindow::orderTabs()
{
    QWidget *previous = nullptr;
    for (QWidget *panel : std::initializer_list<QWidget *>{portPanel, keyPanel, radioPanel, rs485Panel, identPanel,
                                                           freezePanel, testPanel}) {
        for (QWidget *control : panel->findChildren<QWidget *>()) {
            // A list's pop-up is a window of its own, outside the chain.
            if (!(control->focusPolicy() & Qt::TabFocus) || control->focusProxy() || control->window() != this)
                continue;
            if (previous)
                setTabOrder(previous, control);
            previous = control;
        }
    }
}

namespace {
// The platform's key for a standard command; some platforms (and the
// offscreen one) have none for a few of them.
QKeySequence standardOr(QKeySequence::StandardKey key, const QKeySequence &fallback)
{
    const QKeySequence standard(key);
    return standard.isEmpty() ? fallback : standard;
}
} // namespace

void MainWindow::buildMenus()
{
    menus = new CommandMenus(this);
    auto button = [](QWidget *panel, const char *name) { return panel->findChild<QPushButton *>(QLatin1String(name)); };

    QMenu *file = menuBar()->addMenu(tr("&File"));
    menus->addButton(file, tr("&Open Settings…"), button(portPanel, "Open Settings"),
                     standardOr(QKeySequence::Open, QKeySequence(Qt::CTRL | Qt::Key_O)));
    menus->addButton(file, tr("&Save Settings…"), button(portPanel, "Save Settings"),
                     standardOr(QKeySequence::Save, QKeySequence(Qt::CTRL | Qt::Key_S)));
    file->addAction(tr("&Restore a Backup…"), this, &MainWindow::restoreBackup);
    file->addSeparator();
    file->addAction(tr("Compare with Settings &File…"), this, &MainWindow::compareWithFile);
    file->addAction(tr("Compare with &Modem"), this, &MainWindow::compareWithModem);
    file->addSeparator();
    file->addAction(tr("&Export Stability Report…"), this, &MainWindow::exportStabilityReport);
    file->addSeparator();
    QAction *quit = file->addAction(tr("&Quit"), this, &QWidget::close);
    quit->setShortcut(standardOr(QKeySequence::Quit, QKeySequence(Qt::CTRL | Qt::Key_Q)));

    QMenu *edit = menuBar()->addMenu(tr("&Edit"));
    QAction *undo = history->undoAction();
    undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    QAction *redo = history->redoAction();
    redo->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    for (QAction *step : {undo, redo}) {
        step->setShortcutContext(Qt::WindowShortcut);
        edit->addAction(step);
    }

    QMenu *modem = menuBar()->addMenu(tr("&Modem"));
    menus->addButton(modem, tr("Connect"), button(portPanel, "pbOpen"), QKeySequence(Qt::Key_F2), true);
    modem->addSeparator();
    menus->addButton(modem, tr("&READ"), button(keyPanel, "READ"), QKeySequence(Qt::CTRL | Qt::Key_R));
    menus->addButton(modem, tr("&WRITE"), button(keyPanel, "WRITE"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W));
    menus->addButton(modem, tr("&DEFAULT"), button(keyPanel, "DEFAULT"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
    modem->addSeparator();
    QPushButton *test = nullptr;
    QPushButton *clean = nullptr;
    for (QPushButton *b : testPanel->findChildren<QPushButton *>())
        (b->isCheckable() ? test : clean) = b;
    menus->addButton(modem, tr("Radio &stability check (TEST / STOP)"), test, QKeySequence(Qt::CTRL | Qt::Key_T));
    menus->addButton(modem, tr("&Clear the stability check (CLEAN TEST)"), clean,
                     QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T));
    modem->addSeparator();
    menus->addButton(modem, tr("&Freeze Protection settings"), button(keyPanel, "Freeze Protection"),
                     QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));

    QMenu *help = menuBar()->addMenu(tr("&Help"));
    QAction *keys = help->addAction(tr("&Keyboard shortcuts"), this, &MainWindow::showShortcuts);
    keys->setShortcut(standardOr(QKeySequence::HelpContents, QKeySequence(Qt::Key_F1)));
    help->addAction(tr("&About Diz"), this, &MainWindow::showAbout);
    help->addAction(tr("About &Qt"), qApp, &QApplication::aboutQt);
}

QString MainWindow::shortcutsText() const
{
    QStringList lines;
    for (QMenu *menu : menuBar()->findChildren<QMenu *>()) {
        for (QAction *action : menu->actions()) {
            if (action->shortcut().isEmpty())
                continue;
            lines << QStringLiteral("%1\t%2")
                         .arg(action->shortcut().toString(QKeySequence::NativeText), action->text().remove(QLatin1Char('&')));
        }
    }
    return lines.join(QLatin1Char('\n'));
}

void MainWindow::showShortcuts()
{
    showInfoWindow(QStringLiteral("shortcuts"), tr("Keyboard shortcuts"), shortcutsText());
}

void MainWindow::showAbout()
{
    showInfoWindow(QStringLiteral("about"), tr("About Diz"),
                   tr("Diz %1 \u2014 configurator of the Diz radio modem (RS-485 over 868 MHz)\n"
                      "Qt %2 (built with %3)\nBuilt %4")
                       .arg(Version, QString::fromLatin1(qVersion()), QStringLiteral(QT_VERSION_STR),
                            QStringLiteral(__DATE__)));
}

void MainWindow::showInfoWindow(const QString &name, const QString &title, const QString &text)
{
    // A window beside the main one, not a box that stops everything: shown
    // without a modal loop, closed by its button or Esc.
    auto *info = findChild<QDialog *>(name, Qt::FindDirectChildrenOnly);
    if (!info) {
        info = new QDialog(this);
        info->setObjectName(name);
        auto *layout = new QVBoxLayout(info);
        auto *label = new QLabel(info);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(label);
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, info);
        connect(buttons, &QDialogButtonBox::rejected, info, &QDialog::reject);
        layout->addWidget(buttons);
    }
    info->setWindowTitle(title);
    info->findChild<QLabel *>()->setText(text);
    info->show();
    info->raise();
}

// ---------------------------------------------------------------- commands and reports

void MainWindow::openPort(int val)
{
    // Disconnect is disabled meanwhile; this catches what reaches it anyway.
    if (writeRunning()) {
        status->warn(tr("Not disconnected: wait until the running WRITE has ended"));
        return;
    }
    showTitle();
    const bool wasOpen = portPanel->isConnected();
    const QString port = portPanel->currentPortName();
    connecting = !wasOpen;
    closingByUser = wasOpen;
    readCancelled = wasOpen && sequenceRunning;
    const bool stoppingRead = readCancelled;
    emit sgPortOpen(port);
    closingByUser = false;
    if (wasOpen)
        status->note(stoppingRead ? tr("Disconnected from %1; the READ under way was stopped and nothing was "
                                       "taken over").arg(port)
                                  : tr("Disconnected from %1").arg(port));
    updateCommands();
    qCDebug(lcWindow) << "slValueChange" << "pbOpen" << val;
}

void MainWindow::slPortOpen(bool open)
{
    qCDebug(lcWindow) << "opened" << (open ? "true" : "false");
    const bool wasOpen = portPanel->isConnected();
    portPanel->setConnected(open);
    // Whatever the panels show was not read from the modem behind this port.
    configurationSeen = false;
    heldAtRead.clear();
    comparingModem = false;
    if (!open) {
        if (wasOpen && !closingByUser && !status->isWarning())
            status->warn(tr("The modem on %1 went away (the port closed)").arg(portPanel->currentPortName()));
        sequenceRunning = false;
    }
    updateCommands();
}

void MainWindow::slSequenceStarted(Exchange::Sequence sequence)
{
    sequenceRunning = true;
    runningSequence = sequence;
    // WRITE sends the configuration as it stands now; no edit comes in between.
    if (sequence == Exchange::Sequence::Write)
        writing = model->image();
    updateCommands();
}

void MainWindow::slSequenceFinished(Exchange::Outcome outcome)
{
    sequenceRunning = false;
    const bool read = outcome.sequence == Exchange::Sequence::Read;
    if (read && comparingModem)
        finishCompareRead(outcome);
    else if (read)
        finishRead(outcome);
    else
        finishWrite(outcome);
    connecting = false;
    readCancelled = false;
    progressBar->setValue(outcome.complete() ? 100 : qMin(99, outcome.answered * 100 / qMax(1, outcome.requests)));
    updateCommands();
    if (closeAfterWrite && !read) {
        closeAfterWrite = false;
        // Once the link has returned from its report; the outcome is in the
        // status history and the log by then.
        QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
    }
}

QString MainWindow::noAnswerText(const Exchange::Outcome &outcome) const
{
    return tr("The modem on %1 does not answer (no reply to %2). Check power, the cable and the port, "
              "then press READ.")
        .arg(portPanel->currentPortName(), RequestWords::unanswered(outcome.unanswered, true));
}

QString MainWindow::unansweredNames(const Exchange::Outcome &outcome)
{
    return RequestWords::unanswered(outcome.unanswered, outcome.silent);
}

void MainWindow::addCancelKey()
{
    auto *cancel = new QAction(tr("Stop READ"), this);
    cancel->setObjectName(QStringLiteral("cancelRead"));
    cancelReadAction = cancel;
    cancel->setShortcut(QKeySequence(Qt::Key_Escape));
    cancel->setShortcutContext(Qt::WindowShortcut);
    addAction(cancel);
    connect(cancel, &QAction::triggered, this, &MainWindow::cancelRead);
}

void MainWindow::cancelRead()
{
    if (!sequenceRunning || runningSequence != Exchange::Sequence::Read)
        return;
    readCancelled = true;
    emit sgCancelRead();
}

void MainWindow::slAttempt(TypeParser kind, QByteArray request, int attempt, int attempts)
{
    if (!sequenceRunning)
        return;
    const QString port = portPanel->currentPortName();
    const QString doing = connecting ? tr("Connecting to %1").arg(port)
                          : runningSequence == Exchange::Sequence::Read ? tr("READ from %1").arg(port)
                                                                         : tr("WRITE to %1").arg(port);
    const bool entering = kind == TypeParser::ConfigMode && request != leaveConfigModeRequest();
    QString what;
    if (entering)
        what = tr("waiting for the modem (try %1 of %2)\u2026").arg(attempt).arg(attempts);
    else if (attempt > 1)
        what = tr("no reply yet to %1 (try %2 of %3)\u2026").arg(RequestWords::of(kind, request)).arg(attempt).arg(attempts);
    else
        what = tr("sending %1\u2026").arg(RequestWords::of(kind, request));
    status->progress(tr("%1 \u2014 %2").arg(doing, what));
}

void MainWindow::finishRead(const Exchange::Outcome &outcome)
{
    // The link hands over a READ whole or not at all, so the panels never
    // show half of one modem's configuration and half of what they held
    // before. The blocks are shown at once, for one reading of the range file.
    takeRangeSettings();
    const Exchange::ReadBlocks &read = outcome.read;
    if (!read.rfVersion.isEmpty())
        applyRfVersion(read.rfVersion);
    if (!read.firmware.isEmpty())
        applyFirmware(read.firmware);
    const bool takenOver = read.hasConfiguration();
    if (takenOver) {
        read.takeInto(model);
        // What the modem holds now, and a history that starts from it.
        unwritten->setBaseline(model->image(), UnwrittenChanges::Source::Modem);
        heldAtRead = model->image();
        history->clear();
        refreshAll();
        configurationSeen = true;
    }
    const bool consistent = outcome.inconsistent.isEmpty();
    if (outcome.silent) {
        status->warn(noAnswerText(outcome));
    } else if (outcome.cut && readCancelled && !outcome.portLost) {
        status->say(tr("READ stopped: nothing was taken over, the window shows what it showed before"));
    } else if (outcome.cut) {
        status->warn(outcome.portLost ? tr("The modem went away during READ: nothing was taken over")
                                      : tr("READ stopped; nothing was taken over"));
    } else if (!consistent) {
        status->warn(WriteReadBack::inconsistentReadText(outcome.inconsistent)
                     + tr("; nothing was taken over \u2014 press READ again"));
    } else if (!outcome.complete()) {
        status->warn(tr("READ incomplete (%1 of %2 replies; no answer to %3)%4")
                         .arg(outcome.answered)
                         .arg(outcome.requests)
                         .arg(unansweredNames(outcome),
                              takenOver ? tr("; the configuration arrived and is shown")
                                        : tr("; nothing was taken over \u2014 press READ again")));
    } else if (connecting) {
        status->say(tr("Connected to %1 \u2014 firmware %2, hardware %3")
                        .arg(portPanel->currentPortName(), identity.firmware, identity.hardware));
    } else {
        status->say(tr("READ complete (%1 of %2 replies)").arg(outcome.answered).arg(outcome.requests));
    }
}

void MainWindow::finishWrite(const Exchange::Outcome &outcome)
{
    bool verified = false;
    QStringList details;
    const QString text = writeOutcome(outcome, &verified, &details);
    if (!verified) {
        status->warn(text, details);
        return;
    }
    status->say(text);
    // The modem holds what was written, whatever was undone since.
    heldAtRead = writing;
    unwritten->setBaseline(writing, UnwrittenChanges::Source::Modem);
    showUnwritten();
}

QString MainWindow::writeOutcome(const Exchange::Outcome &outcome, bool *verified, QStringList *details) const
{
    *verified = false;
    if (outcome.silent)
        return noAnswerText(outcome);
    if (outcome.portLost)
        return outcome.everyWriteAcknowledged()
                   ? tr("WRITE sent; not verified (the modem went away after acknowledging every write)")
                   : tr("The modem went away during WRITE: it may hold a partial configuration "
                        "\u2014 WRITE again when it is back");
    // Every write acknowledged and only read-back answers lost: written, not partial.
    if (!outcome.complete() && !outcome.onlyReadBackUnanswered())
        return tr("WRITE incomplete (no answer to %1): the modem may hold a partial configuration "
                  "\u2014 WRITE again")
            .arg(outcome.cut ? tr("the rest, the port was closed") : unansweredNames(outcome));
    // What the modem reports back, against what was sent; the window's model is not touched.
    *verified = outcome.readBack.verdict == WriteReadBack::Verdict::Verified;
    *details = outcome.readBack.details;
    return outcome.readBack.summary;
}

// Before a WRITE replaces it, what the modem held is kept as a settings
// file, named beside the WRITE's outcome; a backup that cannot be made is
// said, and the WRITE goes on.
void MainWindow::backUpModem()
{
    if (heldAtRead.isEmpty()) {
        showBackup(tr("No backup: nothing was read from this modem since connecting"), QString(), true);
        return;
    }
    ConfigModel held;
    held.setImage(heldAtRead);
    const BackupStore::Result kept = BackupStore(backupFolder).save(range, held, portPanel->currentPortName());
    if (kept.ok) {
        showBackup(tr("Backup: %1").arg(QFileInfo(kept.path).fileName()),
                   tr("What the modem held before this WRITE: %1").arg(QDir::toNativeSeparators(kept.path)), false);
        return;
    }
    showBackup(tr("No backup"), kept.reason, true);
    status->warn(tr("No backup of the modem's configuration (%1); WRITE goes on").arg(kept.reason));
}

void MainWindow::showBackup(const QString &text, const QString &toolTip, bool failure)
{
    if (!backupLabel) {
        backupLabel = new QLabel(statusBar());
        backupLabel->setObjectName(QStringLiteral("backup"));
        statusBar()->addPermanentWidget(backupLabel);
    }
    backupLabel->setText(text);
    backupLabel->setToolTip(toolTip);
    backupLabel->setStyleSheet(failure ? StatusLine::warningStyle() : QString());
}

void MainWindow::restoreBackup()
{
    if (refuseEditWhileBusy(QStringLiteral("restore a backup")))
        return;
    promptFolder = BackupStore(backupFolder).folder();
    const QString fileName = fileNamePrompt(this, false);
    promptFolder.clear();
    if (fileName.isEmpty())
        return;
    // One step, as Open Settings is.
    takeRangeSettings();
    beginAction();
    openSettingsFile(fileName);
    finishEdit();
}

void MainWindow::startWithDefaults()
{
    restoreDefaults();
    unwritten->setBaseline(model->image(), UnwrittenChanges::Source::Start);
    showUnwritten();
}

QString MainWindow::titleText()
{
    return QStringLiteral("Diz Конфигуратор v.%1").arg(Version);
}

// The title, with what the modem said of itself after it; Qt's marker shows
// whether closing would lose changes.
void MainWindow::showTitle(const QString &detail)
{
    setWindowTitle(titleText() + detail + QLatin1String(ModifiedMarker));
}

void MainWindow::showOutcome(const QString &text, bool failure)
{
    if (failure)
        status->warn(text);
    else
        status->say(text);
}

void MainWindow::slPortError(QString portName, QString reason)
{
    qCDebug(lcWindow) << "cannot open" << portName;
    status->warn(reason);
}

void MainWindow::updateCommands()
{
    const bool open = portPanel->isConnected();
    keyPanel->setEnabled(open);
    const bool idle = !sequenceRunning;
    const char *closedOrBusy = open ? BusyTip : ConnectFirstTip;
    setCommandEnabled(keyPanel, QStringLiteral("READ"), open && idle, closedOrBusy);
    const bool writable = open && idle && configurationSeen;
    setCommandEnabled(keyPanel, QStringLiteral("WRITE"), writable,
                      !open ? ConnectFirstTip : (idle ? WriteWaitsTip : BusyTip));
    setCommandEnabled(keyPanel, QStringLiteral("DEFAULT"), idle, BusyTip);
    // Esc belongs to the window's other uses (closing the shortcuts window) unless a READ runs.
    if (cancelReadAction)
        cancelReadAction->setEnabled(sequenceRunning && runningSequence == Exchange::Sequence::Read);
    setCommandEnabled(portPanel, QStringLiteral("Open Settings"), idle, BusyTip);
    // A READ cut short takes nothing over; a WRITE would leave the modem half written.
    setCommandEnabled(portPanel, QStringLiteral("pbOpen"), !writeRunning(), DisconnectWaitsTip);
    // The configuration stays as WRITE took it, or as READ will replace it.
    for (QWidget *panel : {static_cast<QWidget *>(radioPanel), static_cast<QWidget *>(rs485Panel),
                           static_cast<QWidget *>(freezePanel)})
        panel->setEnabled(idle);
    // The check runs only over an open, idle line: closing or losing the port,
    // or a sequence starting (the link stopped the check for it), ends it and
    // gives the rows back.
    testPanel->setPortOpen(open && idle);
    if (menus)
        menus->refresh();
}

bool MainWindow::writeRunning() const
{
    return sequenceRunning && runningSequence == Exchange::Sequence::Write;
}

void MainWindow::setCommandEnabled(QWidget *panel, const QString &name, bool enabled, const char *whyNot)
{
    auto *button = panel->findChild<QPushButton *>(name);
    if (!button)
        return;
    // The button's own explanation stays; while it is off, the reason comes first.
    const char *const OwnTip = "explanation";
    if (!button->property(OwnTip).isValid())
        button->setProperty(OwnTip, button->toolTip());
    const QString own = button->property(OwnTip).toString();
    button->setEnabled(enabled);
    button->setToolTip(enabled ? own : tr(whyNot) + (own.isEmpty() ? QString() : QStringLiteral("\n\n") + own));
}

void MainWindow::slSetProgress(uchar percent)
{
    // QProgressBar repaints at once whenever its text changes, and progress is
    // reported while the link's next request waits to be sent: the value is
    // set now, the painting waits for the event loop.
    progressBar->setUpdatesEnabled(false);
    // A sequence reads 100 % only once it has ended complete.
    const int cap = sequenceRunning ? 99 : 100;
    progressBar->setValue(testPanel->isTestOn() ? 0 : qMin<int>(percent, cap));
    progressBar->setUpdatesEnabled(true);
}

void MainWindow::slRequest(uchar, TypeParser typeParser, QByteArray request)
{
    if (typeParser == TypeParser::TestPoll) {
        testPanel->addRect(request);
    }
}

void MainWindow::slOk(uchar, TypeParser typeParser, QByteArray request)
{
    if (typeParser == TypeParser::TestPoll)
        testPanel->okRect(request);
}

void MainWindow::slPollEnded(QByteArray request, bool answered, int replyMs)
{
    testPanel->recordPoll(request, answered, replyMs, QDateTime::currentMSecsSinceEpoch());
}

void MainWindow::exportStabilityReport()
{
    if (testPanel->record().isEmpty()) {
        status->warn(tr("Not exported: the stability check has no poll to report yet"));
        return;
    }
    const QString fileName = reportNamePrompt(this);
    if (fileName.isEmpty())
        return;
    QString problem;
    if (!StabilityCsv::save(fileName, testPanel->record(), &problem)) {
        status->warn(tr("Stability report not exported: %1 (%2)").arg(QDir::toNativeSeparators(fileName), problem));
        return;
    }
    status->say(tr("Stability report exported to %1").arg(QDir::toNativeSeparators(fileName)));
}

void MainWindow::slTimeOut(uchar, TypeParser typeParser, QByteArray request)
{
    if (typeParser == TypeParser::TestPoll)
        testPanel->errRect(request);
}

// Each command refuses what its disabled button would: a sequence is never
// overtaken, and WRITE sends only a configuration the user has seen.
void MainWindow::commandWrite(int)
{
    if (sequenceRunning || !configurationSeen || !portPanel->isConnected())
        return;
    backUpModem();
    emit sgWrite();
}

void MainWindow::commandRead(int)
{
    if (!sequenceRunning && portPanel->isConnected())
        emit sgRead();
}

void MainWindow::commandDefault(int)
{
    if (sequenceRunning)
        return;
    restoreDefaults();
    stepText = tr("DEFAULT");
    status->say(tr("Default configuration shown \u2014 WRITE sends it to the modem"));
    configurationSeen = true;
    updateCommands();
}

void MainWindow::commandOpenSettings(int)
{
    if (!sequenceRunning)
        openSettings();
}
void MainWindow::commandSaveSettings(int) { saveSettings(); }

void MainWindow::restoreDefaults()
{
    takeRangeSettings();
    rules.restoreDefaults();
    refreshAll();
}

// ---------------------------------------------------------------- values from the modem

void MainWindow::slSetSettings(TypeParser type, QByteArrayList val)
{
    // What a READ brings is taken from its outcome, once the link has found
    // it whole; WRITE's read-back only verifies what was sent.
    if (sequenceRunning)
        return;
    // What a block brings is shown for one reading of the range file.
    takeRangeSettings();
    // The modem holds what it reports.
    if (val.size() == 1)
        unwritten->takeModemBlock(type, val.first());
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
    if (val.size() != 1 || !model->takeSettings(val.first()))
        return;
    refreshAll();
}

void MainWindow::applyFirmware(const QByteArrayList &val)
{
    if (!identity.takeFirmware(val))
        return;
    // The modem's own firmware; the radio module's is in the radio panel.
    showTitle(QStringLiteral("   Hardware: %1   Firmware: %2").arg(identity.hardware, identity.firmware));
}

void MainWindow::applyRadioSetup(const QByteArrayList &val)
{
    if (val.size() != 1 || !model->takeRadioSetup(val.first()))
        return;
    qCDebug(lcWindow) << "radio setup read: deviation" << model->deviationSteps() * DeviationStepHz << "Hz, rate"
                      << rateOfWord(model->rateWord()) << "bit/s";
    refreshAll();
}

void MainWindow::applyFs(const QByteArrayList &val)
{
    if (val.size() != 1 || !model->takeFs(val.first()))
        return;
    refreshAll();
}

void MainWindow::applyRfVersion(const QByteArrayList &val)
{
    if (!identity.takeRfVersion(val))
        return;
    radioPanel->setText(QStringLiteral("Radio module"), identity.radioModule);
    if (identity.hasModuleFirmware)
        radioPanel->setText(QStringLiteral("FirmWare"), identity.moduleFirmware);
}

// The refresh shows the model as it stands and never writes it: the panels'
// reports of the values set here are ignored, and every figure derived from
// the model is computed for display only. A control that cannot show what
// the model holds is marked instead (DeviceMark) and the model keeps it.
void MainWindow::refreshAll()
{
    sayRangeFileProblems();
    ++refreshDepth;
    // After an edit the modulation-index boxes keep the index the user chose,
    // as long as its deviation is what the model holds; otherwise (the
    // deviation box held less than the index asked for, say) they show the
    // model's.
    const FieldBinding &indexField = FieldBindings::modulationIndex();
    const auto *indexBox = qobject_cast<const QDoubleSpinBox *>(controlsOf(indexField).value(0));
    const int rate = RadioCalc::rateOfWord(model->rateWord());
    const bool keepIndex = afterEdit && indexBox && DeviceMark::deviceText(indexBox).isEmpty() && rate > 0
                        && model->deviationSteps() == RadioCalc::deviationSteps(quint64(rate), indexBox->value());
    const DerivedFigures figures =
        DerivedFigures::of(range, *model, keepIndex ? std::optional<double>(shownModulationIndex) : std::nullopt);
    if (!keepIndex)
        shownModulationIndex = figures.modulationIndex;

    // Whatever brought the speed (READ, file, DEFAULT or an edit), the
    // frame-size slider offers its range; a narrower range moves the slider,
    // and the frame size stays until the user moves it.
    radioPanel->setDelayRange(frameMin(range, serialSpeed()), frameMax(range, serialSpeed()));
    // The plan follows the serial speed and frame size, as their edits choose it.
    showChannels(figures);
    const FieldView view{*model, figures};
    for (const FieldBinding &field : FieldBindings::all())
        if (field.isShown() && !(keepIndex && &field == &indexField))
            showField(field, view);
    radioPanel->setDelay(figures.frameTimeMs);
    if (figures.distancePercent)
        radioPanel->setPercent(quint8(*figures.distancePercent));
    showIdentCode(figures.identCode);
    --refreshDepth;
    showUnwritten();
}

void MainWindow::showUnwritten()
{
    unwritten->update(*model);
    setWindowModified(unwritten->wouldLose(*model));
    markChangedControls();
}

// A control is marked when what it shows of the model differs from what it
// would show of the baseline: its value, or the value it cannot show.
void MainWindow::markChangedControls()
{
    const bool same = unwritten->changes().isEmpty();
    std::optional<DerivedFigures> now;
    std::optional<DerivedFigures> then;
    if (!same) {
        now = DerivedFigures::of(range, *model);
        then = DerivedFigures::of(range, unwritten->baseline());
    }
    for (const FieldBinding &field : FieldBindings::all()) {
        if (!field.isShown())
            continue;
        bool changed = false;
        if (!same) {
            const FieldView shown{*model, *now};
            const FieldView held{unwritten->baseline(), *then};
            changed = field.shown(shown) != field.shown(held) || field.deviceText(shown) != field.deviceText(held);
        }
        for (QWidget *control : controlsOf(field))
            UnwrittenMark::set(control, changed);
    }
}

void MainWindow::showField(const FieldBinding &field, const FieldView &view)
{
    if (field.holds == FieldBinding::Holds::Double)
        DeviceMark::showDouble(controlsOf(field), field.shown(view), field.deviceText(view));
    else
        DeviceMark::showInt(controlsOf(field), int(field.shown(view)), field.deviceText(view));
}

const QList<QWidget *> &MainWindow::controlsOf(const FieldBinding &field) const
{
    return fieldControls.at(size_t(&field - FieldBindings::all().data()));
}

W_QWidget *MainWindow::panelOf(const FieldBinding &field) const
{
    switch (field.panel) {
    case FieldBinding::Panel::Rs485:
        return rs485Panel;
    case FieldBinding::Panel::FreezeProtection:
        return freezePanel;
    case FieldBinding::Panel::Radio:
        break;
    }
    return radioPanel;
}

// An action (an edit with all it derives, DEFAULT, a settings file, a READ
// taken over, the start) follows "diz.ini" as it was when the action began:
// an edit of the file counts from the next action on, and the figures of one
// action never mix two readings.
void MainWindow::takeRangeSettings()
{
    if (editDepth > 0 || refreshDepth > 0)
        return; // inside an action, which has taken it
    range = rangeFile.settings();
    rules.setRangeSettings(range);
    radioPanel->setRangeSettings(range);
}

void MainWindow::sayRangeFileProblems()
{
    // "diz.ini" is read again only when it changes; its problems are said once per reading.
    const int generation = rangeFile.readings();
    if (generation == rangeFileSeen)
        return;
    rangeFileSeen = generation;
    if (!range.problems.isEmpty())
        status->warn(range.problems.join(QStringLiteral("; ")));
}

void MainWindow::showChannels(const DerivedFigures &figures)
{
    // A new plan re-selects a channel row button; that is no choice of the
    // user's, and a frequency off the new plan stays as it is, marked. The
    // same plan again leaves the rows as they are: the channel is shown (or
    // marked) right after this, which is all that giving the rows the same
    // list would change.
    const QStringList labels = figures.channelLabels();
    if (labels != shownChannels) {
        radioPanel->setChannels(&labels);
        shownChannels = labels;
        // New buttons come last in the Tab order until they are put in their place.
        orderTabs();
    }
}

void MainWindow::showIdentCode(const IdentCode &code)
{
    // The panel formats all five bytes anew; a code it shows already needs none of that.
    if (identShown && identCode == code)
        return;
    identCode = code;
    identPanel->refresh();
    identShown = true;
}

void MainWindow::slValueChange(QString name, int val)
{
    if (refreshDepth > 0)
        return; // a refresh only shows the model
    // The edit, what it derives and the refresh after it see one range file.
    takeRangeSettings();
    beginAction();
    const bool commanded = runCommands(name, val);
    const bool edited = editFields(name, FieldBinding::Report::Int,
                                   [this, val](const FieldBinding &field) { (rules.*field.intEdit)(val); });
    if (commanded || edited)
        qCDebug(lcWindow) << "Set param:" << name << "=" << val;
    else
        qCDebug(lcWindow) << "no parameter:" << name << val;
    finishEdit();
}

bool MainWindow::runCommands(const QString &name, int val)
{
    bool logged = false;
    for (const Command &command : Commands) {
        if (!name.startsWith(QLatin1String(command.key)))
            continue;
        (this->*command.run)(val);
        logged = logged || command.logged;
    }
    return logged;
}

bool MainWindow::editsField(const QString &name, FieldBinding::Report report) const
{
    for (const FieldBinding &field : FieldBindings::all())
        if (field.matches(name) && field.edits(report))
            return true;
    return false;
}

bool MainWindow::editFields(const QString &name, FieldBinding::Report report,
                            const std::function<void(const FieldBinding &)> &apply)
{
    bool edited = false;
    for (const FieldBinding &field : FieldBindings::all()) {
        if (!field.matches(name) || !field.edits(report))
            continue;
        if (refuseEditWhileBusy(name))
            return false;
        apply(field);
        edited = true;
    }
    return edited;
}

bool MainWindow::refuseEditWhileBusy(const QString &name)
{
    // What WRITE sends was taken when it started, and a READ replaces the
    // panels when it ends: an edit now would be lost or never written. The
    // panels are disabled meanwhile; this catches what reaches them anyway,
    // and the refresh after it puts the control back.
    if (!sequenceRunning)
        return false;
    qCDebug(lcWindow) << "edit refused while a sequence runs:" << name;
    status->warn(tr("Not changed: wait until the running READ or WRITE has ended"));
    return true;
}

void MainWindow::finishEdit()
{
    // Once the outermost edit and all it derived are done, every control
    // (twins included) shows the model again, or says that it cannot.
    if (--editDepth == 0) {
        afterEdit = true;
        refreshAll();
        afterEdit = false;
        recordStep();
    }
}

void MainWindow::beginAction()
{
    if (editDepth++ > 0)
        return;
    actionBefore = model->image();
    stepText.clear();
}

void MainWindow::recordStep()
{
    const QByteArray after = model->image();
    if (after != actionBefore) {
        // A command names its step; an edit is named by what it changed first.
        ConfigModel before;
        before.setImage(actionBefore);
        ConfigModel now;
        now.setImage(after);
        const QString text = stepText.isEmpty() ? fieldDifferences(before, now).value(0) : stepText;
        history->record(text, actionBefore, after);
    }
    stepText.clear();
}

// Taking a step back or again shows that configuration, as an opened file
// does: nothing is derived and nothing goes to the modem.
void MainWindow::showStep(const QByteArray &image, const QString &text, bool undone)
{
    takeRangeSettings();
    model->setImage(image);
    refreshAll();
    status->note(undone ? tr("Undone: %1").arg(text) : tr("Redone: %1").arg(text));
}

void MainWindow::slValueChange(QString name, double val)
{
    if (refreshDepth > 0)
        return;
    if (!editsField(name, FieldBinding::Report::Double)) {
        qCDebug(lcWindow) << "no parameter:" << name << val;
        return;
    }
    takeRangeSettings();
    beginAction();
    const bool edited = editFields(name, FieldBinding::Report::Double, [this, val](const FieldBinding &field) {
        (rules.*field.doubleEdit)(val);
        // Both boxes hold the index the deviation was derived from, and so does the code.
        ++refreshDepth;
        panelOf(field)->setValue(QLatin1String(field.name), val);
        --refreshDepth;
        shownModulationIndex = val;
    });
    if (edited)
        qCDebug(lcWindow) << "Set param:" << name << "=" << val;
    finishEdit();
}

void MainWindow::slTextChange(QString name, QString val)
{
    if (refreshDepth > 0)
        return;
    qCDebug(lcWindow) << "slTextChange" << name << val;
    if (!editsField(name, FieldBinding::Report::Text))
        return;
    takeRangeSettings();
    beginAction();
    editFields(name, FieldBinding::Report::Text,
               [this, &val](const FieldBinding &field) { (rules.*field.textEdit)(val); });
    finishEdit();
}

void MainWindow::toggleFreezeProtection(int wasChecked)
{
    // The window grows or shrinks only when the panel really appears or goes,
    // so its height never drifts from what the button shows.
    const bool show = wasChecked == 0;
    if (show == freezePanel->isVisibleTo(this))
        return;
    if (!show) {
        freezePanel->hide();
        resize(width(), height() - freezeGrowth);
        freezeGrowth = 0;
        return;
    }
    freezePanel->show();
    growForFreezePanel();
    // Scrolled to once the window has its new height and the grid its new row.
    QTimer::singleShot(0, this, [this] {
        scrollContent->layout()->activate();
        scrollArea->ensureWidgetVisible(freezePanel, 0, 0);
    });
}

void MainWindow::growForFreezePanel()
{
    // At least the customary 75 px, more where this platform's fonts make the
    // panel taller, so that it is in view without scrolling; but only as far
    // as the screen allows, moving the window up first. What the screen does
    // not give, the panels scroll.
    const int wanted = qMax(FreezePanelHeight, freezePanel->sizeHint().height());
    const QRect available = availableArea();
    const QRect frame = frameGeometry();
    const int grownFrame = qMin(frame.height() + wanted, available.height());
    freezeGrowth = qMax(0, grownFrame - frame.height());
    if (freezeGrowth == 0)
        return;
    const int top = qMax(available.top(), qMin(frame.top(), available.bottom() + 1 - grownFrame));
    resize(width(), height() + freezeGrowth);
    move(frame.left(), top);
}

// ---------------------------------------------------------------- settings files

bool MainWindow::saveSettings()
{
    const QString chosen = fileNamePrompt(this, true);
    if (chosen.isEmpty())
        return false;
    // The Open dialog lists only .diz files, so a bare name gets the suffix.
    const QString fileName = SettingsFile::withSuffix(chosen);
    const SettingsFile::SaveResult saved = SettingsFile::save(fileName, model->image());
    if (!saved.ok) {
        status->warn(tr("Not saved: %1 (%2)").arg(QDir::toNativeSeparators(fileName), saved.reason));
        return false;
    }
    status->say(tr("Saved settings to %1").arg(QDir::toNativeSeparators(fileName)));
    unwritten->savedToFile(model->image());
    showUnwritten();
    return true;
}

void MainWindow::openSettings()
{
    const QString fileName = fileNamePrompt(this, false);
    if (!fileName.isEmpty())
        openSettingsFile(fileName);
}

void MainWindow::openSettingsFile(const QString &fileName)
{
    const QString shown = QDir::toNativeSeparators(fileName);
    takeRangeSettings();
    const SettingsOpener::Opened opened = SettingsOpener::open(fileName, model->image(), range);
    if (!opened.ok) {
        status->warn(tr("Not a settings file: %1 (%2); nothing changed").arg(shown, opened.reason));
        return;
    }
    // The file's configuration goes into the model as it is; showing it derives nothing.
    model->setImage(opened.image);
    configurationSeen = true;
    unwritten->setBaseline(model->image(), UnwrittenChanges::Source::File);
    stepText = tr("Open Settings %1").arg(shown);
    refreshAll();
    updateCommands();
    if (opened.ignoredBytes > 0)
        status->warn(
            tr("Opened settings %1 (bytes past the settings ignored: %2)").arg(shown).arg(opened.ignoredBytes));
    else if (opened.complete)
        status->say(tr("Opened settings %1").arg(shown));
    else
        status->warn(tr("Opened settings %1: it holds only %2; the rest is as it was")
                         .arg(shown, opened.blockNames.join(QStringLiteral(", "))));
}

// ---------------------------------------------------------------- comparing

void MainWindow::compareWithFile()
{
    const QString fileName = fileNamePrompt(this, false);
    if (fileName.isEmpty())
        return;
    takeRangeSettings();
    const SettingsOpener::Opened opened = SettingsOpener::open(fileName, model->image(), range);
    if (!opened.ok) {
        status->warn(tr("Not compared: %1 (%2)").arg(QDir::toNativeSeparators(fileName), opened.reason));
        return;
    }
    ConfigModel other;
    other.setImage(opened.image);
    showComparison(other, tr("File"));
}

// A READ whose outcome is compared, not taken over: the panels and the
// model stay as they are.
void MainWindow::compareWithModem()
{
    if (!portPanel->isConnected()) {
        status->warn(tr("Not compared: connect to the modem first"));
        return;
    }
    if (sequenceRunning) {
        status->warn(tr("Not compared: wait until the running READ or WRITE has ended"));
        return;
    }
    comparingModem = true;
    emit sgRead();
    // Refused by the link: nothing started.
    if (!sequenceRunning)
        comparingModem = false;
}

void MainWindow::finishCompareRead(const Exchange::Outcome &outcome)
{
    comparingModem = false;
    if (!outcome.read.hasConfiguration()) {
        status->warn(outcome.silent ? tr("%1; nothing compared").arg(noAnswerText(outcome))
                                    : tr("Not compared: the modem's configuration did not arrive whole"));
        return;
    }
    ConfigModel modem;
    modem.setImage(model->image());
    outcome.read.takeInto(&modem);
    showComparison(modem, tr("Modem"));
}

void MainWindow::showComparison(const ConfigModel &other, const QString &otherName)
{
    const ConfigDiff diff(*model, other);
    if (!compareDock) {
        compareDock = new CompareDock(this);
        addDockWidget(Qt::RightDockWidgetArea, compareDock);
    }
    compareDock->showDiff(diff, otherName);
    const int count = int(diff.rows().size());
    if (count == 0)
        status->say(CompareDock::countText(0));
    else if (diff.linkBreaks())
        status->warn(tr("Compared: %1 \u2014 %2").arg(CompareDock::countText(count), ConfigDiff::linkText()));
    else
        status->say(tr("Compared: %1").arg(CompareDock::countText(count)));
}

// ---------------------------------------------------------------- helpers

int MainWindow::serialSpeed() const
{
    return int(qMin<quint32>(model->speed(), quint32(std::numeric_limits<int>::max())));
}
