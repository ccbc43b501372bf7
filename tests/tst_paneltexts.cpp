// What the panels say: every control explains itself in a tooltip that a
// device mark keeps, every caption fits and stands apart from the next one,
// and every text goes through translation without changing what the
// controls are reported and set under.

#include "app/startup.h"
#include "model/valuetexts.h"
#include "support/channels.h"
#include "support/clicks.h"
#include "support/lookup.h"
#include "widgets/devicemark.h"
#include "widgets/w_comport.h"
#include "widgets/w_freezprotection.h"
#include "widgets/w_ident.h"
#include "widgets/w_key.h"
#include "widgets/w_pb.h"
#include "widgets/w_progress.h"
#include "widgets/w_radio.h"
#include "widgets/w_rs485.h"
#include "widgets/w_test.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStyleFactory>
#include <QStyleOptionGroupBox>
#include <QTranslator>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Builds a fresh W_Radio with a plan of channelCount channels from the channels() helper; the
// panel has no parent, so the returned pointer owns it and the panel goes when the test row ends.
std::unique_ptr<QWidget> radio(int channelCount)
{
    auto panel = std::make_unique<W_Radio>();
    // The five- and ten-channel rows differ only here, so the same captions are measured against a
    // plan with more buttons.
    const QStringList list = channels(868725, 50, channelCount);
    panel->setChannels(&list);
    return panel;
}

// The radio panel as the window leaves it for a modem holding values no
// control can show: the marked captions are the longest they get.
std::unique_ptr<QWidget> markedRadio()
{
    auto panel = radio(5);
    // Each mark passes the parameter name, the value the control cannot take and the text the mark
    // shows; the texts are long, so captionsFitAndStandApart checks the marks at their widest.
    DeviceMark::showInt(panel.get(), QStringLiteral("Quality"), 32, QStringLiteral("32 sync bits"));
    DeviceMark::showInt(panel.get(), QStringLiteral("Power"), -1, QStringLiteral("0x1234"));
    DeviceMark::showInt(panel.get(), QStringLiteral("Radio Delay"), 200, QStringLiteral("200 bytes"));
    DeviceMark::showInt(panel.get(), QStringLiteral("Chanel"), -1, QStringLiteral("868.880 MHz (not in the plan)"));
    return panel;
}

// The check with its widest share shown.
std::unique_ptr<QWidget> checkWithResults()
{
    auto panel = std::make_unique<W_Test>();
    // Only this row is enabled, so every poll below goes to its address and the share it shows is
    // that row's alone.
    W_Adres *row = panel->row(3);
    row->findChild<QCheckBox *>()->setChecked(true);
    // The request is the bytes "!01" followed by the row's address as one byte, the form addRect
    // and okRect match on.
    const QByteArray request = QByteArray("!01") + char(row->adres());
    // Each pass adds a poll and answers it, so after CellCount passes every cell of the strip
    // holds an answered poll.
    for (int i = 0; i < W_Adres::CellCount; ++i) {
        panel->addRect(request);
        panel->okRect(request);
    }
    return panel;
}

// Each name is both a test row's data tag and the key buildPanel looks up, so names must be
// unique; build makes a new, parentless panel on each call.
const struct {
    const char *name;
    std::function<std::unique_ptr<QWidget>()> build;
} Panels[] = {
    {"radio, five channels", [] { return radio(5); }},
    {"radio, ten channels", [] { return radio(10); }},
    {"radio, marked", markedRadio},
    {"RS-485", [] { return std::make_unique<W_Rs485>(); }},
    {"freeze protection", [] { return std::make_unique<W_FreezProtection>(); }},
    {"identification code", [] { return std::make_unique<W_Ident>(nullptr); }},
    {"port row", [] { return std::make_unique<W_ComPort>(nullptr, [] { return PortList::named({QStringLiteral("ttyS0")}); }); }},
    {"command bar", [] { return std::make_unique<W_Key>(); }},
    {"stability check", checkWithResults},
};

// A linear search by exact name; an unknown name gives nullptr, and the tests use the result at
// once, so every name they pass must be one in Panels.
std::unique_ptr<QWidget> buildPanel(const QString &name)
{
    for (const auto &panel : Panels)
        if (name == QLatin1String(panel.name))
            return panel.build();
    return nullptr;
}

void addPanelRows()
{
    // One row per entry of Panels, in table order, under the column "panel".
    QTest::addColumn<QString>("panel");
    for (const auto &panel : Panels)
        QTest::newRow(panel.name) << QString::fromLatin1(panel.name);
}

QString describe(const QWidget *widget)
{
    // The text is a button's caption, a label's text or a group's title, whichever cast succeeds
    // first; any other widget gets an empty text.
    QString text;
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        text = button->text();
    else if (const auto *label = qobject_cast<const QLabel *>(widget))
        text = label->text();
    else if (const auto *group = qobject_cast<const QGroupBox *>(widget))
        text = group->title();
    // Besides failure messages, shownTexts uses this string as the place of each text.
    return QStringLiteral("%1 \"%2\" \"%3\"").arg(widget->metaObject()->className(), widget->objectName(), text);
}

// The line edit inside a spin box, the list inside a combo box: parts of a control, not controls.
bool partOfAControl(const QWidget *widget, const QWidget *panel)
{
    // Walks the ancestors up to, but not including, the panel; a spin box or combo box anywhere on
    // that path makes the widget a part of it.
    for (const QWidget *up = widget->parentWidget(); up && up != panel; up = up->parentWidget())
        if (qobject_cast<const QAbstractSpinBox *>(up) || qobject_cast<const QComboBox *>(up))
            return true;
    return false;
}

bool isControl(const QWidget *widget)
{
    const auto *group = qobject_cast<const QGroupBox *>(widget);
    // A group box counts as one control only when it has a direct W_Rb child, as the Quality group
    // does; other group boxes are frames, not controls.
    return qobject_cast<const QAbstractSpinBox *>(widget) || qobject_cast<const QComboBox *>(widget)
           || qobject_cast<const QAbstractButton *>(widget) || qobject_cast<const QAbstractSlider *>(widget)
           || qobject_cast<const QLineEdit *>(widget) || (group && group->findChild<W_Rb *>(QString(), Qt::FindDirectChildrenOnly));
}

// Every control the user sees in the panel.
QList<QWidget *> shownControls(QWidget *panel)
{
    QList<QWidget *> controls;
    // isVisibleTo is relative to the panel, so controls are found before the panel is ever shown,
    // and controls the panel hides are left out.
    for (QWidget *widget : panel->findChildren<QWidget *>())
        if (widget->isVisibleTo(panel) && isControl(widget) && !partOfAControl(widget, panel))
            controls << widget;
    return controls;
}

// A control by its parameter name, or a caption by its text.
QWidget *locate(QWidget *panel, const QString &nameOrCaption)
{
    // Object names come first, and of several widgets with the name only the first visible one is
    // taken; failing that, a label, then a button, whose text matches.
    for (QWidget *widget : panel->findChildren<QWidget *>(nameOrCaption))
        if (widget->isVisibleTo(panel))
            return widget;
    if (QLabel *label = withText<QLabel>(panel, nameOrCaption))
        return label;
    // Returns nullptr when nothing matches, which toolTipsSayWhatFollows reports with the name it
    // looked for.
    return withText<QAbstractButton>(panel, nameOrCaption);
}

// ---------------------------------------------------------------- captions

// The width a caption needs inside its widget, with the style's margins; 0 for no caption.
int neededWidth(const QLabel *label)
{
    // An empty caption needs no room, so it never counts as cut, whatever the label's width.
    if (label->text().isEmpty())
        return 0;
    // Follows QLabel's rule for the effective indent: a set indent is used as is; when none is
    // set, a framed label indents by half the width of 'x' and an unframed one not at all.
    const int indent = label->indent() >= 0 ? label->indent()
                       : label->frameWidth() > 0 ? label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2
                                                 : 0;
    // The frame and contents margins are whatever the widget loses between width() and
    // contentsRect(); for a 100 px label with a 1 px frame that is 2, margin 3 adds 6, and a 7 px
    // 'x' adds an indent of 3, giving 11.
    const int margins = label->width() - label->contentsRect().width() + 2 * label->margin() + indent;
    // size() with no flags measures the widest line of a multi-line text.
    return label->fontMetrics().size(0, label->text()).width() + margins;
}

int neededWidth(const QAbstractButton *button)
{
    if (button->text().isEmpty())
        return 0;
    // The option has no text on purpose; the measured text size is passed as the contents instead.
    QStyleOptionButton option;
    option.initFrom(button);
    // TextShowMnemonic keeps an '&' that marks a shortcut from being counted as a character.
    const QSize text = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
    // A tool button or any other button falls through to the push-button metrics.
    QStyle::ContentsType type = QStyle::CT_PushButton;
    // Check boxes and radio buttons get the room of their indicator and its spacing from their own
    // contents types.
    if (qobject_cast<const QCheckBox *>(button)) {
        type = QStyle::CT_CheckBox;
    } else if (qobject_cast<const QRadioButton *>(button)) {
        type = QStyle::CT_RadioButton;
    } else if (const auto *push = qobject_cast<const QPushButton *>(button)) {
        // An auto-default push button is drawn with an extra frame, so the option has to say so
        // for the size to match.
        if (push->autoDefault())
            option.features |= QStyleOptionButton::AutoDefaultButton;
    }
    // Without the caption in the option the style adds only its margins, not
    // a minimum button width that has nothing to do with the text.
    return button->style()->sizeFromContents(type, &option, text, button).width();
}

// Where a group box draws its title, within the box.
QRect titleRect(const QGroupBox *group)
{
    // The option mirrors the box as it paints; the rectangle comes back in the group's own
    // coordinates, which is why cutCaptions compares it with rect() rather than geometry().
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    option.textAlignment = group->alignment();
    option.lineWidth = 1;
    return group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
}

QStringList cutCaptions(QWidget *panel)
{
    // Visibility is relative to the panel, so a control the panel hides is not held to its width.
    QStringList cut;
    for (QWidget *widget : panel->findChildren<QWidget *>()) {
        if (!widget->isVisibleTo(panel))
            continue;
        // A widget that is neither label nor button, a group box included, needs 0 and so never
        // fails the width test; only its title is checked below.
        int needed = 0;
        if (const auto *label = qobject_cast<const QLabel *>(widget))
            needed = neededWidth(label);
        else if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
            needed = neededWidth(button);
        if (needed > widget->width())
            cut << QStringLiteral("%1: %2 px for %3").arg(describe(widget)).arg(widget->width()).arg(needed);
        // A group title counts as cut when any part of the rectangle the style gives it lies
        // outside the box.
        const auto *group = qobject_cast<const QGroupBox *>(widget);
        if (group && !group->title().isEmpty() && !group->rect().contains(titleRect(group)))
            cut << QStringLiteral("%1: title at %2 px of %3").arg(describe(widget)).arg(titleRect(group).right()).arg(group->width());
    }
    return cut;
}

// Where a label's ink runs, in panel coordinates: its text without the
// leading and trailing spaces, placed as the label aligns it.
QRect inkRect(const QLabel *label, const QWidget *panel)
{
    // Only the first line counts; a multi-line label is placed by its first line.
    const QString line = label->text().section(QLatin1Char('\n'), 0, 0);
    const QString ink = line.trimmed();
    const QFontMetrics metrics = label->fontMetrics();
    // The box is the contents less the margin on both sides; the indent is not subtracted here.
    const QRect box = label->contentsRect().adjusted(label->margin(), 0, -label->margin(), 0);
    const int full = metrics.horizontalAdvance(line);
    // Left alignment starts the line at the box; right alignment ends it at the box's last pixel,
    // so a 100 px box from 0 with a 50 px line starts it at 50; centring splits the spare room,
    // rounding down.
    int x = box.left();
    if (label->alignment() & Qt::AlignRight)
        x = box.right() + 1 - full;
    else if (label->alignment() & Qt::AlignHCenter)
        x = box.left() + (box.width() - full) / 2;
    // Skips the width of the leading spaces, so for " Power " after the 50 the ink starts one
    // space further right.
    x += metrics.horizontalAdvance(line.left(line.indexOf(ink)));
    const QRect rect(x, box.top(), metrics.horizontalAdvance(ink), box.height());
    return QRect(label->mapTo(panel, rect.topLeft()), rect.size());
}

// Pairs of captions on one line with less than a space between their words.
QStringList runTogether(QWidget *panel)
{
    // Labels whose text is blank are dropped, so every label left has ink and indexOf in inkRect
    // finds it.
    QList<const QLabel *> labels;
    for (const QLabel *label : panel->findChildren<QLabel *>())
        if (label->isVisibleTo(panel) && !label->text().trimmed().isEmpty())
            labels << label;
    QStringList touching;
    // Every ordered pair is tried; the test on b.left() keeps each pair in its left-to-right
    // order, so most pairs are checked once.
    for (const QLabel *left : labels) {
        for (const QLabel *right : labels) {
            const QRect a = inkRect(left, panel);
            const QRect b = inkRect(right, panel);
            // Two captions share a line when their ink overlaps vertically by more than half the
            // shorter one's height: tops 10 and 14, bottoms 25 and 29 and heights 16 give 25 - 14
            // = 11, more than 8.
            const bool oneLine = qMin(a.bottom(), b.bottom()) - qMax(a.top(), b.top()) > qMin(a.height(), b.height()) / 2;
            if (left == right || !oneLine || b.left() < a.left())
                continue;
            // The number of free pixels between the two inks; captions that overlap give a
            // negative gap and are reported too, and two starting at the same x are reported in
            // both orders.
            const int gap = b.left() - a.right() - 1;
            // The space is measured in the left caption's font, the one a reader would expect
            // between the words.
            if (gap < left->fontMetrics().horizontalAdvance(QLatin1Char(' ')))
                touching << QStringLiteral("\"%1\" | \"%2\": %3 px").arg(left->text(), right->text()).arg(gap);
        }
    }
    return touching;
}

// ---------------------------------------------------------------- translation

// Wraps every text in brackets, so that a text that skipped translation shows.
class BracketTranslator : public QTranslator
{
public:
    // Context and plural count are ignored, so every text, from any class, comes back as its
    // source text in brackets.
    QString translate(const char *, const char *sourceText, const char *, int) const override
    {
        return QLatin1Char('[') + QString::fromUtf8(sourceText) + QLatin1Char(']');
    }
    // Claims to hold translations, so that the installed translator is treated as one with texts
    // to give.
    bool isEmpty() const override { return false; }
};

// Every text the user can read in the panel, with where it is.
QList<QPair<QString, QString>> shownTexts(QWidget *panel)
{
    // Pairs of where a text is, as describe gives it, and the text itself.
    QList<QPair<QString, QString>> texts;
    for (QWidget *widget : panel->findChildren<QWidget *>()) {
        // Parts of spin boxes and combo boxes are skipped; a combo box's items are collected from
        // the combo box itself.
        if (!widget->isVisibleTo(panel) || partOfAControl(widget, panel))
            continue;
        const QString where = describe(widget);
        // Every widget's tooltip is collected, empty ones included; hasLetter drops those
        // afterwards.
        texts << qMakePair(where + QStringLiteral(" tooltip"), widget->toolTip());
        if (const auto *label = qobject_cast<const QLabel *>(widget))
            texts << qMakePair(where, label->text());
        if (const auto *button = qobject_cast<const QAbstractButton *>(widget); button && !qobject_cast<const W_Pb *>(button))
            texts << qMakePair(where, button->text()); // a channel button's caption is the channel itself
        if (const auto *group = qobject_cast<const QGroupBox *>(widget))
            texts << qMakePair(where, group->title());
        if (const auto *bar = qobject_cast<const QProgressBar *>(widget))
            texts << qMakePair(where, bar->text());
        // All items are collected, not only the current one, since any of them can be chosen and
        // shown.
        if (const auto *combo = qobject_cast<const QComboBox *>(widget))
            for (int i = 0; i < combo->count(); ++i)
                texts << qMakePair(where + QStringLiteral(" item"), combo->itemText(i));
    }
    return texts;
}

// A text of digits, signs and spaces alone, such as an empty tooltip or a bare number, needs no
// translation and passes.
bool hasLetter(const QString &text)
{
    for (QChar c : text)
        if (c.isLetter())
            return true;
    return false;
}

} // namespace

// Each slot with a _data companion runs once per row of it; initTestCase runs first, before every
// other slot.
class TstPanelTexts : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void everyControlExplained_data();
    void everyControlExplained();
    void toolTipsSayWhatFollows_data();
    void toolTipsSayWhatFollows();
    void toolTipsSurviveMarks();

    void captionsFitAndStandApart_data();
    void captionsFitAndStandApart();

    void textsGoThroughTranslation_data();
    void textsGoThroughTranslation();
    void namesSurviveTranslation();

    void listsComeFromTheValueTables_data();
    void listsComeFromTheValueTables();
};

void TstPanelTexts::initTestCase()
{
    // The style the configurator runs with; the walk's trace stays out of the output.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QLoggingCategory::setFilterRules(QStringLiteral("diz.*.debug=false"));
}

void TstPanelTexts::everyControlExplained_data()
{
    // Same rows as the other panel tests, one per entry of Panels.
    addPanelRows();
}

void TstPanelTexts::everyControlExplained()
{
    QFETCH(QString, panel);
    // Built without a parent and never shown; visibility is still judged relative to the panel
    // itself.
    const std::unique_ptr<QWidget> shown = buildPanel(panel);

    const QList<QWidget *> controls = shownControls(shown.get());
    // Only the identification-code panel may show no control at all; any other panel with none
    // fails, since an empty list would pass the check below.
    QVERIFY(!controls.isEmpty() || panel == "identification code");
    QStringList silent;
    for (const QWidget *control : controls)
        if (control->toolTip().trimmed().isEmpty())
            silent << describe(control);
    QVERIFY2(silent.isEmpty(), qPrintable(silent.join(QStringLiteral("; "))));
}

void TstPanelTexts::toolTipsSayWhatFollows_data()
{
    // Each row names a panel, a control by parameter name or caption, and phrases that must all
    // appear in its tooltip, with case ignored.
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("control"); // parameter name or caption
    QTest::addColumn<QStringList>("says");

    const QString radio = QStringLiteral("radio, five channels");
    QTest::newRow("frame size") << radio << "Radio Delay"
                                << QStringList{"bytes", "average radio rate", "frame time", "channel plan"};
    QTest::newRow("quality") << radio << "Quality" << QStringList{"synchronisation word", "16", "28", "average radio rate"};
    // Locates the same Quality group as the row above; the test then moves on to one of the
    // group's buttons.
    QTest::newRow("quality button") << radio << "Quality" << QStringList{"bit"};
    QTest::newRow("radio rate") << radio << "Radio Data Rate:" << QStringList{"bit/s", "deviation", "RX filter"};
    QTest::newRow("modulation index") << radio << "Modulation Index" << QStringList{"0.5", "1.0", "deviation"};
    QTest::newRow("channel") << radio << "Chanel" << QStringList{"frequency", "RX filter"};
    QTest::newRow("channel button") << radio << "868.775 MHz" << QStringList{"868.775 MHz", "frequency"};
    QTest::newRow("power") << radio << "Power" << QStringList{"-10", "14 dBm", "TX power", "Distance %"};
    QTest::newRow("distance") << radio << "distanceReadout" << QStringList{"TX power", "average radio rate"};
    QTest::newRow("RX filter") << radio << "RX Filter" << QStringList{"kHz", "channel plan"};
    QTest::newRow("serial timeout") << radio << "Serial Timeout:" << QStringList{"10000", "serial speed"};
    QTest::newRow("module firmware") << radio << "FirmWare:  " << QStringList{"radio module", "window title"};
    QTest::newRow("serial speed") << "RS-485" << "Serial Data Rate"
                                  << QStringList{"1200", "115200", "serial timeout", "RX filter", "channel plan"};
    QTest::newRow("serial speed button") << "RS-485" << "9600 bps" << QStringList{"9600 bit/s", "channel plan"};
    QTest::newRow("turnaround") << "RS-485" << "Delay Tx-Rx" << QStringList{"100 µs", "250", "25 ms"};
    QTest::newRow("reset delay") << "freeze protection" << "Radio Module Reset Delay" << QStringList{"10 s", "2500 s"};
    QTest::newRow("write") << "command bar" << "WRITE" << QStringList{"verify"};
    QTest::newRow("share") << "stability check" << "20/20 \u00B7 overall 100 %"
                               << QStringList{"On the strip: 20 of 20 polls answered", "since the test started", "Waiting"};
}

void TstPanelTexts::toolTipsSayWhatFollows()
{
    QFETCH(QString, panel);
    QFETCH(QString, control);
    QFETCH(QStringList, says);
    const std::unique_ptr<QWidget> shown = buildPanel(panel);
    // The panel is neither shown nor laid out, so only the tooltips the panel's constructor sets
    // are checked.
    QWidget *widget = locate(shown.get(), control);
    QVERIFY2(widget, qPrintable(control));
    // A group's buttons explain what the group does.
    if (QTest::currentDataTag() == QLatin1String("quality button"))
        widget = widget->findChildren<W_Rb *>().value(3);

    for (const QString &words : says)
        QVERIFY2(widget->toolTip().contains(words, Qt::CaseInsensitive),
                 qPrintable(QStringLiteral("\"%1\" not in: %2").arg(words, widget->toolTip())));
}

// The window marks what a control cannot show; the explanations come back with the value.
void TstPanelTexts::toolTipsSurviveMarks()
{
    // The tooltips are taken before any mark, so there is something to compare against once the
    // marks are gone.
    const std::unique_ptr<QWidget> panel = radio(5);
    QMap<QWidget *, QString> explained;
    // Widgets without a tooltip are not recorded, and so are not checked at the end either.
    for (QWidget *widget : panel->findChildren<QWidget *>())
        if (!widget->toolTip().isEmpty())
            explained[widget] = widget->toolTip();

    // Each parameter is marked with a value its control cannot show, and afterwards set to one it
    // can, which has to lift the mark.
    const struct {
        const char *name;
        int unshowable;
        int showable;
    } marks[] = {
        {"Quality", 32, 22},   {"Synchro Bits", 30, 22}, {"Power", -1, 15},
        {"Chanel", -1, 2},     {"Serial Timeout", 20000, 107}, {"Radio Delay", 200, 16},
    };
    // The text of each mark is the value followed by " (device)", which tellsMark looks for.
    for (const auto &mark : marks)
        DeviceMark::showInt(panel.get(), mark.name, mark.unshowable, QStringLiteral("%1 (device)").arg(mark.unshowable));

    // Under the pointer, the marked controls and the parts they are made of say what the modem holds.
    const auto tellsMark = [](const QWidget *widget, int value) {
        // A marked tooltip has to begin with the modem's value, not just mention it.
        return widget->toolTip().startsWith(QLatin1String("The modem holds"))
               && widget->toolTip().contains(QStringLiteral("%1 (device)").arg(value));
    };
    auto *quality = panel->findChild<QGroupBox *>(QStringLiteral("Quality"));
    // Every button of the Quality group carries the group's mark, not only the group box.
    for (const W_Rb *button : quality->findChildren<W_Rb *>())
        QVERIFY2(tellsMark(button, 32), qPrintable(button->toolTip()));
    for (const QSpinBox *box : panel->findChildren<QSpinBox *>(QStringLiteral("Synchro Bits")))
        QVERIFY2(tellsMark(box, 30) || box->isHidden(), qPrintable(box->toolTip()));
    for (const QWidget *part : panel->findChild<QWidget *>(QStringLiteral("Power"))->findChildren<QWidget *>())
        QVERIFY2(part->objectName() == "powerLevel" || tellsMark(part, -1), qPrintable(describe(part)));
    // All W_Pb buttons carry the Chanel mark, whatever channel each of them stands for.
    for (const W_Pb *button : panel->findChildren<W_Pb *>())
        QVERIFY2(tellsMark(button, -1), qPrintable(button->toolTip()));
    QVERIFY(tellsMark(panel->findChild<QWidget *>(QStringLiteral("Radio Delay")), 200));

    for (const auto &mark : marks)
        DeviceMark::showInt(panel.get(), mark.name, mark.showable, QString());
    QVERIFY(DeviceMark::markedNames(panel.get()).isEmpty());
    // Every recorded tooltip must come back exactly as it was before the marks.
    for (auto it = explained.cbegin(); it != explained.cend(); ++it)
        QCOMPARE(it.key()->toolTip(), it.value());
}

void TstPanelTexts::captionsFitAndStandApart_data()
{
    QTest::addColumn<QString>("panel");
    QTest::addColumn<bool>("smallest");
    // Each panel is tried twice, at its size hint and at its smallest size.
    for (const auto &panel : Panels) {
        QTest::addRow("%s, at its size hint", panel.name) << QString::fromLatin1(panel.name) << false;
        QTest::addRow("%s, at its smallest", panel.name) << QString::fromLatin1(panel.name) << true;
    }
}

void TstPanelTexts::captionsFitAndStandApart()
{
    QFETCH(QString, panel);
    QFETCH(bool, smallest);
    const std::unique_ptr<QWidget> shown = buildPanel(panel);
    // The layout keeps a window from getting smaller than the panel's minimum.
    shown->resize(smallest ? QSize(1, 1) : shown->sizeHint());
    // The layout settles the children's geometry only once the panel is shown and exposed, so the
    // checks wait for that.
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown.get()));

    const QStringList cut = cutCaptions(shown.get());
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
    const QStringList touching = runTogether(shown.get());
    QVERIFY2(touching.isEmpty(), qPrintable(touching.join(QStringLiteral("; "))));
}

void TstPanelTexts::textsGoThroughTranslation_data()
{
    addPanelRows();
}

void TstPanelTexts::textsGoThroughTranslation()
{
    QFETCH(QString, panel);
    BracketTranslator brackets;
    // The translator is installed only while the panel is built, so only texts set during
    // construction are tested; it is removed before it goes out of scope.
    QCoreApplication::installTranslator(&brackets);
    const std::unique_ptr<QWidget> shown = buildPanel(panel);
    QCoreApplication::removeTranslator(&brackets);

    QStringList untranslated;
    for (const auto &text : shownTexts(shown.get()))
        if (hasLetter(text.second) && !text.second.startsWith(QLatin1Char('[')))
            untranslated << QStringLiteral("%1: %2").arg(text.first, text.second);
    QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(QStringLiteral("; "))));
}

// Translated captions and titles change nothing of what the panels report and take by name.
void TstPanelTexts::namesSurviveTranslation()
{
    BracketTranslator brackets;
    // All three panels are built under the brackets, so every caption and title they show is
    // bracketed while their parameter names stay as written.
    QCoreApplication::installTranslator(&brackets);
    W_Rs485 rs485;
    W_Key keys;
    W_Radio radioPanel;
    QCoreApplication::removeTranslator(&brackets);
    // Controls are connected before the spies, and the spies catch only reports that come after.
    rs485.connectControls();
    keys.connectControls();
    QSignalSpy rs485Reports(&rs485, qOverload<QString, int>(&W_QWidget::sgValueChange));
    QSignalSpy keyReports(&keys, qOverload<QString, int>(&W_QWidget::sgValueChange));

    // The button is found by its bracketed caption, the one the user sees.
    QAbstractButton *speed9600 = withText<QAbstractButton>(&rs485, QStringLiteral("[%1 bps]").arg(9600));
    QVERIFY(speed9600);
    userClick(speed9600);
    QCOMPARE(rs485Reports.count(), 1);
    // The click reports the parameter by its untranslated name, with index 3 for this speed.
    QCOMPARE(rs485Reports.first(), (QVariantList{"Serial Data Rate", 3}));
    rs485.setValue(QStringLiteral("Serial Data Rate"), 7);
    // Setting index 7 by the same name checks the bracketed 115200 button.
    QVERIFY(withText<QAbstractButton>(&rs485, QStringLiteral("[%1 bps]").arg(115200))->isChecked());

    // The window marks and lists a speed the buttons cannot show by the parameter's name.
    QVERIFY(!DeviceMark::showInt(&rs485, QStringLiteral("Serial Data Rate"), -1, QStringLiteral("14400 bps")));
    // The mark is listed by the untranslated parameter name, not by any caption.
    QCOMPARE(DeviceMark::markedNames(&rs485), QStringList{"Serial Data Rate"});

    userClick(withText<QAbstractButton>(&keys, QStringLiteral("[READ]")));
    QCOMPARE(keyReports.count(), 1);
    // The command bar reports the command under its own name with value 0.
    QCOMPARE(keyReports.first(), (QVariantList{"READ", 0}));

    radioPanel.setValue(QStringLiteral("Quality"), 22);
    // The value 22 checks the fourth button of the Quality group.
    QVERIFY(radioPanel.findChild<QGroupBox *>(QStringLiteral("Quality"))->findChildren<W_Rb *>().at(3)->isChecked());

    // A box the window marks says so in the translated words.
    QCoreApplication::installTranslator(&brackets);
    // The brackets are installed again only for the mark, so just the mark's own words come out
    // bracketed.
    DeviceMark::showInt(&radioPanel, QStringLiteral("Serial Timeout"), 20000, QStringLiteral("20000"));
    QCoreApplication::removeTranslator(&brackets);
    for (const QSpinBox *box : radioPanel.findChildren<QSpinBox *>(QStringLiteral("Serial Timeout"))) {
        QCOMPARE(box->text(), QStringLiteral("[device]"));
        QVERIFY(box->toolTip().startsWith(QLatin1String("[The modem holds 20000")));
    }
}

void TstPanelTexts::listsComeFromTheValueTables_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("firstFilter");
    QTest::addColumn<QString>("firstParity");
    QTest::newRow("English") << "en" << "39 kHz" << "8-bit data, no parity";
    QTest::newRow("Russian") << "ru" << QString::fromUtf8("39 кГц") << QString::fromUtf8("8 бит, без контроля чётности");
}

// The panels list the values of the core's tables, in the window's language,
// which is what dizctl reads and takes too.
void TstPanelTexts::listsComeFromTheValueTables()
{
    QFETCH(QString, language);
    QFETCH(QString, firstFilter);
    QFETCH(QString, firstParity);
    // The panels and the tables are both made while this language is installed, then English is
    // put back, so the comparisons below see texts from one language.
    QVERIFY(installTranslation(language));
    W_Radio radioPanel;
    W_Rs485 rs485;
    const QStringList filters = ValueTexts::rxFilterTexts();
    const QStringList parities = ValueTexts::parityDescriptions();
    installTranslation(QStringLiteral("en"));

    QCOMPARE(filters.first(), firstFilter);
    QCOMPARE(parities.first(), firstParity);
    const auto items = [](const QComboBox *combo) {
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
        return texts;
    };
    QCOMPARE(items(radioPanel.findChild<QComboBox *>(QStringLiteral("RX Filter"))), filters);
    QCOMPARE(items(rs485.findChild<QComboBox *>(QStringLiteral("Parity"))), parities);

    QList<int> syncBits;
    // The buttons' values, in the order findChildren returns them, must match the table's sync-bit
    // counts in the table's order.
    for (const W_Rb *button : radioPanel.findChild<QGroupBox *>(QStringLiteral("Quality"))->findChildren<W_Rb *>())
        syncBits << button->value();
    QCOMPARE(syncBits, ValueTexts::qualitySyncBits());

    // Both modulation-index boxes step through the table's steps, and only those.
    const QList<QDoubleSpinBox *> boxes = radioPanel.findChildren<QDoubleSpinBox *>(QStringLiteral("Modulation Index"));
    // Both boxes must exist; with none, the loop below would check nothing.
    QCOMPARE(boxes.size(), 2);
    for (QDoubleSpinBox *box : boxes) {
        QStringList stepped;
        // Stepping starts at the minimum and goes on until a step leaves the text as it was, which
        // a box that stops at its maximum does; a box that wrapped round would never repeat its
        // last text.
        box->setValue(box->minimum());
        while (stepped.isEmpty() || box->text() != stepped.last()) {
            stepped << box->text();
            box->stepBy(1);
        }
        // The box writes the table's steps in the window's language ("0,5" in Russian).
        QStringList steps;
        // Each step goes through the table's own text and back to a number, so the table's
        // rounding is kept, then is written in the box's locale with the box's decimals.
        for (double step : ValueTexts::ModulationIndexSteps)
            steps << box->locale().toString(ValueTexts::modulationIndexText(step).toDouble(), 'f', box->decimals());
        QCOMPARE(stepped, steps);
    }
}

// Creates the application the widgets need and runs the private slots in the order they are
// declared.
QTEST_MAIN(TstPanelTexts)
#include "tst_paneltexts.moc"
