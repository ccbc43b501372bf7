#ifndef CONFIGREPORT_H
#define CONFIGREPORT_H

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

class ConfigModel;
struct DerivedFigures;
struct RangeSettings;

// A configuration in the user's terms, as 'dizctl show' prints it: every
// field of the table (model/configfields.h), then the figures it derives
// (average rate, frame time, signal band, distance, channel plan,
// identification code), as aligned lines for people or as one JSON object. The figures follow what the range file said.
class ConfigReport
{
public:
    struct Row {
        QString key;   // JSON name: "serial_speed"
        QString label; // "serial speed"
        QString text;  // "19200 bps"
        QJsonValue value;
    };

    ConfigReport(const RangeSettings &range, const ConfigModel &model);

    // The identification code as the report gives it: "04 16 22 10 00".
    static QString identCodeText(const RangeSettings &range, const ConfigModel &model);

    const QList<Row> &rows() const { return table; }
    QStringList lines() const;
    QJsonObject object() const;

private:
    void add(const char *key, const char *label, const QString &text, const QJsonValue &value);
    void addFields(const DerivedFigures &f, const ConfigModel &model);
    void addDerived(const DerivedFigures &f);
    static QString identCodeText(const DerivedFigures &f);

    QList<Row> table;
};

#endif // CONFIGREPORT_H
