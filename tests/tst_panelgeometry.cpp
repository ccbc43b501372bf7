// The window holds still whatever the modem holds: a mark on a control that
// cannot show a value moves and resizes nothing, and no readout or mark is
// ever cut, in English and in Russian.

#include "app/startup.h"
#include "control/mainwindow.h"
#include "link/requestcatalogue.h"
#include "model/configmodel.h"
#include "support/appundertest.h"
#include "support/testsettings.h"
#include "support/unusualimage.h"
#include "support/workdir.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMap>
#include <QScrollArea>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

using Shape = std::function<void(ConfigModel &)>;

// Configurations a modem may hold, from the ordinary to values no control can show.
const struct {
    const char *name;
    Shape shape;
} Configurations[] = {
    {"start-up", [](ConfigModel &) {}},
    {"parity 5, 32 sync bits, 868.880 MHz, unknown power, index 2.03",
     [](ConfigModel &m) { QVERIFY(m.setImage(unusualImage())); }},
    {"868.000 MHz off the plan",
     [](ConfigModel &m) {
         m.setFrequencyMHz(868);
         m.setFractFreq(0);
     }},
    {"speed in no table, rate word 0",
     [](ConfigModel &m) { QVERIFY(m.setImage(strangeImage())); }},
    {"slowest: 1200 bit/s, 255-byte frames, rate word 1, every field at its top",
     [](ConfigModel &m) {
         m.setSpeed(1200);
         m.setFrameSize(255);
         m.setRateWord(1);
         m.setPreambleBytes(63);
         m.setSyncBits(63);
         m.setDeviationSteps(0x1FFF);
         m.setDelayTxRx(0xFFFF);
         m.setSerialTimeout(0xFFFF);
         m.setTestAddress(255);
         m.setResetDelay(255);
         m.setParity(255);
         m.setStopBit(255);
         m.setRxBw(0xFF);
         m.setTxPower(0xFFFF);
         m.setFrequencyMHz(0xFFFF);
         m.setFractFreq(0xFFFF);
     }},
    {"fastest: 115200 bit/s, 1-byte frames, widest rate word, index below 0.5",
     [](ConfigModel &m) {
         m.setSpeed(115200);
         m.setFrameSize(1);
         m.setRateWord(0x1FFFFF);
         m.setDeviationSteps(1);
         m.setSyncBits(8);
     }},
};

// The window shows a configuration as a READ brings it in.
void read(MainWindow *window, const Shape &shape)
{
    ConfigModel m;
    QVERIFY(m.setImage(ConfigModel::startupImage()));
    shape(m);
    window->slSetSettings(TypeParser::ReadSettings, {m.settingsBlock()});
    window->slSetSettings(TypeParser::ReadRadioSetup, {m.radioSetupBlock()});
    window->slSetSettings(TypeParser::ReadFs, {m.fsBlock()});
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

void pressDefault(MainWindow *window)
{
    QVERIFY(QMetaObject::invokeMethod(window, "slValueChange", Q_ARG(QString, QStringLiteral("DEFAULT")),
                                      Q_ARG(int, 0)));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

QWidget *panels(MainWindow *window)
{
    return window->findChild<QScrollArea *>()->widget();
}

// What a widget is called here: its name, a group's title, or its class and
// place among its kind (labels and unnamed parts are built once, in order).
QString keyOf(const QWidget *widget, int place)
{
    const QString name = widget->objectName();
    if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")))
        return QStringLiteral("%1 \"%2\" #%3").arg(QLatin1String(widget->metaObject()->className()), name).arg(place);
    return QStringLiteral("%1 #%2").arg(QLatin1String(widget->metaObject()->className())).arg(place);
}

// Where everything is: the panels' size hints and every widget's rectangle
// in the window, but the channel buttons, whose number is the channel plan's.
QMap<QString, QRect> geometry(MainWindow *window)
{
    QMap<QString, QRect> places;
    QWidget *content = panels(window);
    places.insert(QStringLiteral("panels' size hint"), QRect(QPoint(), content->sizeHint()));
    places.insert(QStringLiteral("panels' smallest size"), QRect(QPoint(), content->minimumSizeHint()));
    QMap<QString, int> seen;
    for (QWidget *widget : content->findChildren<QWidget *>()) {
        if (widget->inherits("W_Pb") || (widget->parentWidget() && widget->parentWidget()->inherits("W_Pb")))
            continue;
        const QString kind = QLatin1String(widget->metaObject()->className()) + widget->objectName();
        places.insert(keyOf(widget, seen[kind]++), QRect(widget->mapTo(window, QPoint()), widget->size()));
    }
    return places;
}

QStringList moved(const QMap<QString, QRect> &before, const QMap<QString, QRect> &after)
{
    QStringList changes;
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        const QRect now = after.value(it.key());
        if (now != it.value())
            changes << QStringLiteral("%1: (%2,%3 %4x%5) -> (%6,%7 %8x%9)")
                           .arg(it.key())
                           .arg(it.value().x()).arg(it.value().y()).arg(it.value().width()).arg(it.value().height())
                           .arg(now.x()).arg(now.y()).arg(now.width()).arg(now.height());
    }
    return changes;
}

// The room a line edit gives its text as it paints it: its frame's contents,
// less the text margins, two pixels a side and one for the cursor.
bool lineEditFits(const QLineEdit *edit, const QString &text)
{
    QStyleOptionFrame frame;
    frame.initFrom(edit);
    frame.rect = edit->contentsRect();
    frame.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, edit) : 0;
    frame.midLineWidth = 0;
    frame.state |= QStyle::State_Sunken;
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &frame, edit)
                               .marginsRemoved(edit->textMargins());
    return edit->fontMetrics().horizontalAdvance(text) + 1 <= contents.width() - 2 * 2;
}

// A list draws its current text, or its placeholder, a pixel inside its text field.
bool comboFits(const QComboBox *combo)
{
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.frame = combo->hasFrame();
    option.rect = combo->rect();
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    const QString text = combo->currentIndex() < 0 ? combo->placeholderText() : combo->currentText();
    return combo->fontMetrics().horizontalAdvance(text) <= field.width() - 2;
}

// Every text on show that does not fit where it is shown.
QStringList cutTexts(QWidget *root)
{
    QStringList cut;
    for (QWidget *widget : root->findChildren<QWidget *>()) {
        if (!widget->isVisible())
            continue;
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            const QString text = label->text();
            if (text.isEmpty() || label->wordWrap() || text.contains(QLatin1Char('\n')))
                continue;
            if (label->fontMetrics().horizontalAdvance(text) > label->contentsRect().width())
                cut << QStringLiteral("label \"%1\" in %2 px").arg(text).arg(label->contentsRect().width());
        } else if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
            if (!lineEditFits(edit, edit->text()))
                cut << QStringLiteral("field %1 \"%2\" in %3 px")
                           .arg(edit->parentWidget()->objectName() + QLatin1Char('/') + edit->objectName(), edit->text())
                           .arg(edit->width());
        } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
            if (!comboFits(combo))
                cut << QStringLiteral("list %1 \"%2\"").arg(combo->objectName(), combo->currentText());
        }
    }
    return cut;
}

} // namespace

class TstPanelGeometry : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void marksMoveNothing_data();
    void marksMoveNothing();
    void readoutsShowTheirWholeText_data();
    void readoutsShowTheirWholeText();

private:
    QTemporaryDir settingsDir;
};

void TstPanelGeometry::initTestCase()
{
    useTestSettings(QStringLiteral("TstPanelGeometry"), settingsDir.path());
    QLoggingCategory::setFilterRules(QStringLiteral("diz.*.debug=false\ndiz.*.info=false"));
}

void TstPanelGeometry::cleanupTestCase()
{
    installTranslation(QStringLiteral("en"));
}

void TstPanelGeometry::marksMoveNothing_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << "en";
    QTest::newRow("Russian") << "ru_RU";
}

// After every READ, and after DEFAULT, each panel has the size and every
// control the place it had at start-up.
void TstPanelGeometry::marksMoveNothing()
{
    QFETCH(QString, language);
    QVERIFY(installTranslation(language));
    TempWorkDir workDir;
    AppUnderTest app{QString()};
    MainWindow *window = app.window();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCoreApplication::processEvents();
    const QMap<QString, QRect> startUp = geometry(window);

    for (const auto &configuration : Configurations) {
        read(window, configuration.shape);
        const QStringList changes = moved(startUp, geometry(window));
        QVERIFY2(changes.isEmpty(), qPrintable(QStringLiteral("after a READ of %1: %2")
                                                  .arg(QLatin1String(configuration.name), changes.join(QStringLiteral("; ")))));
        pressDefault(window);
        const QStringList afterDefault = moved(startUp, geometry(window));
        QVERIFY2(afterDefault.isEmpty(), qPrintable(QStringLiteral("DEFAULT after %1: %2")
                                                        .arg(QLatin1String(configuration.name),
                                                             afterDefault.join(QStringLiteral("; ")))));
    }
}

void TstPanelGeometry::readoutsShowTheirWholeText_data()
{
    marksMoveNothing_data();
}

// Every figure, mark and caption on show is whole after a READ of each
// configuration, the extremes included: the frame time of the slowest
// frames, the widest rate, band and deviation, and the marks of every
// control that cannot show what the modem holds.
void TstPanelGeometry::readoutsShowTheirWholeText()
{
    QFETCH(QString, language);
    QVERIFY(installTranslation(language));
    TempWorkDir workDir;
    AppUnderTest app{QString()};
    MainWindow *window = app.window();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));

    for (const auto &configuration : Configurations) {
        read(window, configuration.shape);
        const QStringList cut = cutTexts(panels(window));
        QVERIFY2(cut.isEmpty(), qPrintable(QStringLiteral("after a READ of %1: %2")
                                              .arg(QLatin1String(configuration.name), cut.join(QStringLiteral("; ")))));
    }
    // The slowest frames' time is the longest there is; it was on show.
    read(window, Configurations[4].shape);
    const auto *frameTime = window->findChild<QWidget *>(QStringLiteral("Radio Delay"))->parentWidget()->findChild<QLineEdit *>();
    QVERIFY2(frameTime->text().contains(QLatin1String("e+06")), qPrintable(frameTime->text()));
}

QTEST_MAIN(TstPanelGeometry)
#include "tst_panelgeometry.moc"
