#ifndef COMMANDLINE_H
#define COMMANDLINE_H

#include "ctlrequest.h"

#include <QString>
#include <QStringList>
#include <QVector>

class QCommandLineParser;

// Reads dizctl's command line: "dizctl COMMAND [options] ARGUMENTS". Each
// command has its own options and --help; --version and --help stand alone.
class CommandLine
{
public:
    enum class Outcome {
        Run,   // request() holds the command
        Shown, // help or version asked for; text() holds it
        Usage, // error() says what is wrong
    };

    // Stability-check defaults and limits.
    static constexpr double DefaultMinAnswered = 0.9;
    static constexpr int MaxAddresses = 10;
    static constexpr int HighestAddress = 63;

    Outcome parse(const QStringList &arguments);

    const CtlRequest &request() const { return parsed; }
    QString text() const { return shown; }
    QString error() const { return problem; }
    // --json was among the arguments, even of a line refused.
    bool jsonWanted() const { return jsonAsked; }

    // The overview: commands and exit statuses.
    static QString overview();
    // The manual page (roff), made of the same texts as --help: the overview
    // and each command's help.
    static QString manPage();

private:
    struct Command;
    static const QVector<Command> &commands();
    static const Command *find(const QString &name);
    // The command's options: --help and --json for every one, -o and the
    // stability check's as the command takes them.
    static void addOptions(const Command &command, QCommandLineParser *parser);
    // Commands that open ports take --timeout and --retries.
    static bool talksToModems(const Command &command);
    // write and bench: READ before WRITE, what the modem held kept.
    static bool keepsBackups(const Command &command);
    static void addLinkOptions(QCommandLineParser *parser);
    bool takeLinkOptions(const QCommandLineParser &parser);
    // No two inputs named '-'.
    bool stdinReadOnce();
    static QString commandHelp(const Command &command, const QCommandLineParser &parser);
    // The help without the exit statuses.
    static QString commandText(const Command &command, const QCommandLineParser &parser);
    // Everything after the command's name, once its options are parsed.
    Outcome takeRequest(const Command &command, const QCommandLineParser &parser);
    bool takePositionals(const Command &command, const QStringList &positionals);
    // No port name empty, and each port once.
    bool portsNamed();
    bool fileNamed();
    // read: no two ports saved to one file.
    bool outputsDistinct();
    bool takeBackupOptions(const QCommandLineParser &parser);
    bool takeCheckOptions(const QCommandLineParser &parser);
    Outcome usage(const QString &what, const QString &command = QString());

    CtlRequest parsed;
    QString shown;
    QString problem;
    bool jsonAsked = false;
};

// The read command's output file for a port: `output` with {port} replaced by
// the port's file name (ttyUSB0 for /dev/ttyUSB0).
QString outputFileFor(const QString &output, const QString &port);
// "60s", "2m", "1500ms", "90" (seconds) in milliseconds; -1 when it is none.
int parseDuration(const QString &text);
// "3,7": distinct addresses 0..63, at most ten; empty with `error` set when not.
QByteArray parseAddresses(const QString &text, QString *error);

#endif // COMMANDLINE_H
