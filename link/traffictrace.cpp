#include "link/traffictrace.h"

#include "model/logging.h"

TrafficTrace::TrafficTrace()
{
    clock.start();
}

bool TrafficTrace::setFile(const QString &path, QString *error)
{
    file.close();
    file.setFileName(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

void TrafficTrace::sent(TypeParser kind, const QByteArray &bytes, bool resend)
{
    line(QStringLiteral("%1 %2 %3")
             .arg(resend ? QLatin1String("resend") : QLatin1String("send  "), QLatin1String(typeParserName(kind)),
                  QString::fromLatin1(bytes.toHex(' '))));
}

void TrafficTrace::received(TypeParser kind, const QByteArray &bytes)
{
    line(QStringLiteral("recv   %1 %2").arg(QLatin1String(typeParserName(kind)), QString::fromLatin1(bytes.toHex(' '))));
}

void TrafficTrace::timedOut(TypeParser kind)
{
    line(QStringLiteral("timeout %1").arg(QLatin1String(typeParserName(kind))));
}

void TrafficTrace::event(const QString &text)
{
    line(text);
}

void TrafficTrace::line(const QString &text)
{
    const QString stamped = QStringLiteral("%1 ms  %2").arg(clock.elapsed(), 8).arg(text);
    qCDebug(lcLink).noquote() << stamped;
    if (file.isOpen()) {
        file.write(stamped.toUtf8() + '\n');
        file.flush();
    }
}
