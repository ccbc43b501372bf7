#ifndef W_TEST_H
#define W_TEST_H

#include "link/stabilityrecord.h"
#include "widgets/w_qwidget.h"

#include <QByteArray>
#include <QList>
#include <QVector>

#include <array>
#include <utility>

class QCheckBox;
class QLabel;
class QLayout;
class QPushButton;
class QSpinBox;
class RunStrip;

// One address of the radio stability check: a select box, the address, a
// strip of result cells, newest leftmost, and at the row's end the share of
// polls answered ("18/20 · overall 92 %"). A cell turns yellow when a request
// is sent, then green when answered or red when it timed out. The share
// counts the green and red cells of the strip, then, labelled apart, the
// answers since the test started as a percentage; waiting cells count in
// neither. Its tooltip says both counts in words and, from the test's
// record, the polls sent, answered and timed out and the reply times. Only a
// ticked row shows it. Beside it a strip pictures the whole test.
class W_Adres : public QWidget
{
    Q_OBJECT
public:
    static constexpr int CellCount = 20;

    W_Adres(QWidget *parent, int index);

    int adres() const;
    bool isSelected() const;
    // As the user would set them: the tick also unlocks the address.
    void setAdres(int adres);
    void setSelected(bool on);

    // Shifts the strip right (the oldest cell falls off) and adds a yellow cell.
    void addRect();
    // Both act on the newest cell, whatever its colour, so a late reply marks it.
    void markOk();
    void markError();
    // Grays the strip and starts the count since the start afresh.
    void clearRects();
    // Takes the cells still waiting for an answer off the strip; the older
    // cells move back left.
    void dropPending();
    // Starts the count since the start afresh and forgets the record's
    // figures and run; the strip of cells stays.
    void resetShare();

    // Cell colours, index 0 the leftmost cell.
    QVector<Qt::GlobalColor> colors() const;
    // The share as shown at the row's end; empty for an unticked row and
    // for a row with no answer or timeout to count.
    QString shareText() const;
    // The record's figures for this row's address and its run minute by
    // minute; `record` must outlive the row's use of it.
    void showRecord(const StabilityRecord &record);
    RunStrip *runStrip() const { return run; }

private slots:
    void slCheckEn(bool on);

private:
    // The newest cell takes a colour; the count since the start follows it.
    void markNewest(Qt::GlobalColor colour);
    void repaintRects();
    void showShare();
    QString shareToolTip() const;
    // The record's figures in words, as the share's tooltip says them; empty
    // before the first poll ended.
    QString recordText() const;
    // Answered cells and cells answered or timed out, on the strip.
    std::pair<int, int> stripCount() const;
    int percentSinceStart() const;
    static QString stripText(int answered, int decided);
    static QString sinceStartText(const QString &onStrip, int percent);

    QCheckBox *select;
    QSpinBox *address;
    QList<QWidget *> cells;
    RunStrip *run;
    QLabel *share;
    StabilityRecord::Figures figures;
    std::array<Qt::GlobalColor, CellCount> colours;
    // Since the start of the test (or CLEAN TEST): polls answered, and polls
    // answered or timed out.
    int answeredSinceStart = 0;
    int decidedSinceStart = 0;
};

// The radio stability check panel: TEST/STOP, CLEAN TEST, ten address rows
// and a legend of the cell colours. It only hands the chosen addresses to its
// owner and colours the rows as the owner reports each test request sent,
// answered or timed out.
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
    // A poll's window ended at `atMs`: into the test's record, which the
    // matching row then shows. The record holds from TEST to the next TEST
    // or CLEAN TEST, so it outlives STOP for the report.
    void recordPoll(const QByteArray &request, bool answered, int replyMs, qint64 atMs);
    const StabilityRecord &record() const { return polls; }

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

    // The rows' ticks and addresses, kept in the application's settings
    // store from one run to the next.
    void rememberRows() const;
    void restoreRows();

signals:
    void sgStartTest(QByteArray adreses);
    void sgStopTest();

private slots:
    void slTestEn(bool on);

private:
    void clearAll();
    // One line under the rows: a swatch and a word per cell colour.
    static QLayout *legend();

    QPushButton *start;
    QPushButton *clear;
    QList<W_Adres *> rows;
    StabilityRecord polls;
};

#endif // W_TEST_H
