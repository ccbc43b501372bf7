#ifndef RANGEFILE_H
#define RANGEFILE_H

#include <QString>
#include <QVariant>

// The optional, hand-kept range file "diz.ini" in the working directory that
// tunes the calculations. It is opened afresh at every read, so an edit takes
// effect at once, and never written.
QVariant rangeFileValue(const QString &group, const QString &key, const QVariant &fallback);

#endif // RANGEFILE_H
