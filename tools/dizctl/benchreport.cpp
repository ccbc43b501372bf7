/*
 * Turns one bench unit into a line for people, a JSON object or a CSV row, and appends units to a
 * report file. The file's suffix decides the form. BenchReport is built from the path, open() is
 * called once and writes the CSV header into an empty file, and then add() writes one flushed line
 * per unit.
 */
#include "benchreport.h"

#include "resultprinter.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>

namespace {

// text(), object() and csvRow() all use this format, so every form of a unit shows the same start
// time, with no time zone.
const char TimeFormat[] = "yyyy-MM-ddTHH:mm:ss";
// A CSV field, quoted when it holds a separator, a quote or a line break.
QString csvField(QString text)
{
    // Plain text is returned unchanged. Quotes are doubled before the field is wrapped, so `say
    // "x"` becomes `"say ""x"""`.
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    text.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// The suffix is taken after the last dot and compared ignoring case, so "log.tar.CSV" counts as
// CSV.
bool hasSuffix(const QString &path, const char *suffix)
{
    return QFileInfo(path).suffix().compare(QLatin1String(suffix), Qt::CaseInsensitive) == 0;
}

} // namespace

// Statuses without their own word fall back to exitStatusName, so a new ExitStatus still gets a
// readable result.
QString BenchUnit::result() const
{
    switch (status) {
    case ExitStatus::Ok:
        return QStringLiteral("verified");
    case ExitStatus::VerifyMismatch:
        return QStringLiteral("mismatch");
    case ExitStatus::NoAnswer:
        return QStringLiteral("no answer");
    case ExitStatus::PortError:
        return QStringLiteral("port error");
    default:
        return QString::fromLatin1(exitStatusName(status));
    }
}

// Empty serial, firmware, hardware and code fields print as orDash gives them. The message is
// added only when the unit was not verified.
QString BenchUnit::text() const
{
    QString line = QStringLiteral("%1  %2  serial %3  firmware %4  hardware %5  code %6  %7  %8 ms")
                       .arg(started.toString(QLatin1String(TimeFormat)), port, ResultPrinter::orDash(serial),
                            ResultPrinter::orDash(firmware), ResultPrinter::orDash(hardware),
                            ResultPrinter::orDash(identCode), result())
                       .arg(ms);
    if (!verified())
        line += QStringLiteral("  (%1)").arg(message);
    return line;
}

// Empty strings stay empty here, with no dash. Both the status name and its number are kept, so
// readers can use either.
QJsonObject BenchUnit::object() const
{
    QJsonObject object;
    object.insert(QStringLiteral("time"), started.toString(QLatin1String(TimeFormat)));
    object.insert(QStringLiteral("port"), port);
    object.insert(QStringLiteral("serial"), serial);
    object.insert(QStringLiteral("firmware"), firmware);
    object.insert(QStringLiteral("hardware"), hardware);
    object.insert(QStringLiteral("identification_code"), identCode);
    object.insert(QStringLiteral("result"), result());
    object.insert(QStringLiteral("status"), QLatin1String(exitStatusName(status)));
    object.insert(QStringLiteral("exit"), int(status));
    object.insert(QStringLiteral("message"), message);
    object.insert(QStringLiteral("ms"), ms);
    object.insert(QStringLiteral("backup"), backup);
    return object;
}

QString BenchUnit::csvHeader()
{
    return QStringLiteral("time,port,serial,firmware,hardware,identification_code,result,ms,message,backup");
}

// The fields follow csvHeader's column order, and that order must be kept when either one changes.
// Only serial goes through orDash.
QString BenchUnit::csvRow() const
{
    const QStringList fields = {started.toString(QLatin1String(TimeFormat)), port, ResultPrinter::orDash(serial),
                                firmware, hardware, identCode, result(), QString::number(ms), message, backup};
    QStringList quoted;
    for (const QString &field : fields)
        quoted << csvField(field);
    return quoted.join(QLatin1Char(','));
}

bool BenchReport::isReportName(const QString &path)
{
    return hasSuffix(path, "csv") || hasSuffix(path, "jsonl");
}

BenchReport::BenchReport(const QString &path)
    : file(path)
    , csv(hasSuffix(path, "csv"))
{
}

bool BenchReport::open(QString *problem)
{
    // Append keeps lines from earlier runs, and Text mode writes the platform's line ending.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        *problem = QStringLiteral("the report %1 cannot be written (%2)")
                       .arg(QDir::toNativeSeparators(file.fileName()), file.errorString());
        return false;
    }
    // This short-circuits: a JSON-lines file or a CSV file that already has content gets no
    // header.
    return !csv || file.size() > 0 || writeLine(BenchUnit::csvHeader(), problem);
}

bool BenchReport::add(const BenchUnit &unit, QString *problem)
{
    if (csv)
        return writeLine(unit.csvRow(), problem);
    return writeLine(QString::fromUtf8(QJsonDocument(unit.object()).toJson(QJsonDocument::Compact)), problem);
}

// Each line is flushed as soon as it is written, so units already reported stay in the file if a
// later one fails. A short write or a failed flush both count as failure.
bool BenchReport::writeLine(const QString &line, QString *problem)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    if (file.write(bytes) == bytes.size() && file.flush())
        return true;
    *problem = QStringLiteral("a line could not be added to the report %1 (%2)")
                   .arg(QDir::toNativeSeparators(file.fileName()), file.errorString());
    return false;
}
