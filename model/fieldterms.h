#ifndef FIELDTERMS_H
#define FIELDTERMS_H

#include "model/configrules.h"

// The units and bounds of the coded fields of a configuration, shared by
// 'show' and 'set'. The value lists the window's controls offer (RX filters,
// parities, sync bits, modulation-index steps) are the core's
// (model/valuetexts.h), so dizctl names them as the window does.
namespace FieldTerms {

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

} // namespace FieldTerms

#endif // FIELDTERMS_H
