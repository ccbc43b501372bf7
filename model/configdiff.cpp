#include "model/configdiff.h"

#include "model/configfields.h"
#include "model/configmodel.h"
#include "model/derivedfigures.h"
#include "model/radiocalc.h"
#include "model/valuetexts.h"

#include <QCoreApplication>

namespace {

constexpr char FilterKey[] = "rx_filter";

// The width of the model's RX filter; 0 for a code of no filter the window lists.
int filterHz(const ConfigModel &m)
{
    if (ValueTexts::rxFilterListIndex(m.rxBw()) < 0)
        return 0;
    return RadioCalc::RxFilters[RadioCalc::rxFilterIndex(m.rxBw())].hz;
}

// Whether `receiver`'s filter cuts into the signal `sender` puts on the air.
bool filterTooNarrow(const ConfigModel &receiver, const ConfigModel &sender)
{
    const int hz = filterHz(receiver);
    return hz > 0 && hz < DerivedFigures::signalBandOf(sender);
}

} // namespace

ConfigDiff::ConfigDiff(const ConfigModel &left, const ConfigModel &right)
{
    // Two equal configurations do not disagree, whatever either holds; a
    // filter narrower than its own band is a matter for that configuration.
    if (left.image() == right.image())
        return;
    for (const ConfigFields::Difference &d : ConfigFields::differences(left, right))
        table << Row{d.key, d.label, d.was, d.is, d.link};
    addFilterRow(left, right);
}

// Where the two differ, the RX filter row is a link row when either end's
// filter is narrower than the other's signal band, and is there even when both
// ends hold the same filter.
void ConfigDiff::addFilterRow(const ConfigModel &left, const ConfigModel &right)
{
    if (!filterTooNarrow(left, right) && !filterTooNarrow(right, left))
        return;
    for (Row &row : table) {
        if (row.key == QLatin1String(FilterKey)) {
            row.link = true;
            return;
        }
    }
    const ConfigFields::Field *filter = ConfigFields::find(QLatin1String(FilterKey));
    table << Row{QLatin1String(FilterKey), ConfigFields::labelOf(*filter), filter->text(left), filter->text(right),
                 true};
}

bool ConfigDiff::linkBreaks() const
{
    for (const Row &row : table)
        if (row.link)
            return true;
    return false;
}

QString ConfigDiff::linkText()
{
    return QCoreApplication::translate("ConfigFields", "link: these two will not hear each other");
}
