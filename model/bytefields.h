#ifndef BYTEFIELDS_H
#define BYTEFIELDS_H

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Little-endian field access inside the modem's byte blocks.
inline quint16 readU16(const quint8 *block, int offset)
{
    return quint16(block[offset] | (block[offset + 1] << 8));
}

inline quint32 readU32(const quint8 *block, int offset)
{
    return quint32(block[offset]) | (quint32(block[offset + 1]) << 8)
         | (quint32(block[offset + 2]) << 16) | (quint32(block[offset + 3]) << 24);
}

inline void writeU16(quint8 *block, int offset, quint16 v)
{
    block[offset] = quint8(v);
    block[offset + 1] = quint8(v >> 8);
}

inline void writeU32(quint8 *block, int offset, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        block[offset + i] = quint8(v >> (8 * i));
}

// A whole block as bytes, and back.
template <int N>
QByteArray blockBytes(const quint8 (&block)[N])
{
    return QByteArray(reinterpret_cast<const char *>(block), N);
}

// Copies bytes into a block; anything but exactly the block's size is refused.
template <int N>
bool setBlockBytes(quint8 (&block)[N], const QByteArray &bytes)
{
    if (bytes.size() != N)
        return false;
    for (int i = 0; i < N; ++i)
        block[i] = quint8(bytes.at(i));
    return true;
}

// One byte as the user is told of it: "0x0F".
inline QString hexByte(char byte)
{
    return QStringLiteral("0x%1").arg(QString::number(quint8(byte), 16).toUpper().rightJustified(2, QLatin1Char('0')));
}

#endif // BYTEFIELDS_H
