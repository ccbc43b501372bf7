#ifndef RESULTPRINTER_H
#define RESULTPRINTER_H

#include <QJsonObject>
#include <QString>

// Where dizctl's output goes: results on stdout, as lines of words or, with
// --json, one JSON object per line; problems in words on stderr either way.
class ResultPrinter
{
public:
    explicit ResultPrinter(bool json) : asJson(json) {}

    bool json() const { return asJson; }
    // A result: `text` for people, `object` for --json.
    void result(const QString &text, const QJsonObject &object) const;
    void problem(const QString &text) const;

    // Writes to stdout / stderr as they are.
    static void out(const QString &text);
    static void err(const QString &text);

private:
    bool asJson;
};

#endif // RESULTPRINTER_H
