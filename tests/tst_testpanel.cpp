#include "support/clicks.h"
#include "support/lookup.h"
#include "widgets/w_test.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>

#include <memory>

namespace {

QCheckBox *selectBox(W_Adres *row)
{
    return row->findChild<QCheckBox *>();
}

QSpinBox *addressBox(W_Adres *row)
{
    return row->findChild<QSpinBox *>();
}

// Replaces the address as a user would: tick the row if needed, select the
// text, type the new number.
void typeAdres(W_Adres *row, int adres)
{
    if (!row->isSelected())
        userClick(selectBox(row));
    addressBox(row)->selectAll();
    QTest::keyClicks(addressBox(row), QString::number(adres));
}

// A test request as the device link sends it: tag, address, then payload.
QByteArray request(int adres)
{
    return QByteArray("!01") + char(quint8(adres)) + QByteArray("\x02\x00\x10", 3);
}

// One letter per cell, leftmost first: '.' gray, Y yellow, G green, R red.
QString strip(const QVector<Qt::GlobalColor> &colours)
{
    QString text;
    for (Qt::GlobalColor c : colours)
        text += c == Qt::gray ? '.' : c == Qt::yellow ? 'Y' : c == Qt::green ? 'G' : c == Qt::red ? 'R' : '?';
    return text;
}

QString padded(const QString &head)
{
    return head.leftJustified(W_Adres::CellCount, QLatin1Char('.'));
}

// What the user sees: the colour on screen of every cell, read from a
// grab of the cell outside its (transparent) label.
QString shownStrip(W_Adres *row)
{
    QVector<Qt::GlobalColor> shown;
    const QList<QLabel *> labels = row->findChildren<QLabel *>();
    for (QLabel *label : labels) {
        if (label->parentWidget() == row)
            continue; // the share at the row's end, not a cell
        const QColor c = label->parentWidget()->grab().toImage().pixelColor(0, 0);
        Qt::GlobalColor code = Qt::black;
        for (Qt::GlobalColor known : {Qt::gray, Qt::yellow, Qt::green, Qt::red})
            if (c == QColor(known))
                code = known;
        shown << code;
    }
    return strip(shown);
}

} // namespace

class TstTestPanel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startSendsTickedAddressesAndLocksRows_data();
    void startSendsTickedAddressesAndLocksRows();
    void startWithNoRowSpringsBack();
    void strips_data();
    void strips();
    void requestMarksUppermostTickedRow_data();
    void requestMarksUppermostTickedRow();
    void cleanTestDuringRunningTest();
    void stopDropsPendingCells_data();
    void stopDropsPendingCells();
    void portStateGatesTheTest();
    void legendNamesTheColours();
    void shareCountsAnswers_data();
    void shareCountsAnswers();
    void shareStartsAfreshWithTheTestAndCleanTest();

private:
    // Ticks rows 4 and 7 and presses TEST.
    void startTest();
    void apply(const QString &steps, int adres);

    std::unique_ptr<W_Test> panel;
    QPushButton *testButton = nullptr;
    QPushButton *cleanButton = nullptr;
};

void TstTestPanel::initTestCase()
{
    // The wiring walk logs every object it visits; keep the test output readable.
    QLoggingCategory::setFilterRules(QStringLiteral("diz.panels.debug=false"));
}

void TstTestPanel::init()
{
    panel = std::make_unique<W_Test>();
    panel->connectControls();
    panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
    testButton = withText<QPushButton>(panel.get(), "TEST");
    cleanButton = withText<QPushButton>(panel.get(), "CLEAN TEST");
    QVERIFY(testButton && cleanButton);
    QVERIFY(!panel->isTestOn());
}

void TstTestPanel::cleanup()
{
    panel.reset();
}

void TstTestPanel::startSendsTickedAddressesAndLocksRows_data()
{
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QList<int>>("adreses"); // -1 keeps the row's own address
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("rows 2 and 5 carry 7 and 3") << QList<int>{5, 2} << QList<int>{3, 7} << QByteArray("\x07\x03");
    QTest::newRow("own addresses, first and last") << QList<int>{9, 0} << QList<int>{-1, -1}
                                                   << QByteArray("\x00\x09", 2);
    QTest::newRow("duplicates stay") << QList<int>{1, 4} << QList<int>{5, 5} << QByteArray("\x05\x05");
    QTest::newRow("highest address") << QList<int>{3} << QList<int>{63} << QByteArray("\x3f");
}

void TstTestPanel::startSendsTickedAddressesAndLocksRows()
{
    QFETCH(QList<int>, rows);
    QFETCH(QList<int>, adreses);
    QFETCH(QByteArray, expected);

    for (int i = 0; i < rows.size(); ++i) {
        W_Adres *row = panel->row(rows[i]);
        QVERIFY(!addressBox(row)->isEnabled());
        userClick(selectBox(row));
        QVERIFY(addressBox(row)->isEnabled());
        if (adreses[i] >= 0)
            typeAdres(row, adreses[i]);
    }

    QSignalSpy started(panel.get(), &W_Test::sgStartTest);
    QSignalSpy stopped(panel.get(), &W_Test::sgStopTest);
    QTest::mouseClick(testButton, Qt::LeftButton);
    QCOMPARE(started.count(), 1);
    QCOMPARE(started.first().first().toByteArray(), expected);
    QCOMPARE(stopped.count(), 0);
    QVERIFY(panel->isTestOn());
    QCOMPARE(testButton->text(), QStringLiteral("STOP"));

    // Locked while running: neither a tick nor an address can change.
    W_Adres *ticked = panel->row(rows.first());
    W_Adres *unticked = panel->row(8);
    const int adres = ticked->adres();
    userClick(selectBox(unticked));
    userClick(selectBox(ticked));
    QTest::keyClick(addressBox(ticked), Qt::Key_Up);
    QVERIFY(!unticked->isSelected());
    QVERIFY(ticked->isSelected());
    QCOMPARE(ticked->adres(), adres);

    QTest::mouseClick(testButton, Qt::LeftButton);
    QCOMPARE(stopped.count(), 1);
    QCOMPARE(started.count(), 1);
    QVERIFY(!panel->isTestOn());
    QCOMPARE(testButton->text(), QStringLiteral("TEST"));
    QVERIFY(addressBox(ticked)->isEnabled());
    QVERIFY(!addressBox(unticked)->isEnabled());

    // Unticking an idle row disables its address again.
    userClick(selectBox(ticked));
    QVERIFY(!ticked->isSelected());
    QVERIFY(!addressBox(ticked)->isEnabled());
}

void TstTestPanel::startWithNoRowSpringsBack()
{
    QSignalSpy started(panel.get(), &W_Test::sgStartTest);
    QSignalSpy stopped(panel.get(), &W_Test::sgStopTest);

    QTest::mouseClick(testButton, Qt::LeftButton);
    QCOMPARE(stopped.count(), 1);
    QVERIFY(!stopped.wait(50));
    QCOMPARE(started.count(), 0);
    QVERIFY(!panel->isTestOn());
    QVERIFY(!testButton->isChecked());
    QCOMPARE(testButton->text(), QStringLiteral("TEST"));

    // Still idle: a row can be ticked and then the test starts.
    userClick(selectBox(panel->row(4)));
    QTest::mouseClick(testButton, Qt::LeftButton);
    QCOMPARE(started.count(), 1);
    QCOMPARE(started.first().first().toByteArray(), QByteArray("\x04"));
    QCOMPARE(stopped.count(), 1);
}

void TstTestPanel::strips_data()
{
    // Steps: 'a' a request sent, 'o' answered, 'e' timed out, all for address 7.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("expected");

    QTest::newRow("sent") << "a" << padded("Y");
    QTest::newRow("answered") << "ao" << padded("G");
    QTest::newRow("timed out, then sent again") << "aea" << padded("YR");
    QTest::newRow("late reply colours the newest cell") << "aao" << padded("GY");
    QTest::newRow("late timeout colours the newest cell") << "aoae" << padded("RG");
    QTest::newRow("reply before any send") << "o" << padded("G");
    QTest::newRow("twenty sends keep the oldest") << "ae" + QString(19, 'a') << padded(QString(19, 'Y') + "R");
    QTest::newRow("twenty-one sends drop the oldest") << "ae" + QString(20, 'a') << QString(20, 'Y');
}

void TstTestPanel::strips()
{
    QFETCH(QString, steps);
    QFETCH(QString, expected);

    startTest();
    apply(steps, 7);
    for (int i = 0; i < W_Test::RowCount; ++i) {
        W_Adres *row = panel->row(i);
        const QString want = i == 7 ? expected : padded("");
        QCOMPARE(strip(row->colors()), want);
        QCOMPARE(shownStrip(row), want);
    }
}

void TstTestPanel::requestMarksUppermostTickedRow_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("markedRow"); // -1: no row changes

    // Ticked: row 5 set to address 2, rows 7 and 9 both carrying 7. Row 6
    // was set to 11 and unticked again; every other row is unticked.
    QTest::newRow("ticked row, own address") << request(7) << 7;
    QTest::newRow("ticked row below an unticked one of that address") << request(2) << 5;
    QTest::newRow("address only an unticked row carries") << request(3) << -1;
    QTest::newRow("address of a row unticked again") << request(11) << -1;
    QTest::newRow("address beyond rows") << request(42) << -1;
    QTest::newRow("tag alone") << QByteArray("!01\x02") << 5;
    QTest::newRow("other tag") << QByteArray("!02\x07\x02") << -1;
    QTest::newRow("tag not at the start") << QByteArray(" !01\x07") << -1;
    QTest::newRow("address missing") << QByteArray("!01") << -1;
}

void TstTestPanel::requestMarksUppermostTickedRow()
{
    QFETCH(QByteArray, request);
    QFETCH(int, markedRow);

    typeAdres(panel->row(5), 2);
    userClick(selectBox(panel->row(7)));
    typeAdres(panel->row(9), 7);
    W_Adres *unticked = panel->row(6);
    typeAdres(unticked, 11);
    userClick(selectBox(unticked));
    QVERIFY(!unticked->isSelected());
    QCOMPARE(unticked->adres(), 11);

    panel->addRect(request);
    panel->okRect(request);
    for (int i = 0; i < W_Test::RowCount; ++i)
        QCOMPARE(strip(panel->row(i)->colors()), padded(i == markedRow ? "G" : ""));
    QCOMPARE(panel->findAdres(request), markedRow < 0 ? nullptr : panel->row(markedRow));

    panel->addRect(request);
    panel->errRect(request);
    for (int i = 0; i < W_Test::RowCount; ++i)
        QCOMPARE(shownStrip(panel->row(i)), padded(i == markedRow ? "RG" : ""));
}

void TstTestPanel::cleanTestDuringRunningTest()
{
    QSignalSpy started(panel.get(), &W_Test::sgStartTest);
    QSignalSpy stopped(panel.get(), &W_Test::sgStopTest);
    userClick(selectBox(panel->row(1)));
    userClick(selectBox(panel->row(3)));
    QTest::mouseClick(testButton, Qt::LeftButton);
    QCOMPARE(started.count(), 1);

    for (int adres : {1, 3, 1}) {
        panel->addRect(request(adres));
        panel->errRect(request(adres));
    }
    panel->addRect(request(3));
    panel->okRect(request(3));
    QCOMPARE(strip(panel->row(1)->colors()), padded("RR"));
    QCOMPARE(strip(panel->row(3)->colors()), padded("GR"));

    QTest::mouseClick(cleanButton, Qt::LeftButton);
    for (int i = 0; i < W_Test::RowCount; ++i) {
        QCOMPARE(strip(panel->row(i)->colors()), padded(""));
        QCOMPARE(shownStrip(panel->row(i)), padded(""));
    }
    QVERIFY(panel->isTestOn());
    QCOMPARE(testButton->text(), QStringLiteral("STOP"));
    QCOMPARE(stopped.count(), 0);
    QCOMPARE(started.count(), 1);

    // The test goes on: new requests are shown again.
    panel->addRect(request(1));
    QCOMPARE(strip(panel->row(1)->colors()), padded("Y"));

    // Clearing also works once idle.
    QTest::mouseClick(testButton, Qt::LeftButton);
    QVERIFY(!panel->isTestOn());
    QTest::mouseClick(cleanButton, Qt::LeftButton);
    QCOMPARE(shownStrip(panel->row(1)), padded(""));
}

void TstTestPanel::startTest()
{
    userClick(selectBox(panel->row(4)));
    userClick(selectBox(panel->row(7)));
    QTest::mouseClick(testButton, Qt::LeftButton);
    QVERIFY(panel->isTestOn());
}

// Steps: 'a' a request sent, 'o' answered, 'e' timed out.
void TstTestPanel::apply(const QString &steps, int adres)
{
    for (QChar step : steps) {
        if (step == 'a')
            panel->addRect(request(adres));
        else if (step == 'o')
            panel->okRect(request(adres));
        else
            panel->errRect(request(adres));
    }
}

void TstTestPanel::stopDropsPendingCells_data()
{
    QTest::addColumn<QString>("stop");
    QTest::addColumn<QString>("steps"); // for address 7
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    const QString fullThenSent = "ae" + QStringLiteral("ao").repeated(19) + "a";
    const struct {
        const char *name;
        QString steps;
        QString before;
        QString after;
    } strips[] = {
        {"newest waiting", "aoa", padded("YG"), padded("G")},
        {"newest answered", "aoae", padded("RG"), padded("RG")},
        {"several waiting", "aoaa", padded("YYG"), padded("G")},
        {"full strip, oldest gone for good", fullThenSent, "Y" + QString(19, 'G'), padded(QString(19, 'G'))},
        {"nothing sent", "", padded(""), padded("")},
    };
    for (const char *stop : {"user STOP", "owner idles", "stopTest", "port closed"})
        for (const auto &row : strips)
            QTest::addRow("%s, %s", stop, row.name) << stop << row.steps << row.before << row.after;
}

void TstTestPanel::stopDropsPendingCells()
{
    QFETCH(QString, stop);
    QFETCH(QString, steps);
    QFETCH(QString, before);
    QFETCH(QString, after);

    startTest();
    apply(steps, 7);
    apply("ao", 4);
    QCOMPARE(strip(panel->row(7)->colors()), before);

    QSignalSpy stopped(panel.get(), &W_Test::sgStopTest);
    if (stop == "user STOP")
        QTest::mouseClick(testButton, Qt::LeftButton);
    else if (stop == "owner idles")
        panel->setIdle(true);
    else if (stop == "stopTest")
        panel->stopTest();
    else
        panel->setPortOpen(false);

    // A poll cut short is neither an answer nor a lost one: it leaves the strip.
    QCOMPARE(strip(panel->row(7)->colors()), after);
    QCOMPARE(shownStrip(panel->row(7)), after);
    QCOMPARE(strip(panel->row(4)->colors()), padded("G"));
    QCOMPARE(testButton->text(), QStringLiteral("TEST"));
    QVERIFY(addressBox(panel->row(7))->isEnabled());
    // Only the user's STOP is news to the owner.
    QCOMPARE(stopped.count(), stop == "user STOP" ? 1 : 0);
    if (stop != "owner idles")
        QVERIFY(!panel->isTestOn());
}

void TstTestPanel::portStateGatesTheTest()
{
    QSignalSpy started(panel.get(), &W_Test::sgStartTest);
    QSignalSpy stopped(panel.get(), &W_Test::sgStopTest);
    userClick(selectBox(panel->row(2)));

    // Port closed: TEST cannot start anything.
    panel->setPortOpen(false);
    QVERIFY(!testButton->isEnabled());
    QTest::mouseClick(testButton, Qt::LeftButton);
    QCOMPARE(started.count(), 0);
    QVERIFY(!panel->isTestOn());
    QCOMPARE(testButton->text(), QStringLiteral("TEST"));

    panel->setPortOpen(true);
    QVERIFY(testButton->isEnabled());
    QTest::mouseClick(testButton, Qt::LeftButton);
    QCOMPARE(started.count(), 1);
    QCOMPARE(testButton->text(), QStringLiteral("STOP"));

    // Reported open again while running: the test goes on.
    panel->setPortOpen(true);
    QVERIFY(panel->isTestOn());
    QVERIFY(testButton->isEnabled());

    // Port lost while running: idle and locked out, rows free again, the owner not told back.
    panel->addRect(request(2));
    panel->setPortOpen(false);
    QVERIFY(!panel->isTestOn());
    QVERIFY(!testButton->isEnabled());
    QCOMPARE(testButton->text(), QStringLiteral("TEST"));
    QVERIFY(addressBox(panel->row(2))->isEnabled());
    QCOMPARE(strip(panel->row(2)->colors()), padded(""));
    QCOMPARE(stopped.count(), 0);
    userClick(selectBox(panel->row(3)));
    QVERIFY(panel->row(3)->isSelected());

    // Open again: TEST starts with the rows as they are now.
    panel->setPortOpen(true);
    QTest::mouseClick(testButton, Qt::LeftButton);
    QCOMPARE(started.count(), 2);
    QCOMPARE(started.last().first().toByteArray(), QByteArray("\x02\x03"));

    // The user's STOP is still reported; a later stopTest() on the idle panel does nothing.
    QTest::mouseClick(testButton, Qt::LeftButton);
    QCOMPARE(stopped.count(), 1);
    panel->stopTest();
    QCOMPARE(stopped.count(), 1);
    QCOMPARE(started.count(), 2);
    QVERIFY(!panel->isTestOn());
    QCOMPARE(testButton->text(), QStringLiteral("TEST"));
    QVERIFY(testButton->isEnabled());
}

namespace {

// The share at the row's end, as shown.
QString shownShare(W_Adres *row)
{
    for (QLabel *label : row->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
        return label->isVisible() ? label->text() : QString();
    return QStringLiteral("(no share)");
}

} // namespace

// Beside each word of the legend, a swatch of the colour it names.
void TstTestPanel::legendNamesTheColours()
{
    const struct {
        const char *word;
        Qt::GlobalColor colour;
    } legend[] = {{"answered", Qt::green}, {"no answer", Qt::red}, {"waiting", Qt::yellow}};
    for (const auto &entry : legend) {
        QLabel *word = withText<QLabel>(panel.get(), entry.word);
        QVERIFY2(word && word->isVisible(), entry.word);
        QBoxLayout *line = nullptr;
        for (QBoxLayout *layout : panel->findChildren<QBoxLayout *>())
            if (layout->indexOf(word) > 0)
                line = layout;
        QVERIFY(line);
        QWidget *swatch = line->itemAt(line->indexOf(word) - 1)->widget();
        QVERIFY(swatch && swatch->isVisible());
        const QImage shown = swatch->grab().toImage();
        QCOMPARE(shown.pixelColor(shown.rect().center()), QColor(entry.colour));
    }
}

void TstTestPanel::shareCountsAnswers_data()
{
    // Steps for address 7: 'a' a request sent, 'o' answered, 'e' timed out.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("share");

    QTest::newRow("nothing yet") << "" << "";
    QTest::newRow("waiting is not counted") << "a" << "";
    QTest::newRow("answered") << "ao" << "1/1 \u00B7 overall 100 %";
    QTest::newRow("one of two") << "aoae" << "1/2 \u00B7 overall 50 %";
    QTest::newRow("waiting after two") << "aoaea" << "1/2 \u00B7 overall 50 %";
    QTest::newRow("late answer counts once") << "aeo" << "1/1 \u00B7 overall 100 %";
    QTest::newRow("late timeout counts once") << "aoe" << "0/1 \u00B7 overall 0 %";
    QTest::newRow("rounded down") << "aoaoae" << "2/3 \u00B7 overall 66 %";
    QTest::newRow("strip and since the start differ") << "ae" + QStringLiteral("ao").repeated(20)
                                                       << "20/20 \u00B7 overall 95 %";
}

void TstTestPanel::shareCountsAnswers()
{
    QFETCH(QString, steps);
    QFETCH(QString, share);

    startTest();
    apply(steps, 7);
    QCOMPARE(shownShare(panel->row(7)), share);
    QCOMPARE(panel->row(7)->shareText(), share);
    // The other ticked row had no poll; unticked rows show none.
    QCOMPARE(shownShare(panel->row(4)), QString());
    QCOMPARE(shownShare(panel->row(2)), QString());
}

void TstTestPanel::shareStartsAfreshWithTheTestAndCleanTest()
{
    startTest();
    apply("aoaoae", 7);
    QCOMPARE(shownShare(panel->row(7)), QStringLiteral("2/3 \u00B7 overall 66 %"));

    // A new test keeps the strip; only its own polls make the percentage.
    QTest::mouseClick(testButton, Qt::LeftButton);
    QTest::mouseClick(testButton, Qt::LeftButton);
    QVERIFY(panel->isTestOn());
    QCOMPARE(shownShare(panel->row(7)), QStringLiteral("2/3"));
    apply("ae", 7);
    QCOMPARE(shownShare(panel->row(7)), QStringLiteral("2/4 \u00B7 overall 0 %"));

    // Unticked, the row keeps its strip but shows no share; ticked again, it does.
    QTest::mouseClick(testButton, Qt::LeftButton);
    userClick(selectBox(panel->row(7)));
    QCOMPARE(shownShare(panel->row(7)), QString());
    userClick(selectBox(panel->row(7)));
    QCOMPARE(shownShare(panel->row(7)), QStringLiteral("2/4 \u00B7 overall 0 %"));

    QTest::mouseClick(cleanButton, Qt::LeftButton);
    QCOMPARE(shownShare(panel->row(7)), QString());
    apply("ao", 7);
    QCOMPARE(shownShare(panel->row(7)), QStringLiteral("1/1 \u00B7 overall 100 %"));
}

QTEST_MAIN(TstTestPanel)
#include "tst_testpanel.moc"
