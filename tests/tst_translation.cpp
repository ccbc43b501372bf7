// The window in Russian: every text a user reads is translated, and the
// English window keeps its own texts.

#include "app/startup.h"
#include "control/mainwindow.h"
#include "link/exchange.h"
#include "support/appundertest.h"
#include "support/pty.h"
#include "support/testsettings.h"
#include "support/workdir.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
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
    static const QRegularExpression neutral(QStringLiteral(
        "^(Diz|Qt|x/x|RS-485|ttyS\\d+|/dev/\\S+|[\\d\\s.,:%/+-]*|\\d+ dBm|\\d+\\.\\d{3} MHz|Diz Конфигуратор.*)$"));
    return neutral.match(text.trimmed()).hasMatch();
}

bool hasLatinWord(const QString &text)
{
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    return word.match(text).hasMatch();
}

// Every text the window shows or explains: captions, button texts, group
// titles, list items, menu entries and tooltips.
QSet<QString> windowTexts(const MainWindow *window)
{
    QSet<QString> texts;
    auto add = [&](const QString &text) {
        for (const QString &line : text.split(QLatin1Char('\n')))
            if (!line.trimmed().isEmpty())
                texts << line.trimmed();
    };
    for (const QWidget *widget : window->findChildren<QWidget *>()) {
        add(widget->toolTip());
        if (auto *label = qobject_cast<const QLabel *>(widget))
            add(label->text());
        else if (auto *button = qobject_cast<const QAbstractButton *>(widget))
            add(button->text());
        else if (auto *group = qobject_cast<const QGroupBox *>(widget))
            add(group->title());
        else if (auto *combo = qobject_cast<const QComboBox *>(widget)) {
            if (combo->objectName() == QLatin1String("PortName"))
                continue; // the machine's port names
            for (int i = 0; i < combo->count(); ++i)
                add(combo->itemText(i));
        }
    }
    for (const QAction *action : window->menuBar()->findChildren<QAction *>()) {
        add(action->text().remove(QLatin1Char('&')));
        add(action->toolTip());
    }
    return texts;
}

} // namespace

class TstTranslation : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void russianLeavesNothingInEnglish();
    void englishKeepsItsTexts();
    void silentModemSaidInBothLanguages_data();
    void silentModemSaidInBothLanguages();

private:
    QTemporaryDir settingsDir;
};

void TstTranslation::initTestCase()
{
    useTestSettings(QStringLiteral("TstTranslation"), settingsDir.path());
}

void TstTranslation::cleanupTestCase()
{
    installTranslation(QStringLiteral("en"));
}

void TstTranslation::russianLeavesNothingInEnglish()
{
    TempWorkDir workDir;
    QVERIFY(installTranslation(QStringLiteral("en")));
    QSet<QString> english;
    {
        AppUnderTest app{QString()};
        english = windowTexts(app.window());
    }
    QVERIFY(english.contains(QStringLiteral("READ")));

    QVERIFY(installTranslation(QStringLiteral("ru_RU")));
    AppUnderTest app{QString()};
    QStringList untranslated;
    for (const QString &text : windowTexts(app.window()))
        if (english.contains(text) && hasLatinWord(text) && !languageNeutral(text))
            untranslated << text;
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
    for (const char *text : {"READ", "WRITE", "DEFAULT", "Freeze Protection", "Engineering mode", "Open Settings",
                             "Save Settings", "Connect", "TEST", "CLEAN TEST", "Parity:", "Stop bit:",
                             "Radio Data Rate:", "Modulation Index:  ", "Serial Timeout:"})
        QVERIFY2(texts.contains(QString::fromUtf8(text).trimmed()), text);
}

void TstTranslation::silentModemSaidInBothLanguages_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("waiting");
    QTest::addColumn<QString>("silent");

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
    PtyPeer modem; // never answers
    QVERIFY(modem.isOpen());
    AppUnderTest app(modem.slavePath());
    app.objects().exchange->setIntervalScale(0.02);
    // The button reads "Disconnect" in English only: the link says whether the port opened.
    app.connectTo(modem.slavePath());
    QVERIFY(app.objects().exchange->isOpen());
    QCOMPARE(app.statusText(), waiting.arg(modem.slavePath()));
    QVERIFY(app.waitForSequenceEnd(5000));
    QCOMPARE(app.statusText(), silent.arg(modem.slavePath()));
}

QTEST_MAIN(TstTranslation)
#include "tst_translation.moc"
