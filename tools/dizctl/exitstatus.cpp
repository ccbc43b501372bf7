/*
 * Maps each ExitStatus to the lowercase, hyphenated word that JSON output carries, with one case
 * per enumerator.
 */
#include "exitstatus.h"

const char *exitStatusName(ExitStatus status)
{
    switch (status) {
    case ExitStatus::Ok:
        return "ok";
    case ExitStatus::Different:
        return "different";
    case ExitStatus::Usage:
        return "usage";
    case ExitStatus::NoAnswer:
        return "no-answer";
    case ExitStatus::VerifyMismatch:
        return "verify-mismatch";
    case ExitStatus::PortError:
        return "port-error";
    case ExitStatus::BadFile:
        return "bad-file";
    case ExitStatus::BelowThreshold:
        return "below-threshold";
    case ExitStatus::LinkBreaks:
        return "link-breaks";
    case ExitStatus::Interrupted:
        return "interrupted";
    }
    // Reached only for a value that is none of the named enumerators, such as one cast from an
    // integer.
    return "unknown";
}
