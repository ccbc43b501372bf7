/*
 * Turns the C-locale numbers of the value tables and channel labels into text in the window's
 * language, keeping the decimals they were written with. useLanguage sets the process-wide default
 * locale, which locale() and so every other function here reads, so it must run before texts are
 * built for them to follow the language.
 */
#include "model/numbertexts.h"

#include <QCoreApplication>

namespace {

// How a value table writes a number.
const QLocale &tableLocale()
{
    // The C locale reads and writes '.' as the separator, whatever language the window uses.
    static const QLocale c = QLocale::c();
    return c;
}

// A channel label: the frequency in MHz with its decimals, a space, "MHz".
struct ChannelLabel {
    bool valid = false;
    double mhz = 0;
    int decimals = 0;
};

// Reads "868.725 MHz" as 868.725 with 3 decimals; a label without the " MHz" ending, or with no
// number before it, stays invalid.
ChannelLabel parseChannel(const QString &label)
{
    const QString unit = QStringLiteral(" MHz");
    ChannelLabel parsed;
    if (!label.endsWith(unit))
        return parsed;
    const QString number = label.left(label.size() - unit.size());
    parsed.mhz = tableLocale().toDouble(number, &parsed.valid);
    const int point = number.indexOf(QLatin1Char('.'));
    parsed.decimals = point < 0 ? 0 : number.size() - point - 1;
    return parsed;
}

} // namespace

namespace NumberTexts {

void useLanguage(const QString &language)
{
    // Any other language, an empty one included, falls back to US English.
    QLocale window = language.startsWith(QLatin1String("ru")) ? QLocale(QLocale::Russian, QLocale::Russia)
                                                               : QLocale(QLocale::English, QLocale::UnitedStates);
    window.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(window);
}

QLocale locale()
{
    QLocale window;
    // Group separators are dropped again here, so a default locale set without the option still
    // writes "1200", not "1,200".
    window.setNumberOptions(window.numberOptions() | QLocale::OmitGroupSeparator);
    return window;
}

QString fixed(double value, int decimals)
{
    return locale().toString(value, 'f', decimals);
}

QString general(double value)
{
    // Qt 6 writes the exponent in capitals; the window's figures keep one look.
    return locale().toString(value, 'g', 6).toLower();
}

QString fromTable(const QString &number)
{
    bool ok = false;
    const double value = tableLocale().toDouble(number, &ok);
    if (!ok)
        return number;
    const int point = number.indexOf(QLatin1Char('.'));
    // The table's decimals are kept: "12.50" gives 2 and becomes "12,50" in Russian, and "-10"
    // gives 0.
    return fixed(value, point < 0 ? 0 : number.size() - point - 1);
}

QString channel(const QString &label)
{
    const ChannelLabel parsed = parseChannel(label);
    if (!parsed.valid)
        return label;
    return QCoreApplication::translate("NumberTexts", "%1 MHz").arg(fixed(parsed.mhz, parsed.decimals));
}

QString shortChannel(const QString &label)
{
    const ChannelLabel parsed = parseChannel(label);
    // For a text that is no channel label, characters 0-2 and 4-6 are taken as they stand, and
    // character 3 is skipped.
    if (!parsed.valid)
        return label.left(3) + QStringLiteral(".\n") + label.mid(4, 3);
    const QString number = fixed(parsed.mhz, parsed.decimals);
    const int point = number.indexOf(locale().decimalPoint());
    if (point < 0)
        return number;
    return number.left(point + 1) + QLatin1Char('\n') + number.mid(point + 1);
}

} // namespace NumberTexts
