#ifndef STABILITYTALLY_H
#define STABILITYTALLY_H

#include "link/stabilityrecord.h"

#include <QByteArray>
#include <QList>
#include <QString>

class QJsonObject;

// The stability check's polls for the addresses asked for, in their order:
// how many polling windows ended, how many brought the remote's answer and
// how soon. A poll still waiting when the check stops is not counted; a poll
// of an address not asked for neither.
class StabilityTally
{
public:
    using Row = StabilityRecord::Figures;

    explicit StabilityTally(const QByteArray &addresses = QByteArray());

    // A polling window ended at `atMs`; `request` is the poll that was sent.
    void count(const QByteArray &request, bool answered, int replyMs, qint64 atMs);
    // One row per address asked for, in their order (the command line takes
    // each address once).
    QList<Row> rows() const;
    int polls() const { return total; }

    // What a row adds to its line: "2 timed out, reply 41 ms (min 38, mean 40.5, max 44)".
    static QString timesText(const Row &row);
    // The same as "timed_out", "last_ms", "min_ms", "mean_ms", "max_ms"; the
    // times are null when no poll was answered.
    static void describe(const Row &row, QJsonObject *object);

private:
    QByteArray addresses;
    StabilityRecord kept;
    int total = 0;
};

#endif // STABILITYTALLY_H
