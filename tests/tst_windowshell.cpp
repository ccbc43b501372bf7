// The window around the panels: menus and shortcuts that run the buttons'
// own commands, the size of a first start, and the placement remembered.

#include "control/mainwindow.h"
#include "link/exchange.h"
#include "widgets/w_freezprotection.h"
#include "support/appundertest.h"
#include "support/simprocess.h"
#include "support/testsettings.h"
#include "support/workdir.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int QuickSequenceMs = 15000;

QAction *actionNamed(const MainWindow *window, const QString &text)
{
    for (QAction *action : window->menuBar()->findChildren<QAction *>())
        if (action->text().remove(QLatin1Char('&')) == text)
            return action;
    return nullptr;
}

} // namespace

class TstWindowShell : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void actionsFollowTheirButtons_data();
    void actionsFollowTheirButtons();
    void shortcutsRunTheCommands();
    void firstStartShowsEveryPanel();
    void fitsALaptopScreen();
    void placementRemembered();

private:
    QTemporaryDir settingsDir;
};

void TstWindowShell::initTestCase()
{
    useTestSettings(QStringLiteral("TstWindowShell"), settingsDir.path());
    QLoggingCategory::setFilterRules(QStringLiteral("diz.*.debug=false"));
}

void TstWindowShell::init()
{
    QSettings().clear();
}

void TstWindowShell::actionsFollowTheirButtons_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("button");
    QTest::newRow("READ") << "READ" << "READ";
    QTest::newRow("WRITE") << "WRITE" << "WRITE";
    QTest::newRow("DEFAULT") << "DEFAULT" << "DEFAULT";
    QTest::newRow("Open") << "Open Settings…" << "Open Settings";
    QTest::newRow("Save") << "Save Settings…" << "Save Settings";
    QTest::newRow("Connect") << "Connect" << "pbOpen";
}

void TstWindowShell::actionsFollowTheirButtons()
{
    QFETCH(QString, action);
    QFETCH(QString, button);
    TempWorkDir workDir;
    SimProcess sim({"--no-pace"});
    QVERIFY2(sim.isRunning(), qPrintable(sim.errorText()));
    AppUnderTest app(sim.devicePath());
    QAction *menuAction = actionNamed(app.window(), action);
    QVERIFY(menuAction);
    QAbstractButton *pushButton = app.button(button);
    QVERIFY(pushButton);
    QVERIFY(!menuAction->shortcut().isEmpty());

    // Closed, connecting (READ running), idle: the action is enabled exactly when its button is.
    QCOMPARE(menuAction->isEnabled(), pushButton->isEnabled());
    QVERIFY(app.connectTo(sim.devicePath()));
    QCOMPARE(menuAction->isEnabled(), pushButton->isEnabled());
    QVERIFY(app.waitForSequence(QuickSequenceMs));
    QCOMPARE(menuAction->isEnabled(), pushButton->isEnabled());
    if (button == QLatin1String("pbOpen"))
        QCOMPARE(menuAction->text(), QStringLiteral("Disconnect"));
}

void TstWindowShell::shortcutsRunTheCommands()
{
    TempWorkDir workDir;
    SimProcess sim({"--no-pace"});
    QVERIFY2(sim.isRunning(), qPrintable(sim.errorText()));
    AppUnderTest app(sim.devicePath());
    MainWindow *window = app.window();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QSignalSpy started(app.objects().exchange, &Exchange::sgSequenceStarted);

    // F2 connects to the selected port; the port list must show ours first.
    auto *ports = app.control<QComboBox>(QStringLiteral("PortName"));
    ports->setCurrentIndex(ports->findText(sim.devicePath()));
    QTest::keyClick(window, Qt::Key_F2);
    QCOMPARE(app.button(QStringLiteral("pbOpen"))->text(), QStringLiteral("Disconnect"));
    QVERIFY(app.waitForSequence(QuickSequenceMs));

    QTest::keyClick(window, Qt::Key_R, Qt::ControlModifier);
    QVERIFY(app.waitForSequence(QuickSequenceMs));
    QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(app.waitForSequence(QuickSequenceMs));
    QCOMPARE(started.count(), 3);
    QCOMPARE(qvariant_cast<Exchange::Sequence>(started.at(2).at(0)), Exchange::Sequence::Write);
    QCOMPARE(app.statusText(), QStringLiteral("WRITE complete \u2014 verified"));

    QTest::keyClick(window, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(app.statusText().startsWith(QStringLiteral("Default configuration shown")));

    // Every shortcut is listed where F1 shows them.
    const QString listed = window->shortcutsText();
    for (const char *name : {"READ", "WRITE", "DEFAULT", "Open Settings", "Save Settings", "Quit", "onnect"})
        QVERIFY2(listed.contains(QLatin1String(name)), name);
    QTest::keyClick(window, Qt::Key_F1);
    auto *shortcuts = window->findChild<QWidget *>(QStringLiteral("shortcuts"));
    QVERIFY(shortcuts && shortcuts->isVisible());
}

void TstWindowShell::firstStartShowsEveryPanel()
{
    TempWorkDir workDir;
    AppUnderTest app{QString()};
    MainWindow *window = app.window();
    // Whatever this platform's screen, at the size it needs nothing scrolls
    // and no caption is cut; the first start took that size within the screen.
    const QRect screen = window->screen()->availableGeometry();
    QVERIFY(window->width() >= 660 && window->height() >= 550);
    QVERIFY(window->frameGeometry().width() <= qMax(660, screen.width()));
    QVERIFY(window->frameGeometry().height() <= qMax(550, screen.height()));
    const QSize needed = window->contentsSize();
    QVERIFY(needed.width() >= 660 && needed.height() >= 550);
    window->resize(needed);
    QTest::qWait(50);
    qInfo("the panels need %d x %d", needed.width(), needed.height());
    auto *area = window->findChild<QScrollArea *>();
    QVERIFY(!area->horizontalScrollBar()->isVisible());
    QVERIFY(!area->verticalScrollBar()->isVisible());
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (!label->isVisible() || label->text().isEmpty() || label->wordWrap() || label->text().contains('\n'))
            continue;
        QVERIFY2(label->width() >= label->fontMetrics().horizontalAdvance(label->text()),
                 qPrintable(label->text()));
    }
}

// Run on a 1280 x 800 virtual X display (the CTest case of the same name):
// at the size of a first start every panel shows without scrolling, and the
// Freeze Protection panel, when it appears, is in view.
void TstWindowShell::fitsALaptopScreen()
{
    if (QGuiApplication::primaryScreen()->availableGeometry().size() != QSize(1280, 800))
        QSKIP("needs a 1280 x 800 screen (the CTest case tst_windowshell_1280x800 gives one)");
    TempWorkDir workDir;
    SimProcess sim({"--no-pace"});
    QVERIFY2(sim.isRunning(), qPrintable(sim.errorText()));
    AppUnderTest app(sim.devicePath());
    MainWindow *window = app.window();
    const QRect screen = window->screen()->availableGeometry();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(app.connectTo(sim.devicePath()));
    QVERIFY(app.waitForSequence(QuickSequenceMs));
    QTest::qWait(50);
    qInfo("first start: %d x %d", window->frameGeometry().width(), window->frameGeometry().height());
    QVERIFY(screen.contains(window->frameGeometry()));
    auto *area = window->findChild<QScrollArea *>();
    QVERIFY(!area->horizontalScrollBar()->isVisible());
    QVERIFY(!area->verticalScrollBar()->isVisible());
    for (QWidget *widget : area->widget()->findChildren<QWidget *>()) {
        if (widget->isVisibleTo(window))
            QVERIFY2(!widget->visibleRegion().isEmpty() || widget->size().isEmpty(),
                     qPrintable(widget->objectName() + QLatin1Char(' ') + widget->metaObject()->className()));
    }

    app.press(QStringLiteral("Freeze Protection"));
    QTest::qWait(50);
    auto *freeze = window->findChild<W_FreezProtection *>();
    QVERIFY(freeze && freeze->isVisible());
    QCOMPARE(freeze->visibleRegion().boundingRect(), freeze->rect());
}

void TstWindowShell::placementRemembered()
{
    TempWorkDir workDir;
    QRect closedAt;
    {
        AppUnderTest first{QString()};
        first.window()->resize(700, 600);
        first.window()->move(20, 30);
        QTest::qWait(20);
        closedAt = QRect(first.window()->pos(), first.window()->size());
        QVERIFY(first.window()->close());
    }
    AppUnderTest second{QString()};
    QCOMPARE(second.window()->size(), closedAt.size());
    QCOMPARE(second.window()->pos(), closedAt.topLeft());
}

QTEST_MAIN(TstWindowShell)
#include "tst_windowshell.moc"
