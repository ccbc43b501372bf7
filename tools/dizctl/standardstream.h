#ifndef STANDARDSTREAM_H
#define STANDARDSTREAM_H

#include <QByteArray>
#include <QString>

// "-" in place of a file name: the file is read from standard input or
// written to standard output, whole, as bytes.
namespace StandardStream {

bool isNamed(const QString &name);
// Everything on standard input, up to `largest` bytes; false with the
// problem said as a phrase ("larger than 65536 bytes") when it is more or
// cannot be read.
bool readAll(qint64 largest, QByteArray *bytes, QString *problem);
// The bytes on standard output, all of them; false with the problem said.
bool write(const QByteArray &bytes, QString *problem);
// How a message names the stream.
QString inputName();
QString outputName();

} // namespace StandardStream

#endif // STANDARDSTREAM_H
