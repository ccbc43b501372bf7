#ifndef PORTREPORT_H
#define PORTREPORT_H

#include "exitstatus.h"
#include "resultprinter.h"

#include <QStringList>

// What dizctl says of the serial ports themselves: the list with the
// adapters behind them (ports), and why a port will not open with the cure
// (doctor).
class PortReport
{
public:
    explicit PortReport(const ResultPrinter &printer) : printer(printer) {}

    // Every port the configurator's list offers: name, description,
    // manufacturer, USB vendor:product and serial number.
    ExitStatus ports() const;
    // Every check on each of `ports` (all present ports when empty), its
    // findings with their cures: Ok when every port examined opens,
    // PortError when one does not or there is none.
    ExitStatus doctor(const QStringList &ports) const;

private:
    const ResultPrinter &printer;
};

#endif // PORTREPORT_H
