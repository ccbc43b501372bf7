/*
 * Builds the texts and list places that the window's lists and dizctl share, one table per kind of
 * value: an RX filter code maps to its place in RadioCalc::RxFilters and a kHz item, a parity maps
 * to a word and a translated description, and a modulation index maps to the step a box would
 * show. Translations are looked up under Context at each call, so the tables keep only the
 * untranslated source strings.
 */
#include "model/valuetexts.h"

#include "model/configrules.h"
#include "model/radiocalc.h"

#include <QCoreApplication>

#include <cmath>
#include <iterator>

namespace ValueTexts {

// If either table's ends change without the other's, the build stops, so a value the rules accept
// at either bound always has a step.
static_assert(ModulationIndexSteps[0] == ConfigRules::LowestModulationIndex
                  && ModulationIndexSteps[ModulationIndexStepCount - 1] == ConfigRules::HighestModulationIndex,
              "the steps span the boxes' range");

const Parity Parities[4] = {
    {"none", QT_TRANSLATE_NOOP("ValueTexts", "8-bit data, no parity")},
    {"even", QT_TRANSLATE_NOOP("ValueTexts", "8-bit data, even parity")},
    {"odd", QT_TRANSLATE_NOOP("ValueTexts", "8-bit data, odd parity")},
    {"9-bit", QT_TRANSLATE_NOOP("ValueTexts", "9-bit data, no parity")},
};

namespace {

QString translated(const char *text)
{
    return QCoreApplication::translate(Context, text);
}

QString kHzText(int hz)
{
    // Integer division drops the remainder, so 1500 Hz reads "1 kHz".
    return translated(QT_TRANSLATE_NOOP("ValueTexts", "%1 kHz")).arg(hz / 1000);
}

// Steps are tenths; a few ulps of a computed index must still find theirs.
constexpr double StepTolerance = 1e-9;

} // namespace

int rxFilterListIndex(quint8 code)
{
    const int place = RadioCalc::rxFilterIndex(code);
    // The upper bits must equal RxBwBase and the place must lie inside RxFilters; failing either
    // gives -1, which rxFilterText turns into an empty string.
    const bool listed = (code & ~0x0F) == RadioCalc::RxBwBase && place < int(std::size(RadioCalc::RxFilters));
    return listed ? place : -1;
}

QStringList rxFilterTexts()
{
    QStringList texts;
    for (const RadioCalc::RxFilter &filter : RadioCalc::RxFilters)
        texts << kHzText(filter.hz);
    return texts;
}

QString rxFilterText(quint8 code)
{
    const int place = rxFilterListIndex(code);
    return place < 0 ? QString() : kHzText(RadioCalc::RxFilters[place].hz);
}

QString rxFilterCodeText(quint8 code)
{
    return QStringLiteral("0x%1").arg(code, 2, 16, QLatin1Char('0'));
}

QStringList parityNames()
{
    QStringList names;
    for (const Parity &parity : Parities)
        names << QLatin1String(parity.name);
    return names;
}

QStringList parityDescriptions()
{
    QStringList texts;
    for (const Parity &parity : Parities)
        texts << translated(parity.description);
    return texts;
}

QList<int> qualitySyncBits()
{
    QList<int> bits;
    for (qint8 b : QualitySyncBits)
        bits << b;
    return bits;
}

int modulationIndexStep(double index)
{
    for (int i = 0; i < ModulationIndexStepCount; ++i)
        if (std::fabs(index - ModulationIndexSteps[i]) < StepTolerance)
            return i;
    return -1;
}

int shownModulationIndexStep(double index)
{
    // A non-finite index has no step; it is turned away before its text is parsed.
    if (!std::isfinite(index))
        return -1;
    // As a box compares a value with its range: at the decimals it shows.
    return modulationIndexStep(modulationIndexText(index).toDouble());
}

QString modulationIndexText(double index)
{
    return QString::number(index, 'f', ConfigRules::ModulationIndexDecimals);
}

} // namespace ValueTexts
