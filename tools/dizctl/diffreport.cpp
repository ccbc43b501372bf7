/*
 * Turns a ConfigDiff into what the diff command prints, as aligned text or one JSON object, and
 * picks its exit status. The report keeps a reference to the diff, so the diff must outlive it.
 * Both text() and object() take their status from status(), so the JSON "exit" field matches the
 * status the caller returns.
 */
#include "diffreport.h"

#include <QJsonArray>
#include <QStringList>

DiffReport::DiffReport(const ConfigDiff &diff, const QString &leftName, const QString &rightName)
    : diff(diff)
    , leftName(leftName)
    , rightName(rightName)
{
}

ExitStatus DiffReport::status() const
{
    // An empty diff is Ok. If any row breaks the link, LinkBreaks wins over a plain difference.
    if (diff.isEmpty())
        return ExitStatus::Ok;
    return diff.linkBreaks() ? ExitStatus::LinkBreaks : ExitStatus::Different;
}

QString DiffReport::text() const
{
    if (diff.isEmpty())
        return QStringLiteral("%1 and %2 hold the same configuration").arg(leftName, rightName);
    // The widths start from the two names, so the header's name columns line up with the values
    // beneath them.
    int labelWidth = 0;
    int leftWidth = leftName.size();
    int rightWidth = rightName.size();
    for (const ConfigDiff::Row &row : diff.rows()) {
        labelWidth = qMax(labelWidth, row.label.size());
        leftWidth = qMax(leftWidth, row.left.size());
        rightWidth = qMax(rightWidth, row.right.size());
    }
    // The header's first column is blank and as wide as the longest label.
    QStringList lines{QStringLiteral("%1  %2  %3").arg(QString(labelWidth, QLatin1Char(' ')),
                                                       leftName.leftJustified(leftWidth), rightName)};
    for (const ConfigDiff::Row &row : diff.rows()) {
        // The right column is padded only on link rows, so the link text lines up while other rows
        // carry no trailing spaces.
        const QString line = QStringLiteral("%1  %2  %3")
                                 .arg(row.label.leftJustified(labelWidth), row.left.leftJustified(leftWidth),
                                      row.link ? row.right.leftJustified(rightWidth) : row.right);
        lines << (row.link ? line + QStringLiteral("  ") + ConfigDiff::linkText() : line);
    }
    return lines.join(QLatin1Char('\n'));
}

QJsonObject DiffReport::object() const
{
    QJsonArray rows;
    for (const ConfigDiff::Row &row : diff.rows()) {
        QJsonObject object;
        object.insert(QStringLiteral("key"), row.key);
        object.insert(QStringLiteral("label"), row.label);
        object.insert(QStringLiteral("left"), row.left);
        object.insert(QStringLiteral("right"), row.right);
        object.insert(QStringLiteral("link"), row.link);
        rows << object;
    }
    QJsonObject object;
    object.insert(QStringLiteral("left"), leftName);
    object.insert(QStringLiteral("right"), rightName);
    // Both the status's name and its numeric value are given, along with each row in
    // "differences".
    object.insert(QStringLiteral("status"), QLatin1String(exitStatusName(status())));
    object.insert(QStringLiteral("exit"), int(status()));
    object.insert(QStringLiteral("link_breaks"), diff.linkBreaks());
    object.insert(QStringLiteral("differences"), rows);
    return object;
}
