#ifndef PORTRESULT_H
#define PORTRESULT_H

#include "exitstatus.h"

#include <QString>

// How the work on one port ended, in words.
struct PortResult {
    QString port;
    ExitStatus status = ExitStatus::Ok;
    QString message; // what happened, as a sentence for the user

    bool ok() const { return status == ExitStatus::Ok; }
};

#endif // PORTRESULT_H
