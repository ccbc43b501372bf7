// The window within the screen it starts on: at a first start, with the
// Freeze Protection panel shown and hidden, and from a remembered placement
// that no longer fits, in English and in Russian (the longer texts). CTest
// runs it under Xvfb on screens from 1024 x 768 to 1920 x 1080, at scale 1
// and 2 (QT_SCALE_FACTOR), and on the offscreen platform's screen.

#include "app/startup.h"
#include "control/mainwindow.h"
#include "widgets/w_freezprotection.h"
#include "widgets/w_key.h"
#include "widgets/w_test.h"
#include "support/appundertest.h"
#include "support/testsettings.h"
#include "support/workdir.h"

#include <QLoggingCategory>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Narrower screens may scroll the parameters sideways; this wide and wider, never.
constexpr int NoSidewaysFrom = 1024;

QRect availableTo(const QWidget *window)
{
    return window->screen()->availableGeometry();
}

QString placement(const QWidget *window)
{
    const QRect f = window->frameGeometry();
    const QRect a = availableTo(window);
    return QStringLiteral("frame %1,%2 %3x%4 on %5,%6 %7x%8")
        .arg(f.x()).arg(f.y()).arg(f.width()).arg(f.height())
        .arg(a.x()).arg(a.y()).arg(a.width()).arg(a.height());
}

QScrollArea *parameterArea(const MainWindow *window)
{
    return qobject_cast<QScrollArea *>(window->findChild<W_Test *>()->parentWidget()->parentWidget()->parentWidget());
}

} // namespace

class TstScreenFit : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void firstStartWithinTheScreen_data();
    void firstStartWithinTheScreen();
    void restoredPlacementWithinTheScreen_data();
    void restoredPlacementWithinTheScreen();

private:
    QTemporaryDir settingsDir;
};

void TstScreenFit::initTestCase()
{
    useTestSettings(QStringLiteral("TstScreenFit"), settingsDir.path());
    QLoggingCategory::setFilterRules(QStringLiteral("diz.*.debug=false"));
    const QScreen *screen = QGuiApplication::primaryScreen();
    qInfo("screen %d x %d, available %d x %d logical pixels at scale %.2f", screen->size().width(),
          screen->size().height(), screen->availableSize().width(), screen->availableSize().height(),
          screen->devicePixelRatio());
}

void TstScreenFit::init()
{
    QSettings().clear();
}

void TstScreenFit::cleanup()
{
    installTranslation(QStringLiteral("en"));
}

void TstScreenFit::firstStartWithinTheScreen_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("freezeProtection");
    for (const char *language : {"en", "ru"}) {
        QTest::addRow("%s", language) << QString::fromLatin1(language) << false;
        QTest::addRow("%s, Freeze Protection", language) << QString::fromLatin1(language) << true;
    }
}

void TstScreenFit::firstStartWithinTheScreen()
{
    QFETCH(QString, language);
    QFETCH(bool, freezeProtection);
    QVERIFY(installTranslation(language));
    TempWorkDir workDir;
    AppUnderTest app{QString()};
    MainWindow *window = app.window();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTest::qWait(20);
    const QRect available = availableTo(window);
    const QRect first = window->frameGeometry();
    QVERIFY2(available.contains(first), qPrintable(placement(window)));
    QScrollArea *area = parameterArea(window);
    if (available.width() >= NoSidewaysFrom)
        QVERIFY2(!area->horizontalScrollBar()->isVisible(), qPrintable(placement(window)));

    if (!freezeProtection)
        return;
    // The command bar waits for a connection; the toggle itself does not.
    window->findChild<W_Key *>()->setEnabled(true);
    app.press(QStringLiteral("Freeze Protection"));
    QTest::qWait(20);
    QVERIFY2(available.contains(window->frameGeometry()), qPrintable(placement(window)));
    // In view: whole where the parameters are as tall as the panel.
    auto *freeze = window->findChild<W_FreezProtection *>();
    const QRect seen = freeze->visibleRegion().boundingRect();
    QVERIFY(!seen.isEmpty());
    if (area->viewport()->height() >= freeze->height())
        QCOMPARE(seen.height(), freeze->height());
    if (available.width() >= NoSidewaysFrom)
        QVERIFY2(!area->horizontalScrollBar()->isVisible(), qPrintable(placement(window)));

    app.press(QStringLiteral("Freeze Protection"));
    QTest::qWait(20);
    QVERIFY(!freeze->isVisible());
    QCOMPARE(window->frameGeometry().height(), first.height());
    QVERIFY2(available.contains(window->frameGeometry()), qPrintable(placement(window)));
}

void TstScreenFit::restoredPlacementWithinTheScreen_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << "en";
    QTest::newRow("ru") << "ru";
}

// A window closed larger than the screen, or partly off it (another screen,
// another scale), starts inside the screen next time.
void TstScreenFit::restoredPlacementWithinTheScreen()
{
    QFETCH(QString, language);
    QVERIFY(installTranslation(language));
    TempWorkDir workDir;
    {
        AppUnderTest first{QString()};
        const QRect available = availableTo(first.window());
        first.window()->setMinimumSize(0, 0);
        first.window()->resize(available.size() + QSize(300, 200));
        first.window()->move(available.topLeft() + QPoint(200, 100));
        QTest::qWait(20);
        QVERIFY(first.window()->close());
    }
    AppUnderTest second{QString()};
    QVERIFY(QTest::qWaitForWindowExposed(second.window()));
    QTest::qWait(20);
    QVERIFY2(availableTo(second.window()).contains(second.window()->frameGeometry()),
             qPrintable(placement(second.window())));
}

QTEST_MAIN(TstScreenFit)
#include "tst_screenfit.moc"
