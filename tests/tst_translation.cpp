// The window in Russian: every text a user reads is translated, and the
// English window keeps its own texts.

#include "app/startup.h"
#include "control/mainwindow.h"
#include "model/configmodel.h"
#include "model/derivedfigures.h"
#include "model/numbertexts.h"
#include "widgets/w_pb.h"
#include "link/exchange.h"
#include "support/appundertest.h"
#include "support/pty.h"
#include "support/testsettings.h"
#include "support/workdir.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Texts that are the same in every language: names, numbers with units the
// modem's documents use, and what the modem itself reports.
bool languageNeutral(const QString &text)
{
    // The whole trimmed text must match one alternative: a fixed name, a serial port or device
    // path, a run of only digits, spaces and number punctuation, a dBm or MHz figure with three
    // decimals, or the Russian title; for example "868.725 MHz" and "19200" are neutral, "READ" is
    // not.
    static const QRegularExpression neutral(QStringLiteral(
        "^(Diz|Qt|x/x|RS-485|ttyS\\d+|/dev/\\S+|[\\d\\s.,:%/+-]*|\\d+ dBm|\\d+\\.\\d{3} MHz|Diz Конфигуратор.*)$"));
    // Trimming first keeps captions padded with spaces, such as "Modulation Index:  ", from
    // failing the anchored pattern.
    return neutral.match(text.trimmed()).hasMatch();
}

bool hasLatinWord(const QString &text)
{
    // Two Latin letters in a row make a word, so "x/x" or "5 %" have none while "RS-485" and
    // "READ" do.
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    return word.match(text).hasMatch();
}

// Every text the window shows or explains: captions, button texts, group
// titles, list items, menu entries and tooltips.
QSet<QString> windowTexts(const MainWindow *window)
{
    QSet<QString> texts;
    // A text with several lines adds each non-blank line on its own, trimmed, and the set keeps
    // one copy of a line that several widgets share.
    auto add = [&](const QString &text) {
        for (const QString &line : text.split(QLatin1Char('\n')))
            if (!line.trimmed().isEmpty())
                texts << line.trimmed();
    };
    // Every widget's tooltip is collected, then at most one text by type; a QLabel is tested
    // before QAbstractButton, QGroupBox and QComboBox.
    for (const QWidget *widget : window->findChildren<QWidget *>()) {
        add(widget->toolTip());
        if (auto *label = qobject_cast<const QLabel *>(widget))
            add(label->text());
        else if (auto *button = qobject_cast<const QAbstractButton *>(widget))
            add(button->text());
        else if (auto *group = qobject_cast<const QGroupBox *>(widget))
            add(group->title());
        else if (auto *combo = qobject_cast<const QComboBox *>(widget)) {
            // The port list holds whatever serial ports the machine has, which no translation can
            // change.
            if (combo->objectName() == QLatin1String("PortName"))
                continue; // the machine's port names
            if (combo->isHidden())
                continue; // a list of values no one sees ("Chanel" holds the channels' labels)
            for (int i = 0; i < combo->count(); ++i)
                add(combo->itemText(i));
        }
    }
    // Mnemonic ampersands are dropped so "&Open Settings" compares equal to its plain English text
    // in the other tests.
    for (const QAction *action : window->menuBar()->findChildren<QAction *>()) {
        add(action->text().remove(QLatin1Char('&')));
        add(action->toolTip());
    }
    return texts;
}

} // namespace

// Checks the window's texts, Qt's file dialog, number formatting and status messages under English
// and Russian translations; each _data slot feeds rows to the slot of the same name.
class TstTranslation : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void russianLeavesNothingInEnglish();
    void englishKeepsItsTexts();
    void fileDialogSpeaksTheWindowsLanguage_data();
    void fileDialogSpeaksTheWindowsLanguage();
    void numbersFollowTheLanguage_data();
    void numbersFollowTheLanguage();
    void russianWindowWritesNumbersOneWay();
    void silentModemSaidInBothLanguages_data();
    void silentModemSaidInBothLanguages();

private:
    QTemporaryDir settingsDir;
};

void TstTranslation::initTestCase()
{
    // Runs once before all tests, with a temporary folder that lives as long as the test object.
    useTestSettings(QStringLiteral("TstTranslation"), settingsDir.path());
}

void TstTranslation::cleanupTestCase()
{
    // Puts English back after the last test so nothing that runs later sees Russian.
    installTranslation(QStringLiteral("en"));
}

void TstTranslation::russianLeavesNothingInEnglish()
{
    TempWorkDir workDir;
    QVERIFY(installTranslation(QStringLiteral("en")));
    QSet<QString> english;
    {
        AppUnderTest app{QString()};
        // The English window lives only in this block, so it is gone before the Russian
        // translation is installed below.
        english = windowTexts(app.window());
    }
    // Without this check an empty English set would let the Russian comparison pass with nothing
    // compared.
    QVERIFY(english.contains(QStringLiteral("READ")));

    QVERIFY(installTranslation(QStringLiteral("ru_RU")));
    AppUnderTest app{QString()};
    QStringList untranslated;
    for (const QString &text : windowTexts(app.window()))
        if (english.contains(text) && hasLatinWord(text) && !languageNeutral(text))
            untranslated << text;
    // QSet has no fixed order, so sorting keeps the failure message the same from run to run.
    untranslated.sort();
    QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(QStringLiteral(" | "))));
    // The names the logic matches on are not translated.
    QVERIFY(app.window()->findChild<QAbstractButton *>(QStringLiteral("READ")));
    QVERIFY(app.window()->findChild<QGroupBox *>(QStringLiteral("Serial Data Rate")));
}

void TstTranslation::englishKeepsItsTexts()
{
    TempWorkDir workDir;
    QVERIFY(installTranslation(QStringLiteral("en_GB")));
    AppUnderTest app{QString()};
    const QSet<QString> texts = windowTexts(app.window());
    // Each expected text is trimmed as windowTexts trims, so "Modulation Index:  " is looked for
    // as "Modulation Index:".
    for (const char *text : {"READ", "WRITE", "DEFAULT", "Freeze Protection", "Engineering mode", "Open Settings",
                             "Save Settings", "Connect", "TEST", "CLEAN TEST", "Parity:", "Stop bit:",
                             "Radio Data Rate:", "Modulation Index:  ", "Serial Timeout:"})
        QVERIFY2(texts.contains(QString::fromUtf8(text).trimmed()), text);
}

void TstTranslation::fileDialogSpeaksTheWindowsLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("Russian") << "ru_RU";
    QTest::newRow("English") << "en";
}

// Qt's own dialogs (the settings file's) speak the window's language where
// the system has Qt's translation of it.
void TstTranslation::fileDialogSpeaksTheWindowsLanguage()
{
    QFETCH(QString, language);
    const bool russian = language.startsWith(QLatin1String("ru"));
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    const QString qtTranslations = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#else
    const QString qtTranslations = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
#endif
    // Without Qt's own Russian file the dialog would stay in English and the Cyrillic check would
    // fail for a reason outside the program.
    if (russian && !QFileInfo::exists(qtTranslations + QStringLiteral("/qtbase_ru.qm")))
        QSKIP("Qt's Russian texts (qtbase_ru.qm) are not installed on this system");
    QVERIFY(installTranslation(language));
    QFileDialog dialog(nullptr, QStringLiteral("Open Settings"));
    // Qt's own dialog builds its labels and buttons as child widgets, so they can be found by
    // object name.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    QStringList shown;
    for (const char *name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"}) {
        auto *label = dialog.findChild<QLabel *>(QLatin1String(name));
        QVERIFY2(label, name);
        shown << label->text().remove(QLatin1Char('&'));
    }
    QAbstractButton *cancel = dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel);
    QVERIFY(cancel);
    shown << cancel->text().remove(QLatin1Char('&'));
    // English is restored before any comparison, since a failed QVERIFY or QCOMPARE returns from
    // the slot at once.
    installTranslation(QStringLiteral("en"));

    const QStringList english = {"Look in:", "File name:", "Files of type:", "Cancel"};
    // Any letter in the Cyrillic block U+0400 to U+04FF counts, so Russian rows check only that
    // some Cyrillic text is shown, not its exact words.
    static const QRegularExpression cyrillic(QStringLiteral("[\u0400-\u04FF]"));
    for (int i = 0; i < english.size(); ++i) {
        if (russian) {
            QVERIFY2(shown[i].contains(cyrillic), qPrintable(shown[i]));
        } else {
            QCOMPARE(shown[i], english[i]);
        }
    }
}

void TstTranslation::numbersFollowTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("shown");

    // Each row yields two data rows, English and Russian; for example "fixed 2" with input "1"
    // must read "1.00" in English and "1,00" in Russian.
    const struct {
        const char *kind;
        const char *input;
        const char *english;
        const char *russian;
    } rows[] = {
        {"channel", "868.725 MHz", "868.725 MHz", "868,725 МГц"},
        {"channel", "868.950 MHz", "868.950 MHz", "868,950 МГц"},
        {"two-line channel", "868.725 MHz", "868.\n725", "868,\n725"},
        // Not a channel label: shown as it is, in any language.
        {"channel", "5", "5", "5"},
        {"table number", "12.5", "12.5", "12,5"},
        {"table number", "-10", "-10", "-10"},
        {"table number", "device", "device", "device"},
        {"fixed 2", "0.75", "0.75", "0,75"},
        {"fixed 2", "1", "1.00", "1,00"},
        // No group separators: a rate reads as the rate lists write it.
        {"fixed 0", "115200", "115200", "115200"},
        {"general", "2.5", "2.5", "2,5"},
        {"general", "12", "12", "12"},
        {"general", "123.456789", "123.457", "123,457"},
    };
    for (const auto &row : rows) {
        // Row names combine language, kind and input, as in "en fixed 2 1".
        QTest::addRow("en %s %s", row.kind, row.input) << "en" << row.kind << row.input << QString::fromUtf8(row.english);
        QTest::addRow("ru %s %s", row.kind, row.input) << "ru" << row.kind << row.input << QString::fromUtf8(row.russian);
    }
}

void TstTranslation::numbersFollowTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, kind);
    QFETCH(QString, input);
    QFETCH(QString, shown);
    QVERIFY(installTranslation(language));
    QString text;
    // The kind picks the function; for "fixed N" the decimals are the second word, so "fixed 0"
    // passes 0 and "115200" stays "115200".
    if (kind == QLatin1String("channel"))
        text = NumberTexts::channel(input);
    else if (kind == QLatin1String("two-line channel"))
        text = NumberTexts::shortChannel(input);
    else if (kind == QLatin1String("table number"))
        text = NumberTexts::fromTable(input);
    else if (kind.startsWith(QLatin1String("fixed")))
        text = NumberTexts::fixed(input.toDouble(), kind.section(QLatin1Char(' '), 1).toInt());
    else
        text = NumberTexts::general(input.toDouble());
    // English goes back before the comparison so a failure cannot leave Russian installed for the
    // next row.
    installTranslation(QStringLiteral("en"));
    QCOMPARE(text, shown);
}

// The Russian window writes every number with a decimal comma and Russian
// units, while the channel it reports is the modem's frequency as it stands.
void TstTranslation::russianWindowWritesNumbersOneWay()
{
    TempWorkDir workDir;
    QVERIFY(installTranslation(QStringLiteral("ru")));
    AppUnderTest app{QString()};
    // A digit, a point and a digit mark a number written the English way; texts starting with
    // "Diz" are exempt.
    static const QRegularExpression pointNumber(QStringLiteral("\\d\\.\\d"));
    QStringList withPoint;
    for (const QString &text : windowTexts(app.window()))
        if (text.contains(pointNumber) && !text.startsWith(QLatin1String("Diz")))
            withPoint << text;
    QVERIFY2(withPoint.isEmpty(), qPrintable(withPoint.join(QStringLiteral(" | "))));

    const QList<W_Pb *> channels = app.window()->findChildren<W_Pb *>();
    QVERIFY(channels.size() > 1);
    // A channel caption must be either full, as "868,725 МГц", or split over two lines with no
    // unit, as "868,\n725".
    static const QRegularExpression russianChannel(QStringLiteral("^86[89],\\d{3} МГц$|^86[89],\\n\\d{3}$"));
    for (W_Pb *button : channels)
        QVERIFY2(russianChannel.match(button->text()).hasMatch(), qPrintable(button->text()));
    for (QDoubleSpinBox *box : app.window()->findChildren<QDoubleSpinBox *>(QStringLiteral("Modulation Index")))
        QVERIFY2(box->text().contains(QLatin1Char(',')), qPrintable(box->text()));

    // The channel chosen is the one the caption names, to the kilohertz.
    W_Pb *last = channels.last();
    // Clicking the last channel stores its frequency in the model, which is copied before the
    // translation changes.
    last->click();
    ConfigModel shown;
    shown.setImage(app.model());
    installTranslation(QStringLiteral("en"));
    // The frequency in kHz divided by 1000 with three decimals, for example 868725 giving "868.725
    // MHz", must equal the button's full caption text.
    QCOMPARE(QString::number(DerivedFigures::frequencyKHzOf(shown) / 1000.0, 'f', 3) + QStringLiteral(" MHz"),
             last->fullText());
}

void TstTranslation::silentModemSaidInBothLanguages_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("waiting");
    QTest::addColumn<QString>("silent");

    // %1 is filled with the pty's slave path in the test; the waiting text names the first of two
    // tries.
    QTest::newRow("English") << "en_GB" << "Connecting to %1 \u2014 waiting for the modem (try 1 of 2)\u2026"
                             << "The modem on %1 does not answer (no reply to the request to enter configuration "
                                "mode). Check power, the cable and the port, then press READ.";
    QTest::newRow("Russian") << "ru_RU"
                             << QString::fromUtf8("Подключение к %1 \u2014 ожидание модема (попытка 1 из 2)\u2026")
                             << QString::fromUtf8("Модем на %1 не отвечает (нет ответа на запрос на вход в режим "
                                                  "настройки). Проверьте питание, кабель и порт, затем нажмите "
                                                  "ЧТЕНИЕ.");
}

void TstTranslation::silentModemSaidInBothLanguages()
{
    QFETCH(QString, language);
    QFETCH(QString, waiting);
    QFETCH(QString, silent);

    TempWorkDir workDir;
    QVERIFY(installTranslation(language));
    // Nothing is ever written back, so the exchange sees no reply.
    PtyPeer modem; // never answers
    QVERIFY(modem.isOpen());
    AppUnderTest app(modem.slavePath());
    // The exchange's intervals are scaled by 0.02, so the tries end within the 5000 ms wait below.
    app.objects().exchange->setIntervalScale(0.02);
    // The button reads "Disconnect" in English only: the link says whether the port opened.
    app.connectTo(modem.slavePath());
    QVERIFY(app.objects().exchange->isOpen());
    QCOMPARE(app.statusText(), waiting.arg(modem.slavePath()));
    // Only after the sequence ends does the status move from the waiting text to the no-answer
    // text.
    QVERIFY(app.waitForSequenceEnd(5000));
    QCOMPARE(app.statusText(), silent.arg(modem.slavePath()));
}

QTEST_MAIN(TstTranslation)
#include "tst_translation.moc"
