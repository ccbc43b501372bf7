#ifndef TESTS_CONFIGMODE_H
#define TESTS_CONFIGMODE_H

#include "support/bytes.h"
#include "support/simprocess.h"

// Whether the simulated modem is out of configuration mode by its log: no
// request to enter it came after the last request to leave it.
inline bool outOfConfigurationMode(const SimProcess &sim)
{
    bool in = false;
    for (const SimProcess::LogEntry &entry : sim.log()) {
        if (entry.direction != ">>")
            continue;
        if (entry.bytes == hex("00 01"))
            in = true;
        else if (entry.bytes == hex("00 00"))
            in = false;
    }
    return !in;
}

// The last request that reached the simulated modem.
inline QByteArray lastRequest(const SimProcess &sim)
{
    QByteArray last;
    for (const SimProcess::LogEntry &entry : sim.log())
        if (entry.direction == ">>")
            last = entry.bytes;
    return last;
}

#endif // TESTS_CONFIGMODE_H
