#ifndef CONFIGDIFF_H
#define CONFIGDIFF_H

#include "model/rangesettings.h"

#include <QList>
#include <QString>

class ConfigModel;

// What differs between two configurations, field by field in the user's
// terms (model/configfields.h), left against right: above all the two ends
// of one link, which must agree on their link fields and each hear the
// other's signal through its RX filter, or never hear each other.
class ConfigDiff
{
public:
    struct Row {
        QString key;   // the field's key ("channel_mhz"); "byte_<offset>" for a byte no field names
        QString label; // translated: "channel"
        QString left;  // "868.750 MHz"
        QString right;
        bool link = false; // the two ends of a link will not hear each other for this row
    };

    ConfigDiff(const ConfigModel &left, const ConfigModel &right);

    const QList<Row> &rows() const { return table; }
    bool isEmpty() const { return table.isEmpty(); }
    // A link field differs, or one side's RX filter is narrower than the
    // other end's signal band.
    bool linkBreaks() const;

    // "link: these two will not hear each other", translated: what marks a link row.
    static QString linkText();

private:
    void addFilterRow(const ConfigModel &left, const ConfigModel &right);

    QList<Row> table;
};

#endif // CONFIGDIFF_H
