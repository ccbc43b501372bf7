/*
 * Lets a command read its input from standard input and write its output to standard output when
 * the file name given is "-". The whole input is gathered in memory in 4096-byte chunks up to the
 * caller's limit, and output is written and flushed in one go. Both report a failure as a short
 * phrase for the caller's own message.
 */
#include "standardstream.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace StandardStream {

bool isNamed(const QString &name)
{
    return name == QLatin1String("-");
}

bool readAll(qint64 largest, QByteArray *bytes, QString *problem)
{
    bytes->clear();
    char chunk[4096];
    for (;;) {
        const size_t got = std::fread(chunk, 1, sizeof chunk, stdin);
        bytes->append(chunk, int(got));
        // The limit is checked after each chunk, so input of exactly `largest` bytes passes and
        // one byte more fails, e.g. 65536 passes and 65537 fails with largest 65536.
        if (bytes->size() > largest) {
            *problem = QStringLiteral("larger than %1 bytes").arg(largest);
            bytes->clear();
            return false;
        }
        // A short read means end of input or an error; ferror below tells the two apart.
        if (got < sizeof chunk)
            break;
    }
    if (std::ferror(stdin)) {
        *problem = QStringLiteral("cannot be read: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        bytes->clear();
        return false;
    }
    return true;
}

bool write(const QByteArray &bytes, QString *problem)
{
    // Cleared first so strerror below does not report an errno left over from an earlier call.
    errno = 0;
    const bool written = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size())
                      && std::fflush(stdout) == 0;
    if (!written)
        *problem = QStringLiteral("cannot be written: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    return written;
}

QString inputName()
{
    return QStringLiteral("standard input");
}

QString outputName()
{
    return QStringLiteral("standard output");
}

} // namespace StandardStream
