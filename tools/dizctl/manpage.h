#ifndef MANPAGE_H
#define MANPAGE_H

#include <QString>

// A manual page in roff, from plain texts: each section's text is kept as
// it is laid out (no filling), so the page reads as the help does.
class ManPage
{
public:
    ManPage(const QString &program, const QString &version, const QString &summary);

    void heading(const QString &name);
    void section(const QString &name, const QString &text);
    void subsection(const QString &name, const QString &text);
    QString text() const { return page; }

private:
    void literal(const QString &text);
    // A text line as roff shows it: backslashes and leading dots or quotes kept.
    static QString escaped(const QString &line);

    QString page;
};

#endif // MANPAGE_H
