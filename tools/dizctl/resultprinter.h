#ifndef RESULTPRINTER_H
#define RESULTPRINTER_H

#include <QJsonObject>
#include <QString>

// Where dizctl's output goes: results on stdout, as lines of words or, with
// --json, one JSON object per line; problems in words on stderr either way.
// Quiet, only problems reach stderr. While stdout carries a file (-o -),
// results go to stderr instead, and quiet drops them.
class ResultPrinter
{
public:
    explicit ResultPrinter(bool json, bool quiet = false) : asJson(json), isQuiet(quiet) {}

    bool json() const { return asJson; }
    // A result: `text` for people, `object` for --json.
    void result(const QString &text, const QJsonObject &object) const;
    void problem(const QString &text) const;
    // Said on stderr unless quiet: where something went, what was ignored.
    void note(const QString &text) const;
    // The words of a usage error on stderr; with --json also {"error": "usage", "message": ...} on stdout.
    void usage(const QString &text) const;
    // Stdout carries a file from now on.
    void giveStdoutAway() { stdoutTaken = true; }

    // A figure in a line of words, "-" where it is not known.
    static QString orDash(const QString &text);

    // Writes to stdout / stderr as they are.
    static void out(const QString &text);
    static void err(const QString &text);

private:
    QString line(const QString &text, const QJsonObject &object) const;

    bool asJson;
    bool isQuiet;
    bool stdoutTaken = false;
};

#endif // RESULTPRINTER_H
