#ifndef TESTS_WINDOWTITLE_H
#define TESTS_WINDOWTITLE_H

#include <QString>
#include <QWidget>

// The title as the window system shows it: the modified marker "[*]" reads
// "*" while closing would lose changes, and nothing otherwise.
inline QString shownTitle(const QWidget *window)
{
    QString title = window->windowTitle();
    return title.replace(QLatin1String("[*]"), window->isWindowModified() ? QStringLiteral("*") : QString());
}

#endif // TESTS_WINDOWTITLE_H
