/*
 * Writes timestamped trace lines to the link debug category and, when a file is open, appends them
 * to it. setFile chooses between standard error and a regular file opened through openRegular.
 * Every public method funnels into line, which stamps the time elapsed since construction and, on
 * a failed write, closes the file and calls the failure handler. sent, received and dropped first
 * ask wanted, so no hex text is built when nothing would read it.
 */
#include "link/traffictrace.h"

#include "model/logging.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstdio>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

QString notRegular(const QFileInfo &info)
{
    return info.isDir() ? QCoreApplication::translate("TrafficTrace", "it is a folder")
                        : QCoreApplication::translate("TrafficTrace", "it is not a regular file");
}

constexpr QIODevice::OpenMode AppendMode = QIODevice::WriteOnly | QIODevice::Append;

// Opens `path` for appending only if it is (or becomes) a regular file.
bool openRegular(QFile *file, const QString &path, QString *error)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        *error = notRegular(info);
        return false;
    }
#ifdef Q_OS_UNIX
    // Never waits, even if a FIFO took the name after the check above; what
    // was opened is checked again.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        *error = qt_error_string(errno);
        return false;
    }
    struct stat opened;
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        *error = notRegular(QFileInfo(path));
        return false;
    }
    // With AutoCloseHandle the descriptor passes to QFile, which closes it later; only if QFile
    // refuses it is it closed here.
    if (file->open(fd, AppendMode, QFileDevice::AutoCloseHandle))
        return true;
    ::close(fd);
#else
    file->setFileName(path);
    if (file->open(AppendMode))
        return true;
#endif
    *error = file->errorString();
    return false;
}

} // namespace

TrafficTrace::TrafficTrace()
{
    clock.start();
}

void TrafficTrace::ignoreBrokenPipe()
{
#ifdef SIGPIPE
    std::signal(SIGPIPE, SIG_IGN);
#endif
}

bool TrafficTrace::setFile(const QString &path, QString *error)
{
    // The previous file closes first, so a failed setFile leaves tracing to a file stopped.
    file.close();
    QString reason;
    // For "-", DontCloseHandle leaves standard error open when the trace closes; that branch sets
    // no reason, so the error falls back to file.errorString().
    const bool open = path == QLatin1String(StandardError)
                          ? file.open(fileno(stderr), QIODevice::WriteOnly, QFileDevice::DontCloseHandle)
                          : openRegular(&file, path, &reason);
    if (!open && error)
        *error = reason.isEmpty() ? file.errorString() : reason;
    return open;
}

void TrafficTrace::sent(TypeParser kind, const QByteArray &bytes, bool resend)
{
    if (!wanted())
        return;
    line(QStringLiteral("%1 %2 %3")
             .arg(resend ? QLatin1String("resend") : QLatin1String("send  "), QLatin1String(typeParserName(kind)),
                  QString::fromLatin1(bytes.toHex(' '))));
}

void TrafficTrace::received(TypeParser kind, const QByteArray &bytes)
{
    if (!wanted())
        return;
    line(QStringLiteral("recv   %1 %2").arg(QLatin1String(typeParserName(kind)), QString::fromLatin1(bytes.toHex(' '))));
}

void TrafficTrace::dropped(const QByteArray &bytes)
{
    if (!wanted())
        return;
    line(QStringLiteral("recv   (nothing asked, dropped) %1").arg(QString::fromLatin1(bytes.toHex(' '))));
}

void TrafficTrace::timedOut(TypeParser kind)
{
    // timedOut and event skip wanted: there are no bytes to turn into hex.
    line(QStringLiteral("timeout %1").arg(QLatin1String(typeParserName(kind))));
}

void TrafficTrace::event(const QString &text)
{
    line(text);
}

bool TrafficTrace::wanted() const
{
    // A line in hex costs three times the bytes: made only for a reader.
    return file.isOpen() || lcLink().isDebugEnabled();
}

void TrafficTrace::line(const QString &text)
{
    // The elapsed time is right-aligned in eight characters, e.g. 1234 gives "    1234 ms  "
    // before the text.
    const QString stamped = QStringLiteral("%1 ms  %2").arg(clock.elapsed(), 8).arg(text);
    qCDebug(lcLink).noquote() << stamped;
    if (!file.isOpen())
        return;
    const QByteArray bytes = stamped.toUtf8() + '\n';
    // A short write or a failed flush counts as a failure. Flushing after every line hands each
    // line to the system as soon as it is written.
    if (file.write(bytes) != bytes.size() || !file.flush())
        fail();
}

void TrafficTrace::fail()
{
    // The reason is taken before closing. Once closed, the file is no longer written, so the
    // handler is not called again until a new file is set.
    const QString reason = file.errorString();
    file.close();
    if (onFailure)
        onFailure(reason);
}
