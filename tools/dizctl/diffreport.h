#ifndef DIFFREPORT_H
#define DIFFREPORT_H

#include "exitstatus.h"

#include "model/configdiff.h"

#include <QJsonObject>
#include <QString>

// What 'diff' says of two configurations: the fields that differ side by
// side, link rows marked, as lines for people or one JSON object; and the
// exit status it ends with.
class DiffReport
{
public:
    DiffReport(const ConfigDiff &diff, const QString &leftName, const QString &rightName);

    // Ok when equal, LinkBreaks when the two ends would not hear each other, else Different.
    ExitStatus status() const;
    QString text() const;
    QJsonObject object() const;

private:
    const ConfigDiff &diff;
    QString leftName;
    QString rightName;
};

#endif // DIFFREPORT_H
