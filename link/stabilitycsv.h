#ifndef STABILITYCSV_H
#define STABILITYCSV_H

#include <QByteArray>
#include <QString>

class StabilityRecord;

// The stability check's record as a table for a commissioning report: one
// row per poll kept ("poll"), one per span of later polls ("span"), then one
// per address over the whole run ("summary"). Times are ISO 8601 in UTC;
// reply times in milliseconds, empty where no poll was answered.
struct StabilityCsv {
    static const char *const Header;

    static QByteArray text(const StabilityRecord &record);
    // Written whole or not at all; false with the reason in `problem`.
    static bool save(const QString &path, const StabilityRecord &record, QString *problem);
};

#endif // STABILITYCSV_H
