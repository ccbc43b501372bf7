#ifndef TESTS_CHANNELS_H
#define TESTS_CHANNELS_H

#include <QString>
#include <QStringList>

// Channel texts as the channel plan writes them: "868.725 MHz".
inline QStringList channels(int firstKHz, int stepKHz, int count)
{
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts << QString::number((firstKHz + i * stepKHz) / 1000.0, 'f', 3) + QStringLiteral(" MHz");
    return texts;
}

#endif // TESTS_CHANNELS_H
