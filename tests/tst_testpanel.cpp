#include "support/clicks.h"
#include "support/lookup.h"
#include "widgets/w_test.h"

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
    void requestFindsUppermostRowByAddress_data();
    void requestFindsUppermostRowByAddress();
    void cleanTestDuringRunningTest();

private:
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

    for (QChar step : steps) {
        if (step == 'a')
            panel->addRect(request(7));
        else if (step == 'o')
            panel->okRect(request(7));
        else
            panel->errRect(request(7));
    }
    for (int i = 0; i < W_Test::RowCount; ++i) {
        W_Adres *row = panel->row(i);
        const QString want = i == 7 ? expected : padded("");
        QCOMPARE(strip(row->colors()), want);
        QCOMPARE(shownStrip(row), want);
    }
}

void TstTestPanel::requestFindsUppermostRowByAddress_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("markedRow"); // -1: no row changes

    // Row 6 is given address 3, so rows 3 and 6 share it and no row carries 6.
    QTest::newRow("own address") << request(7) << 7;
    QTest::newRow("shared address marks the upper row") << request(3) << 3;
    QTest::newRow("address no row carries") << request(6) << -1;
    QTest::newRow("address beyond rows") << request(42) << -1;
    QTest::newRow("tag alone") << QByteArray("!01\x05") << 5;
    QTest::newRow("other tag") << QByteArray("!02\x05\x02") << -1;
    QTest::newRow("tag not at the start") << QByteArray(" !01\x05") << -1;
    QTest::newRow("address missing") << QByteArray("!01") << -1;
}

void TstTestPanel::requestFindsUppermostRowByAddress()
{
    QFETCH(QByteArray, request);
    QFETCH(int, markedRow);

    W_Adres *moved = panel->row(6);
    typeAdres(moved, 3);
    userClick(selectBox(moved)); // unticked rows are found all the same
    QVERIFY(!moved->isSelected());
    QCOMPARE(moved->adres(), 3);

    panel->addRect(request);
    panel->okRect(request);
    for (int i = 0; i < W_Test::RowCount; ++i)
        QCOMPARE(strip(panel->row(i)->colors()), padded(i == markedRow ? "G" : ""));
    QCOMPARE(panel->findAdres(request), markedRow < 0 ? nullptr : panel->row(markedRow));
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

QTEST_MAIN(TstTestPanel)
#include "tst_testpanel.moc"
