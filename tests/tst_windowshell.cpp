// The window around the panels: menus and shortcuts that run the buttons'
// own commands, the size of a first start, the keyboard's way through the
// panels, and what is remembered from one run to the next.

#include "control/mainwindow.h"
#include "link/exchange.h"
#include "widgets/w_chanel.h"
#include "widgets/w_comport.h"
#include "widgets/w_freezprotection.h"
#include "widgets/w_ident.h"
#include "widgets/w_key.h"
#include "widgets/w_pb.h"
#include "widgets/w_radio.h"
#include "widgets/w_rs485.h"
#include "widgets/w_test.h"
#include "support/appundertest.h"
#include "support/clicks.h"
#include "support/simprocess.h"
#include "support/testsettings.h"
#include "support/workdir.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QLineEdit>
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
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

constexpr int QuickSequenceMs = 15000;

QAction *actionNamed(const MainWindow *window, const QString &text)
{
    for (QAction *action : window->menuBar()->findChildren<QAction *>())
        if (action->text().remove(QLatin1Char('&')) == text)
            return action;
    return nullptr;
}

// Answers the next file dialog that opens, as the user would, once it is up.
void answerFileDialog(const std::function<void(QFileDialog *)> &answer)
{
    auto *poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            poll->deleteLater();
            poll->stop();
            answer(dialog);
        }
    });
    poll->start();
}

// Which of the panels, in the order they are read, holds `widget`; -1 for none.
int panelIndex(const MainWindow *window, const QWidget *widget)
{
    const QList<QWidget *> panels{window->findChild<W_ComPort *>(), window->findChild<W_Key *>(),
                                  window->findChild<W_Radio *>(),   window->findChild<W_Rs485 *>(),
                                  window->findChild<W_Ident *>(),   window->findChild<W_FreezProtection *>(),
                                  window->findChild<W_Test *>()};
    for (int i = 0; i < panels.size(); ++i)
        if (panels.at(i)->isAncestorOf(widget))
            return i;
    return -1;
}

QString describe(const QWidget *widget)
{
    return QStringLiteral("%1 \"%2\"").arg(QLatin1String(widget->metaObject()->className()), widget->objectName());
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
    void tabFollowsThePanels();
    void arrowKeysChooseWithinAGroup_data();
    void arrowKeysChooseWithinAGroup();
    void shortcutsWindowCloses();
    void rememberedAcrossARestart();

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
    QTest::newRow("Freeze Protection") << "Freeze Protection settings" << "Freeze Protection";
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
    for (const char *name : {"READ", "WRITE", "DEFAULT", "Open Settings", "Save Settings", "Quit", "onnect",
                             "TEST / STOP", "CLEAN TEST", "Freeze Protection"})
        QVERIFY2(listed.contains(QLatin1String(name)), name);
    auto *freeze = window->findChild<W_FreezProtection *>();
    QTest::keyClick(window, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(freeze->isVisible());
    QTest::keyClick(window, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(!freeze->isVisible());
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

// Tab from the port row runs once through every control the user can reach,
// panel by panel as they are read, the channel buttons of a plan built
// anew within the radio panel, and comes back: no stop on anything unseen.
void TstWindowShell::tabFollowsThePanels()
{
    TempWorkDir workDir;
    SimProcess sim({"--no-pace"});
    QVERIFY2(sim.isRunning(), qPrintable(sim.errorText()));
    AppUnderTest app(sim.devicePath());
    MainWindow *window = app.window();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QVERIFY(app.connectTo(sim.devicePath()));
    QVERIFY(app.waitForSequence(QuickSequenceMs));
    app.press(QStringLiteral("Freeze Protection"));
    app.pollAddresses({7});
    // A slower line gives the radio time for more channels: every button new.
    auto *chanel = window->findChild<W_Chanel *>();
    const QList<W_Pb *> oldButtons = chanel->channelButtons();
    userClick(window->findChild<QGroupBox *>(QStringLiteral("Serial Data Rate"))->findChildren<W_Rb *>().first());
    // The new buttons show, and the old ones go, once the event loop runs.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QList<W_Pb *> channelButtons = chanel->channelButtons();
    QVERIFY(channelButtons.size() != oldButtons.size());

    // The port list is locked while connected: Connect's button comes first.
    QWidget *first = app.button(QStringLiteral("pbOpen"));
    first->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), first);
    QList<QWidget *> visited{first};
    for (int i = 0; i < 1000; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (QApplication::focusWidget() == first)
            break;
        QVERIFY2(!visited.contains(QApplication::focusWidget()), qPrintable(describe(QApplication::focusWidget())));
        visited << QApplication::focusWidget();
    }
    QCOMPARE(QApplication::focusWidget(), first);

    int panel = 0;
    for (QWidget *stop : std::as_const(visited)) {
        const int at = panelIndex(window, stop);
        QVERIFY2(at >= panel, qPrintable(describe(stop)));
        QVERIFY2(stop->isVisibleTo(window) && stop->isEnabled(), qPrintable(describe(stop)));
        panel = at;
    }
    // A group of radio buttons is one stop, at its checked button.
    for (QWidget *widget : window->centralWidget()->findChildren<QWidget *>()) {
        const auto *radio = qobject_cast<QRadioButton *>(widget);
        const bool reachable = (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy()
                            && widget->isEnabled() && widget->isVisibleTo(window) && (!radio || radio->isChecked());
        QVERIFY2(!reachable || visited.contains(widget), qPrintable(describe(widget)));
    }
    // The channel row, one button after the other, within the radio panel.
    const int firstChannel = visited.indexOf(channelButtons.first());
    QVERIFY(firstChannel > 0);
    for (int i = 0; i < channelButtons.size(); ++i)
        QCOMPARE(visited.value(firstChannel + i), channelButtons.at(i));
}

void TstWindowShell::arrowKeysChooseWithinAGroup_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("step");
    QTest::newRow("Quality, right") << "Quality" << int(Qt::Key_Right) << 1;
    QTest::newRow("Quality, left") << "Quality" << int(Qt::Key_Left) << -1;
    QTest::newRow("Serial Data Rate, down") << "Serial Data Rate" << int(Qt::Key_Down) << 1;
    QTest::newRow("Serial Data Rate, up") << "Serial Data Rate" << int(Qt::Key_Up) << -1;
}

// From a button the focus rests on, checked or not (Tab lands on any), an
// arrow key chooses its neighbour: the window takes it as the user's edit.
void TstWindowShell::arrowKeysChooseWithinAGroup()
{
    QFETCH(QString, group);
    QFETCH(int, key);
    QFETCH(int, step);
    TempWorkDir workDir;
    AppUnderTest app{QString()};
    MainWindow *window = app.window();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    auto *box = window->findChild<QGroupBox *>(group);
    QVERIFY(box);
    const QList<W_Rb *> buttons = box->findChildren<W_Rb *>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(buttons.size() >= 5);
    userClick(buttons.at(1));
    QVERIFY(buttons.at(1)->isChecked());
    const QByteArray before = app.model();

    buttons.at(3)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(buttons.at(3), Qt::Key(key));
    W_Rb *chosen = buttons.at(3 + step);
    QVERIFY(chosen->isChecked());
    QCOMPARE(window->focusWidget(), chosen);
    QVERIFY(app.model() != before);
    if (group == QLatin1String("Quality"))
        QCOMPARE(app.control<QSpinBox>(QStringLiteral("Synchro Bits"))->value(), int(chosen->value()));

    // At the group's end the choice stays.
    W_Rb *end = step > 0 ? buttons.last() : buttons.first();
    userClick(end);
    const QByteArray atEnd = app.model();
    QTest::keyClick(end, Qt::Key(key));
    QVERIFY(end->isChecked());
    QCOMPARE(app.model(), atEnd);
}

void TstWindowShell::shortcutsWindowCloses()
{
    TempWorkDir workDir;
    AppUnderTest app{QString()};
    QAction *keys = actionNamed(app.window(), QStringLiteral("Keyboard shortcuts"));
    QVERIFY(keys);
    keys->trigger();
    auto *shortcuts = app.window()->findChild<QWidget *>(QStringLiteral("shortcuts"));
    QVERIFY(shortcuts && shortcuts->isVisible());
    QVERIFY(!shortcuts->isModal());
    QTest::keyClick(shortcuts, Qt::Key_Escape);
    QVERIFY(!shortcuts->isVisible());

    keys->trigger();
    QVERIFY(shortcuts->isVisible());
    auto *buttons = shortcuts->findChild<QDialogButtonBox *>();
    QVERIFY(buttons && buttons->button(QDialogButtonBox::Close));
    userClick(buttons->button(QDialogButtonBox::Close));
    QVERIFY(!shortcuts->isVisible());
}

// The place of the window, the stability check's rows and the folder of the
// last settings file come back at the next start.
void TstWindowShell::rememberedAcrossARestart()
{
    // The first run saves into its working folder, where the dialog opens;
    // the second runs elsewhere and must be offered that folder again.
    TempWorkDir firstFolder;
    const QString folder = QDir(firstFolder.path()).canonicalPath();
    const QString saved = QDir(folder).filePath(QStringLiteral("kept.diz"));
    QRect closedAt;
    {
        AppUnderTest first{QString()};
        MainWindow *window = first.window();
        window->resize(680, 555);
        window->move(20, 20);
        QTest::qWait(20);
        closedAt = QRect(window->pos(), window->size());
        auto *check = window->findChild<W_Test *>();
        for (const auto &[row, adres] : {std::pair<int, int>{2, 7}, {5, 3}}) {
            userClick(check->row(row)->findChild<QCheckBox *>());
            typeNumber(check->row(row)->findChild<QSpinBox *>(), adres);
        }
        answerFileDialog([](QFileDialog *dialog) {
            // The dialog lists the folder on a thread and empties the name
            // field once it has: the name goes in after that, as typed.
            QSignalSpy listed(dialog->findChild<QFileSystemModel *>(), &QFileSystemModel::directoryLoaded);
            listed.wait(500);
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            name->clear();
            QTest::keyClicks(name, QStringLiteral("kept.diz"));
            QTest::keyClick(name, Qt::Key_Return);
        });
        first.press(QStringLiteral("Save Settings"));
        QVERIFY2(QFile::exists(saved), qPrintable(first.statusText()));
        QVERIFY(window->close());
    }
    TempWorkDir secondFolder;
    QVERIFY(QDir::current().canonicalPath() != folder);
    AppUnderTest second{QString()};
    QCOMPARE(second.window()->size(), closedAt.size());
    QCOMPARE(second.window()->pos(), closedAt.topLeft());
    auto *check = second.window()->findChild<W_Test *>();
    for (int i = 0; i < W_Test::RowCount; ++i) {
        QCOMPARE(check->row(i)->isSelected(), i == 2 || i == 5);
        QCOMPARE(check->row(i)->adres(), i == 2 ? 7 : i == 5 ? 3 : i);
    }
    QString offered;
    answerFileDialog([&offered](QFileDialog *dialog) {
        offered = dialog->directory().canonicalPath();
        dialog->reject();
    });
    second.press(QStringLiteral("Open Settings"));
    QCOMPARE(offered, folder);
}

QTEST_MAIN(TstWindowShell)
#include "tst_windowshell.moc"
