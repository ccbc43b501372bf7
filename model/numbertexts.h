#ifndef NUMBERTEXTS_H
#define NUMBERTEXTS_H

#include <QLocale>
#include <QString>

// The numbers the window writes, all by one rule: the decimal separator of
// the window's language and no group separators ("868,725" in Russian,
// "868.725" in English). The units around them come from the texts'
// translations. Values the modem and the value tables hold stay in their own
// form ("868.725 MHz", "12.5"): only what is shown is rewritten.
namespace NumberTexts {

// Makes `language` ("ru", "ru_RU", "en", …) the language of the window's
// numbers, for these texts and for the number boxes (the default locale).
void useLanguage(const QString &language);
QLocale locale();

// `decimals` digits after the separator: fixed(0.5, 2) is "0.50" or "0,50".
QString fixed(double value, int decimals);
// At most six significant digits, no trailing zeros: 2.5, 12, 0.25.
QString general(double value);
// A number as a value table writes it ("12.5", "-10"), the window's way; a
// text that is no number comes back as it is.
QString fromTable(const QString &number);

// A channel as the window shows it, from its label: "868.725 MHz" is
// "868,725 МГц" in Russian. A text that is no channel label comes back as it is.
QString channel(const QString &label);
// A channel's caption in a long row, on two lines: "868." over "725".
QString shortChannel(const QString &label);

} // namespace NumberTexts

#endif // NUMBERTEXTS_H
