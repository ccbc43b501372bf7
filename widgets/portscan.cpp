#include "widgets/portscan.h"

#include <QDir>

namespace {

// The first enumeration after a change, and one more.
constexpr int ScansAfterChange = 2;

} // namespace

PortScan::PortScan(Enumerate enumerate, QString deviceDirectory)
    : enumerate(std::move(enumerate))
    , deviceDirectory(std::move(deviceDirectory))
{
}

QStringList PortScan::operator()()
{
    const QDir dir(deviceDirectory);
    if (deviceDirectory.isEmpty() || !dir.exists())
        return enumerate();

    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Unsorted);
    if (entries != lastEntries) {
        lastEntries = entries;
        scansDue = ScansAfterChange;
    }
    if (scansDue > 0) {
        --scansDue;
        lastNames = enumerate();
    }
    return lastNames;
}
