#ifndef W_TEST_H
#define W_TEST_H

#include "widgets/w_qwidget.h"

#include <QByteArray>
#include <QList>
#include <QVector>

#include <array>

class QCheckBox;
class QPushButton;
class QSpinBox;

// One address of the radio stability check: a select box, the address and a
// strip of result cells, newest leftmost. A cell turns yellow when a request
// is sent, then green when answered or red when it timed out.
class W_Adres : public QWidget
{
    Q_OBJECT
public:
    static constexpr int CellCount = 20;

    W_Adres(QWidget *parent, int index);

    int adres() const;
    bool isSelected() const;

    // Shifts the strip right (the oldest cell falls off) and adds a yellow cell.
    void addRect();
    // Both act on the newest cell, whatever its colour, so a late reply marks it.
    void markOk();
    void markError();
    void clearRects();
    // Takes the cells still waiting for an answer off the strip; the older
    // cells move back left.
    void dropPending();

    // Cell colours, index 0 the leftmost cell.
    QVector<Qt::GlobalColor> colors() const;

private slots:
    void slCheckEn(bool on);

private:
    void repaintRects();

    QCheckBox *select;
    QSpinBox *address;
    QList<QWidget *> cells;
    std::array<Qt::GlobalColor, CellCount> colours;
};

// The radio stability check panel: TEST/STOP, CLEAN TEST and ten address
// rows. It only hands the chosen addresses to its owner and colours the rows
// as the owner reports each test request sent, answered or timed out.
class W_Test : public W_QWidget
{
    Q_OBJECT
public:
    static constexpr int RowCount = 10;

    explicit W_Test(QWidget *parent = nullptr);

    // Each takes the bytes of a test request; a request for an address that
    // no row carries changes nothing.
    void addRect(const QByteArray &request);
    void okRect(const QByteArray &request);
    void errRect(const QByteArray &request);

    bool isTestOn() const;
    // Idle shows "TEST", unlocks the rows and drops the cells still waiting
    // for an answer; running shows "STOP" and locks the rows.
    void setIdle(bool idle);
    // For the owner, who already knows the test is over (the port closed or
    // was lost): a running test goes back to idle without sgStopTest.
    void stopTest();
    // TEST can be started only while the port is open; a close stops a
    // running test as stopTest() does. Until the owner reports the port,
    // starting is allowed.
    void setPortOpen(bool open);

    // The uppermost ticked row whose address tag begins the request: only
    // ticked rows are polled, so an unticked one never takes a result.
    W_Adres *findAdres(const QByteArray &request) const;
    W_Adres *row(int i) const { return rows.at(i); }

signals:
    void sgStartTest(QByteArray adreses);
    void sgStopTest();

private slots:
    void slTestEn(bool on);

private:
    void clearAll();

    QPushButton *start;
    QPushButton *clear;
    QList<W_Adres *> rows;
};

#endif // W_TEST_H
