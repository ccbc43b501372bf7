#ifndef STABILITYTALLY_H
#define STABILITYTALLY_H

#include <QByteArray>
#include <QList>

// The stability check's polls, per remote address: how many polling windows
// ended and how many of them brought the remote's answer. A poll still
// waiting when the check stops is not counted.
class StabilityTally
{
public:
    struct Row {
        int address = 0;
        int polls = 0;
        int answered = 0;
        // Answered polls over all polls; 0 when there were none.
        double share() const { return polls > 0 ? double(answered) / polls : 0; }
    };

    explicit StabilityTally(const QByteArray &addresses = QByteArray());

    // A polling window ended; `request` is the poll that was sent.
    void count(const QByteArray &request, bool answered);
    const QList<Row> &rows() const { return table; }
    int polls() const;

private:
    QList<Row> table;
};

#endif // STABILITYTALLY_H
