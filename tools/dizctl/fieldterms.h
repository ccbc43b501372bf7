#ifndef FIELDTERMS_H
#define FIELDTERMS_H

#include "model/configrules.h"

#include <QString>
#include <QStringList>

// The user's words for the coded fields of a configuration and the values the
// configurator's controls offer, shared by 'show' and 'set'.
namespace FieldTerms {

// The RS-485 character formats, by the parity field's list index.
const QStringList &parityNames();        // none, even, odd, 9-bit
const QStringList &parityDescriptions(); // as the window lists them

// Stop bits 1 and 2 are stored as list indexes 0 and 1.
constexpr int StopBitChoices = 2;

// The Tx-Rx delay counts 100 us; the window offers up to 25 ms.
constexpr int DelayTxRxUnitUs = 100;
constexpr int MaxDelayTxRx = ConfigRules::DelayTxRxRange.highest;

// The reset delay counts 10 s; 0 is off; the window offers up to 2500 s.
constexpr int ResetDelayStepSeconds = 10;
constexpr int MaxResetDelaySteps = ConfigRules::ResetDelayStepsRange.highest;

// The watchdog field holds the state of the window's check box: 2 when on.
constexpr int WatchdogOn = 2;

constexpr int HighestTestAddress = ConfigRules::AddressRange.highest;

// The Quality row's choices of synchronisation-word bits.
const QList<int> &syncBitChoices();

// "98 kHz" for a filter code of the table, else "code 0x7f".
QString rxFilterText(quint8 rxBw);

} // namespace FieldTerms

#endif // FIELDTERMS_H
