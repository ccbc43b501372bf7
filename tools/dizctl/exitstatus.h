#ifndef EXITSTATUS_H
#define EXITSTATUS_H

// How dizctl ends; the process exit status. With several ports, the status
// is that of the first port, in the order given, that did not end Ok.
enum class ExitStatus {
    Ok = 0,
    Different = 1,      // diff: the two configurations differ, in no link field
    Usage = 2,          // unknown command, option, field name or value
    NoAnswer = 3,       // the modem did not answer, or not to every request
    VerifyMismatch = 4, // after WRITE the modem reports something else
    PortError = 5,      // the port would not open, or went away
    BadFile = 6,        // a settings file refused, or one that could not be saved
    BelowThreshold = 7, // the stability check: an address answered too few polls
    LinkBreaks = 8,     // diff: the two ends of a link would not hear each other
    Interrupted = 130,  // SIGINT or SIGTERM: work not begun was left undone, or a second one stopped at once
};

// The status as a word for JSON output: "ok", "no-answer", ...
const char *exitStatusName(ExitStatus status);

#endif // EXITSTATUS_H
