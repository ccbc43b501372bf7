#ifndef TESTS_RANGEFILES_H
#define TESTS_RANGEFILES_H

#include "model/rangefile.h"
#include "support/workdir.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// No range file: every key at its built-in value.
inline const RangeSettings NoRangeFile;

// What a range file of this text says, as its reader gives it: the file is
// written where nothing else looks, and no working directory changes. Its
// problems name the file by that path.
inline RangeSettings rangeSettingsOf(const QByteArray &ini)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("diz.ini"));
    if (!writeFile(path, ini)) {
        QTest::qFail("cannot write the range file", __FILE__, __LINE__);
        return RangeSettings();
    }
    return RangeFile(path).settings();
}

// The reader logs each problem of such a file once, after the file's path.
inline void expectRangeProblem(const QString &problem)
{
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("/diz\\.ini: ") + QRegularExpression::escape(problem) + '$'));
}

#endif // TESTS_RANGEFILES_H
