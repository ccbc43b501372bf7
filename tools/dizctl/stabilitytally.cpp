/*
 * Counts each ended polling window against the address whose test poll it was, and turns the kept
 * figures into one row per address, in words or JSON. count() compares the sent bytes with each
 * address's poll in order and records the first match. A poll of an address not asked for leaves
 * both the record and the total unchanged. timesText and describe render the same Row, leaving
 * reply times out when no reply was timed.
 */
#include "stabilitytally.h"

#include "link/requestcatalogue.h"

#include <QJsonObject>
#include <QJsonValue>

StabilityTally::StabilityTally(const QByteArray &addresses)
    : addresses(addresses)
{
}

void StabilityTally::count(const QByteArray &request, bool answered, int replyMs, qint64 atMs)
{
    for (char address : std::as_const(addresses)) {
        // Each address's poll request is built again for every poll counted and compared byte for
        // byte.
        if (testPollRequest(quint8(address)) == request) {
            kept.add(atMs, quint8(address), answered, replyMs);
            ++total;
            return;
        }
    }
}

QList<StabilityTally::Row> StabilityTally::rows() const
{
    QList<Row> table;
    for (char address : addresses)
        table << kept.figuresOf(quint8(address));
    return table;
}

QString StabilityTally::timesText(const Row &row)
{
    const StabilityRecord::Times &t = row.times;
    const QString timedOut = QStringLiteral("%1 timed out").arg(row.timedOut());
    // With no reply timed only the timeouts are given: "5 timed out, no reply timed".
    if (t.count == 0)
        return timedOut + QStringLiteral(", no reply timed");
    return timedOut + QStringLiteral(", reply %1 ms (min %2, mean %3, max %4)")
                          .arg(t.last)
                          .arg(t.min)
                          .arg(t.mean(), 0, 'f', 1)
                          .arg(t.max);
}

void StabilityTally::describe(const Row &row, QJsonObject *object)
{
    const StabilityRecord::Times &t = row.times;
    const bool timed = t.count > 0;
    object->insert(QStringLiteral("timed_out"), row.timedOut());
    // Null rather than 0, so a reader can tell "no reply timed" from a 0 ms reply.
    object->insert(QStringLiteral("last_ms"), timed ? QJsonValue(t.last) : QJsonValue());
    object->insert(QStringLiteral("min_ms"), timed ? QJsonValue(t.min) : QJsonValue());
    object->insert(QStringLiteral("mean_ms"), timed ? QJsonValue(t.mean()) : QJsonValue());
    object->insert(QStringLiteral("max_ms"), timed ? QJsonValue(t.max) : QJsonValue());
}
