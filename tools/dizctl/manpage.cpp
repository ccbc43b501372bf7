/*
 * Builds a roff manual page as one growing string. The constructor writes the .TH title and the
 * NAME section, and each later call appends, so sections appear in call order. text() returns the
 * page so far.
 */
#include "manpage.h"

#include <QStringList>

ManPage::ManPage(const QString &program, const QString &version, const QString &summary)
{
    // The date field of .TH is left empty, and the title is the program name upper-cased: "dizctl"
    // becomes "DIZCTL".
    page = QStringLiteral(".TH %1 1 \"\" \"%2 %3\" \"User Commands\"\n").arg(program.toUpper(), program, version)
         + QStringLiteral(".SH NAME\n%1 \\- %2\n").arg(program, escaped(summary));
}

void ManPage::heading(const QString &name)
{
    page += QStringLiteral(".SH %1\n").arg(name);
}

void ManPage::section(const QString &name, const QString &text)
{
    heading(name);
    literal(text);
}

void ManPage::subsection(const QString &name, const QString &text)
{
    page += QStringLiteral(".SS %1\n").arg(name);
    literal(text);
}

void ManPage::literal(const QString &text)
{
    page += QStringLiteral(".nf\n");
    // Trimming drops leading and trailing blank lines. Each line is escaped on its own because
    // roff treats a leading dot or quote per line.
    for (const QString &line : text.trimmed().split(QLatin1Char('\n')))
        page += escaped(line) + QLatin1Char('\n');
    page += QStringLiteral(".fi\n");
}

QString ManPage::escaped(const QString &line)
{
    QString text = line;
    // Backslashes are escaped first; if '-' were done first, the backslashes it adds would be
    // turned into \e as well.
    text.replace(QLatin1Char('\\'), QStringLiteral("\\e"));
    text.replace(QLatin1Char('-'), QStringLiteral("\\-"));
    // The zero-width \& keeps a line that begins with '.' or '\'' from being read as a request.
    if (text.startsWith(QLatin1Char('.')) || text.startsWith(QLatin1Char('\'')))
        text.prepend(QStringLiteral("\\&"));
    return text;
}
