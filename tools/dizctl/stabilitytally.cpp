#include "stabilitytally.h"

#include "link/requestcatalogue.h"

StabilityTally::StabilityTally(const QByteArray &addresses)
{
    for (char address : addresses) {
        Row row;
        row.address = quint8(address);
        table << row;
    }
}

void StabilityTally::count(const QByteArray &request, bool answered)
{
    for (Row &row : table) {
        if (testPollRequest(quint8(row.address)) == request) {
            ++row.polls;
            if (answered)
                ++row.answered;
            return;
        }
    }
}

int StabilityTally::polls() const
{
    int total = 0;
    for (const Row &row : table)
        total += row.polls;
    return total;
}
