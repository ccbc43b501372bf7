#ifndef TESTS_WORKDIR_H
#define TESTS_WORKDIR_H

#include <QDir>
#include <QTemporaryDir>

// Runs a test in a fresh, empty working directory (where "diz.ini" and
// "test_diz" live) and restores the previous one afterwards.
class TempWorkDir
{
public:
    TempWorkDir() : previous(QDir::currentPath()) { QDir::setCurrent(dir.path()); }
    ~TempWorkDir() { QDir::setCurrent(previous); }
    QString path() const { return dir.path(); }
    QString filePath(const QString &name) const { return dir.filePath(name); }

private:
    QTemporaryDir dir;
    QString previous;
};

#endif // TESTS_WORKDIR_H
