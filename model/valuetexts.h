#ifndef VALUETEXTS_H
#define VALUETEXTS_H

#include <QList>
#include <QString>
#include <QStringList>

#include <iterator>

// The value lists that the window's controls offer and dizctl names, one
// table each, so that both say the same for the same value: the RX filters,
// the RS-485 character formats, the Quality row's synchronisation-word
// lengths and the modulation-index steps. The window's texts among them are
// translated in the context "ValueTexts".
namespace ValueTexts {

constexpr char Context[] = "ValueTexts";

// ---------------------------------------------------------------- RX filter

// The window's RX Filter list holds every one of the radio's filters
// (RadioCalc::RxFilters), in filter-index order.

// A filter code's place in the list; -1 for a code the list does not hold.
int rxFilterListIndex(quint8 code);
// The list's items, "39 kHz" to "1243 kHz", translated.
QStringList rxFilterTexts();
// The item for a code of the list ("622 kHz"); empty for any other code.
QString rxFilterText(quint8 code);
// A code as the window names one the list does not hold: "0x7f".
QString rxFilterCodeText(quint8 code);

// ---------------------------------------------------------------- parity

// The RS-485 character formats, by the parity field's list index: the word
// dizctl takes and prints, and the window's list item (translated).
struct Parity {
    const char *name;
    const char *description;
};
extern const Parity Parities[4];
constexpr int ParityCount = int(std::size(Parities));

QStringList parityNames();        // none, even, odd, 9-bit
QStringList parityDescriptions(); // "8-bit data, no parity", ... translated

// ---------------------------------------------------------------- sync bits

// The Quality row's choices of synchronisation-word bits, from " min" to "max".
constexpr qint8 QualitySyncBits[] = {16, 18, 20, 22, 24, 26, 28};

QList<int> qualitySyncBits();

// ---------------------------------------------------------------- modulation index

// The modulation indexes the window's boxes offer, and so the ones an edit takes.
constexpr double ModulationIndexSteps[] = {0.5, 0.6, 0.7, 0.8, 0.9, 1.0};
constexpr double ModulationIndexStep = 0.1;
constexpr int ModulationIndexStepCount = int(std::size(ModulationIndexSteps));

// The place of the step that is exactly `index`; -1 for none.
int modulationIndexStep(double index);
// The place of the step a box shows for `index`, rounded to the box's
// decimals; -1 when the box cannot show it (beyond the steps, or no rate).
int shownModulationIndexStep(double index);
// A step as the boxes write it: "0.7".
QString modulationIndexText(double index);

} // namespace ValueTexts

#endif // VALUETEXTS_H
