#ifndef TESTS_LOOKUP_H
#define TESTS_LOOKUP_H

#include <QProgressBar>
#include <QString>
#include <QWidget>

// The first child of type T showing `text` (a caption or label), or nullptr:
// the tests find controls the way a user does, by what they read.
template <class T>
T *withText(const QWidget *parent, const QString &text)
{
    for (T *child : parent->findChildren<T *>())
        if (child->text() == text)
            return child;
    return nullptr;
}

// The window's sequence progress bar, not the radio panel's "Distance %" gauge.
inline QProgressBar *sequenceProgress(const QWidget *window)
{
    for (QProgressBar *p : window->findChildren<QProgressBar *>())
        if (p->format() != QLatin1String("Distance %"))
            return p;
    return nullptr;
}

// The radio panel's "Distance %" gauge.
inline QProgressBar *distanceGauge(const QWidget *window)
{
    for (QProgressBar *p : window->findChildren<QProgressBar *>())
        if (p->format() == QLatin1String("Distance %"))
            return p;
    return nullptr;
}

#endif // TESTS_LOOKUP_H
