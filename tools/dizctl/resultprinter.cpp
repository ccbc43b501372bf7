/*
 * Sends each kind of output where it belongs. Results go to stdout until it is given away, then to
 * stderr unless quiet. Problems always go to stderr with a "dizctl: " prefix, and notes go the
 * same way unless quiet. Every write is flushed at once.
 */
#include "resultprinter.h"

#include <QJsonDocument>

#include <cstdio>

QString ResultPrinter::line(const QString &text, const QJsonObject &object) const
{
    // One JSON object on one compact line; in that mode `text` is not used, and in words `object`
    // is not.
    if (asJson)
        return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)) + '\n';
    // A newline is added only when the text lacks one, so a text that ends in one keeps a single
    // newline.
    return text.endsWith('\n') ? text : text + '\n';
}

void ResultPrinter::result(const QString &text, const QJsonObject &object) const
{
    // Once stdout carries a file, results move to stderr and quiet drops them.
    if (!stdoutTaken)
        out(line(text, object));
    else if (!isQuiet)
        err(line(text, object));
}

void ResultPrinter::note(const QString &text) const
{
    if (!isQuiet)
        problem(text);
}

void ResultPrinter::usage(const QString &text) const
{
    problem(text);
    if (!asJson)
        return;
    QJsonObject object;
    object.insert(QStringLiteral("error"), QStringLiteral("usage"));
    object.insert(QStringLiteral("message"), text);
    out(line(QString(), object));
}

void ResultPrinter::problem(const QString &text) const
{
    err(QStringLiteral("dizctl: %1\n").arg(text));
}

QString ResultPrinter::orDash(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("-") : text;
}

void ResultPrinter::out(const QString &text)
{
    std::fputs(text.toUtf8().constData(), stdout);
    std::fflush(stdout);
}

void ResultPrinter::err(const QString &text)
{
    std::fputs(text.toUtf8().constData(), stderr);
    std::fflush(stderr);
}
