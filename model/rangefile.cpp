#include "model/rangefile.h"

#include <QSettings>

QVariant rangeFileValue(const QString &group, const QString &key, const QVariant &fallback)
{
    QSettings ini(QStringLiteral("diz.ini"), QSettings::IniFormat);
    ini.beginGroup(group);
    const QVariant value = ini.value(key, fallback);
    ini.endGroup();
    return value;
}
