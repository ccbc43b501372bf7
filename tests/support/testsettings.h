#ifndef TESTS_TESTSETTINGS_H
#define TESTS_TESTSETTINGS_H

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QString>

// Points the application's default settings store at a test directory, so a
// test never reads or writes the user's own remembered port. The system scope
// is pinned too: QSettings falls back to it, and a machine-wide file must not
// leak into a test.
inline void useTestSettings(const QString &application, const QString &directory)
{
    QCoreApplication::setOrganizationName(QStringLiteral("DizTest"));
    QCoreApplication::setApplicationName(application);
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, directory);
    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope,
                       QDir(directory).filePath(QStringLiteral("system")));
    // The application's data (the backups WRITE keeps) goes there too.
    qputenv("XDG_DATA_HOME", QDir(directory).filePath(QStringLiteral("data")).toLocal8Bit());
}

#endif // TESTS_TESTSETTINGS_H
