/*
 * Holds the fixed word lists for parity and synchronisation bits, and turns a receive-filter code
 * into text. Each list is built once as a function-local static and returned by reference, so
 * every caller shares one copy.
 */
#include "fieldterms.h"

#include "model/radiocalc.h"

namespace FieldTerms {

const QStringList &parityNames()
{
    static const QStringList names = {QStringLiteral("none"), QStringLiteral("even"), QStringLiteral("odd"),
                                      QStringLiteral("9-bit")};
    return names;
}

const QStringList &parityDescriptions()
{
    static const QStringList texts = {QStringLiteral("8-bit data, no parity"),
                                      QStringLiteral("8-bit data, even parity"),
                                      QStringLiteral("8-bit data, odd parity"),
                                      QStringLiteral("9-bit data, no parity")};
    return texts;
}

const QList<int> &syncBitChoices()
{
    static const QList<int> choices = {16, 18, 20, 22, 24, 26, 28};
    return choices;
}

QString rxFilterText(quint8 rxBw)
{
    const int index = RadioCalc::rxFilterIndex(rxBw);
    // A width is given only when the high nibble equals RadioCalc::RxBwBase and the derived index
    // falls inside the RxFilterHz table; every other code prints as hex.
    if ((rxBw & 0xF0) == RadioCalc::RxBwBase && index < RadioCalc::RxFilterCount)
        return QStringLiteral("%1 kHz").arg(RadioCalc::RxFilterHz[index] / 1000);
    // The hex is two digits and zero-padded, so 0x05 prints as "code 0x05".
    return QStringLiteral("code 0x%1").arg(rxBw, 2, 16, QLatin1Char('0'));
}

} // namespace FieldTerms
