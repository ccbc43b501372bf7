#include "widgets/w_chanel.h"
#include "widgets/w_pb.h"

#include <QApplication>
#include <QLabel>
#include <QLoggingCategory>
#include <QPointer>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>
#include <utility>

namespace {

// Channel texts as the channel plan writes them: "868.725 MHz".
QStringList channels(int count, int firstKHz = 868725, int stepKHz = 50)
{
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts << QString::number((firstKHz + i * stepKHz) / 1000.0, 'f', 3) + QStringLiteral(" MHz");
    return texts;
}

// Records every channel button that is shown as a window of its own, even
// one that is deleted again before the test could look at the screen.
class WindowWatch : public QObject
{
public:
    WindowWatch() { qApp->installEventFilter(this); }
    ~WindowWatch() override { qApp->removeEventFilter(this); }

    QStringList shownAsWindows;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            auto *button = qobject_cast<W_Pb *>(watched);
            if (button && button->isWindow())
                shownAsWindows << button->fullText();
        }
        return false;
    }
};

QStringList visibleTopLevelButtons()
{
    QStringList texts;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *button = qobject_cast<W_Pb *>(widget))
            if (button->isVisible())
                texts << button->fullText();
    return texts;
}

} // namespace

// The channel row inside a shown window, rebuilt the way the main window
// does when the channel plan changes.
class TstChanel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void rebuildNeverShowsButtonsAsWindows_data();
    void rebuildNeverShowsButtonsAsWindows();

private:
    std::unique_ptr<QWidget> window;
    W_Chanel *panel = nullptr;
};

void TstChanel::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("diz.panels.debug=false"));
}

void TstChanel::init()
{
    window = std::make_unique<QWidget>();
    panel = new W_Chanel;
    (new QVBoxLayout(window.get()))->addWidget(panel);
    const QStringList settled = channels(4);
    panel->setChannels(&settled);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QVERIFY(panel->channelButtons().first()->isVisible());
}

void TstChanel::cleanup()
{
    window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TstChanel::rebuildNeverShowsButtonsAsWindows_data()
{
    // Row lengths set in one pass, before the event loop runs again: every
    // rebuild after the first drops buttons whose show is still pending.
    QTest::addColumn<QList<int>>("lengths");
    // -1: the rebuilds come straight from the owner; else they run inside the
    // report of this clicked channel button, which is among those dropped.
    QTest::addColumn<int>("clicked");

    QTest::newRow("once") << QList<int>{6} << -1;
    QTest::newRow("twice, longer then shorter") << QList<int>{6, 3} << -1;
    QTest::newRow("twice, to two-line captions") << QList<int>{2, 10} << -1;
    QTest::newRow("three times") << QList<int>{5, 7, 9} << -1;
    QTest::newRow("twice from a channel's report") << QList<int>{6, 3} << 2;
}

void TstChanel::rebuildNeverShowsButtonsAsWindows()
{
    QFETCH(QList<int>, lengths);
    QFETCH(int, clicked);

    QList<QPointer<W_Pb>> dropped;
    const auto rebuild = [&] {
        for (int length : lengths) {
            for (W_Pb *button : panel->channelButtons())
                dropped << button;
            const QStringList list = channels(length);
            panel->setChannels(&list);
        }
    };

    WindowWatch watch;
    if (clicked < 0) {
        rebuild();
    } else {
        bool rebuilt = false;
        connect(panel, &W_Chanel::sgTextChangeCustom, panel, [&] {
            if (!std::exchange(rebuilt, true))
                rebuild();
        });
        QTest::mouseClick(panel->channelButtons().at(clicked), Qt::LeftButton);
        QVERIFY(rebuilt);
    }
    QCoreApplication::processEvents();
    QCOMPARE(visibleTopLevelButtons(), QStringList());
    QCOMPARE(watch.shownAsWindows, QStringList());

    // The new row is the one on screen, in the window.
    const QStringList expected = channels(lengths.last());
    QStringList shown;
    for (W_Pb *button : window->findChildren<W_Pb *>()) {
        QVERIFY(button->isVisible());
        shown << button->fullText();
    }
    QCOMPARE(shown, expected);
    int on = 0;
    for (W_Pb *button : panel->channelButtons())
        on += button->isChecked() ? 1 : 0;
    QCOMPARE(on, 1);
    auto *label = panel->findChild<QLabel *>();
    QVERIFY(label && label->isVisible());
    // Straight rebuilds keep the first channel. (A rebuild inside a click's
    // report runs before the panel takes the clicked channel as its own, so
    // the label then names the clicked channel, not the one re-selected.)
    if (clicked < 0) {
        QVERIFY(panel->channelButtons().first()->isChecked());
        QCOMPARE(label->text(), "Channel: " + expected.first());
    }

    // The dropped buttons are gone once deferred deletions run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const QPointer<W_Pb> &button : std::as_const(dropped))
        QVERIFY(button.isNull());
    QCOMPARE(watch.shownAsWindows, QStringList());
}

QTEST_MAIN(TstChanel)
#include "tst_chanel.moc"
