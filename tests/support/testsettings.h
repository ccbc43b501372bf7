#ifndef TESTS_TESTSETTINGS_H
#define TESTS_TESTSETTINGS_H

#include <QCoreApplication>
#include <QSettings>
#include <QString>

// Points the application's default settings store at a test directory, so a
// test never reads or writes the user's own remembered port.
inline void useTestSettings(const QString &application, const QString &directory)
{
    QCoreApplication::setOrganizationName(QStringLiteral("DizTest"));
    QCoreApplication::setApplicationName(application);
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, directory);
}

#endif // TESTS_TESTSETTINGS_H
