#ifndef BENCHREPORT_H
#define BENCHREPORT_H

#include "exitstatus.h"

#include <QDateTime>
#include <QFile>
#include <QJsonObject>
#include <QString>
#include <QStringList>

// One unit the bench configured, as its line says it.
struct BenchUnit {
    QDateTime started;
    QString port;
    QString serial;    // the USB adapter's serial number; empty when none
    QString firmware;  // empty when READ did not bring it
    QString hardware;
    QString identCode; // of the configuration READ found, as 'show' writes it
    ExitStatus status = ExitStatus::Ok;
    QString message;   // the WRITE's outcome in words
    qint64 ms = 0;
    QString backup;    // where what the unit held is kept; empty when nowhere

    bool verified() const { return status == ExitStatus::Ok; }
    // "verified", "mismatch", "no answer", "port error"
    QString result() const;
    // The unit's line for people.
    QString text() const;
    QJsonObject object() const;
    // The unit as a row of the CSV report, and the names of its columns.
    QString csvRow() const;
    static QString csvHeader();
};

// The file each unit's line is added to as it ends: CSV (with a header line
// when the file is new or empty) or JSON lines, by the file's suffix.
class BenchReport
{
public:
    static bool isReportName(const QString &path);

    explicit BenchReport(const QString &path);

    // Opens the file for adding; false with `problem` said when it cannot be written.
    bool open(QString *problem);
    bool add(const BenchUnit &unit, QString *problem);

private:
    bool writeLine(const QString &line, QString *problem);

    QFile file;
    bool csv;
};

#endif // BENCHREPORT_H
