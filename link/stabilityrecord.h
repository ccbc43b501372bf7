#ifndef STABILITYRECORD_H
#define STABILITYRECORD_H

#include <QMap>
#include <QVector>
#include <QtGlobal>

// What the stability check saw of each remote address over a whole run: the
// polls sent, answered and timed out, and the reply times. The counts and the
// times are exact however long the run. The history behind them is bounded:
// every poll of the first hour is kept as it was, later polls only as their
// share of a span (a minute, widened in steps when the run grows long), so a
// test left running for days holds no more than a week's minutes would.
// The caller gives each poll its time, so a run can be replayed at any pace.
class StabilityRecord
{
public:
    static constexpr qint64 DetailSpanMs = 60 * 60 * 1000;
    // A second bound besides the hour, should polls ever come faster than one a second.
    static constexpr int MaxDetailedPolls = 10000;
    static constexpr qint64 MinuteMs = 60 * 1000;
    // Spans kept per address; past it, neighbouring spans merge and the span doubles.
    static constexpr int MaxSpans = 1440;
    // No reply time: the poll timed out.
    static constexpr int NoReply = -1;

    // Reply times in milliseconds, of the answered polls only.
    struct Times {
        int last = NoReply;
        int min = NoReply;
        int max = NoReply;
        qint64 sum = 0;
        int count = 0;
        void add(int ms);
        void add(const Times &other);
        // 0 when no poll was answered.
        double mean() const { return count > 0 ? double(sum) / count : 0; }
    };

    struct Tally {
        int polls = 0;
        int answered = 0;
        Times times;
        // One poll more: answered after `ms`, or timed out (NoReply).
        void add(bool isAnswered, int ms);
        void add(const Tally &other);
        int timedOut() const { return polls - answered; }
        // Answered polls over polls sent; 0 when none was sent.
        double share() const { return polls > 0 ? double(answered) / polls : 0; }
    };

    // One address over the whole run.
    struct Figures : Tally {
        quint8 address = 0;
        qint64 firstAt = 0;
        qint64 lastAt = 0;
    };

    struct Poll {
        qint64 at = 0;
        quint8 address = 0;
        bool answered = false;
        int ms = NoReply;
    };

    // Polls of one address between two moments, kept as one row.
    struct Span : Tally {
        qint64 from = 0;
        qint64 to = 0;
        quint8 address = 0;
    };

    // A polling window ended at `atMs` (milliseconds since the epoch):
    // answered after `replyMs`, or timed out.
    void add(qint64 atMs, quint8 address, bool answered, int replyMs = NoReply);
    void clear();
    bool isEmpty() const { return figuresByAddress.isEmpty(); }

    // Every address polled, lowest first.
    QVector<Figures> figures() const;
    // Zero counts for an address never polled.
    Figures figuresOf(quint8 address) const;

    // The polls kept one by one: those of the run's first hour.
    const QVector<Poll> &polls() const { return detail; }
    // The later polls, a span per address and minute (or wider span), in time order.
    QVector<Span> spans() const;
    // The answered share of one address minute by minute over the whole run,
    // kept polls and spans alike, in time order.
    QVector<Span> timeline(quint8 address) const;
    qint64 spanMs() const { return spanWidth; }

    // How many polls and spans the history holds: what its memory grows with.
    int historySize() const;
    // The most it can ever hold for `addresses` addresses.
    static int historyBound(int addresses) { return MaxDetailedPolls + addresses * (MaxSpans + 1); }

private:
    bool keepsDetail(qint64 atMs) const;
    void addToSpans(const Poll &poll);
    void widenSpans();
    qint64 spanStart(qint64 atMs, qint64 width) const;

    QMap<quint8, Figures> figuresByAddress;
    QVector<Poll> detail;
    QMap<quint8, QVector<Span>> later;
    qint64 runStart = 0;
    qint64 spanWidth = MinuteMs;
    // Once a poll goes to the spans, so do all after it: the kept polls stay
    // one unbroken stretch from the start.
    bool detailClosed = false;
};

#endif // STABILITYRECORD_H
