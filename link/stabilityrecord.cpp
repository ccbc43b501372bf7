/*
 * Keeps per-address totals exact and the history in two stages: polls of the first hour, up to
 * MaxDetailedPolls, are stored one by one in detail, and every later poll is added to a
 * per-address list of spans aligned to runStart. When any list grows past MaxSpans, widenSpans
 * doubles the width for all addresses and merges neighbours. spans and timeline read this back;
 * timeline regroups kept polls into minutes so they line up with the spans.
 */
#include "link/stabilityrecord.h"

#include <algorithm>
#include <utility>

namespace {

// A span of `width` from `from`, with no poll in it yet.
StabilityRecord::Span newSpan(qint64 from, qint64 width, quint8 address)
{
    StabilityRecord::Span span;
    span.from = from;
    span.to = from + width;
    span.address = address;
    return span;
}

} // namespace

// A negative time (NoReply) is ignored, so timed-out polls never touch min, max or mean; the first
// sample sets both min and max.
void StabilityRecord::Times::add(int ms)
{
    if (ms < 0)
        return;
    last = ms;
    min = count == 0 ? ms : std::min(min, ms);
    max = count == 0 ? ms : std::max(max, ms);
    sum += ms;
    ++count;
}

// `last` is taken from `other`, so merges must go in time order, as widenSpans and timeline do.
void StabilityRecord::Times::add(const Times &other)
{
    if (other.count == 0)
        return;
    min = count == 0 ? other.min : std::min(min, other.min);
    max = count == 0 ? other.max : std::max(max, other.max);
    last = other.last;
    sum += other.sum;
    count += other.count;
}

void StabilityRecord::Tally::add(bool isAnswered, int ms)
{
    ++polls;
    answered += isAnswered ? 1 : 0;
    times.add(ms);
}

void StabilityRecord::Tally::add(const Tally &other)
{
    polls += other.polls;
    answered += other.answered;
    times.add(other.times);
}

void StabilityRecord::add(qint64 atMs, quint8 address, bool answered, int replyMs)
{
    // The first poll sets runStart; every span boundary is measured from it.
    if (isEmpty())
        runStart = atMs;
    // A timed-out poll never carries a time, and an answered one with a time below NoReply is
    // clamped to it: -5 becomes -1, counted as answered but with no time.
    const int ms = answered ? std::max(replyMs, NoReply) : NoReply;

    Figures &figures = figuresByAddress[address];
    if (figures.polls == 0) {
        figures.address = address;
        figures.firstAt = atMs;
    }
    figures.add(answered, ms);
    figures.lastAt = atMs;

    const Poll poll{atMs, address, answered, ms};
    // Once the hour or the poll cap is passed, detailClosed keeps every later poll in the spans,
    // even one stamped inside the hour.
    if (keepsDetail(atMs))
        detail.append(poll);
    else
        addToSpans(poll);
}

bool StabilityRecord::keepsDetail(qint64 atMs) const
{
    return !detailClosed && atMs - runStart < DetailSpanMs && detail.size() < MaxDetailedPolls;
}

void StabilityRecord::addToSpans(const Poll &poll)
{
    detailClosed = true;
    QVector<Span> &list = later[poll.address];
    const qint64 from = spanStart(poll.at, spanWidth);
    // A clock set back joins the latest span rather than reopening an old one.
    if (list.isEmpty() || from > list.last().from)
        list.append(newSpan(from, spanWidth, poll.address));
    list.last().add(poll.answered, poll.ms);
    // Widening applies to every address at once, so all spans share the single width spanMs
    // reports.
    if (list.size() > MaxSpans)
        widenSpans();
}

void StabilityRecord::widenSpans()
{
    // Both grids count from runStart, so old boundaries stay on the new grid: spans starting 60,
    // 61, 62 and 63 minutes in become two, at 60 and 62 minutes.
    spanWidth *= 2;
    for (QVector<Span> &list : later) {
        QVector<Span> merged;
        for (const Span &span : std::as_const(list)) {
            const qint64 from = spanStart(span.from, spanWidth);
            if (merged.isEmpty() || merged.last().from != from)
                merged.append(newSpan(from, spanWidth, span.address));
            merged.last().add(span);
        }
        list = merged;
    }
}

qint64 StabilityRecord::spanStart(qint64 atMs, qint64 width) const
{
    // A time before runStart counts as runStart; otherwise it is rounded down, e.g. width 60000
    // and runStart+150000 give runStart+120000.
    const qint64 since = std::max<qint64>(0, atMs - runStart);
    return runStart + since / width * width;
}

// Resets everything, including the span width and detailClosed.
void StabilityRecord::clear()
{
    *this = StabilityRecord();
}

QVector<StabilityRecord::Figures> StabilityRecord::figures() const
{
    return QVector<Figures>(figuresByAddress.cbegin(), figuresByAddress.cend());
}

StabilityRecord::Figures StabilityRecord::figuresOf(quint8 address) const
{
    Figures none;
    none.address = address;
    return figuresByAddress.value(address, none);
}

QVector<StabilityRecord::Span> StabilityRecord::spans() const
{
    QVector<Span> all;
    for (const QVector<Span> &list : later)
        all += list;
    // The stable sort keeps the map's address order among spans with equal starts, so rows of one
    // moment run lowest address first.
    std::stable_sort(all.begin(), all.end(), [](const Span &a, const Span &b) { return a.from < b.from; });
    return all;
}

QVector<StabilityRecord::Span> StabilityRecord::timeline(quint8 address) const
{
    QVector<Span> line;
    // A part starting where the last entry starts is merged into it, extending `to` to the wider
    // of the two, so several polls in one minute become one entry.
    auto take = [&line](const Span &part) {
        if (!line.isEmpty() && line.last().from == part.from) {
            Span &span = line.last();
            span.to = std::max(span.to, part.to);
            span.add(part);
        } else {
            line.append(part);
        }
    };
    for (const Poll &poll : detail) {
        if (poll.address != address)
            continue;
        Span minute = newSpan(spanStart(poll.at, MinuteMs), MinuteMs, address);
        minute.add(poll.answered, poll.ms);
        take(minute);
    }
    for (const Span &span : later.value(address))
        take(span);
    return line;
}

// Counts entries, not polls: a span holding many polls counts once.
int StabilityRecord::historySize() const
{
    int size = detail.size();
    for (const QVector<Span> &list : later)
        size += list.size();
    return size;
}
