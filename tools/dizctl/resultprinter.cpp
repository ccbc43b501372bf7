#include "resultprinter.h"

#include <QJsonDocument>

#include <cstdio>

void ResultPrinter::result(const QString &text, const QJsonObject &object) const
{
    if (asJson)
        out(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)) + '\n');
    else
        out(text.endsWith('\n') ? text : text + '\n');
}

void ResultPrinter::problem(const QString &text) const
{
    err(QStringLiteral("dizctl: %1\n").arg(text));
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
