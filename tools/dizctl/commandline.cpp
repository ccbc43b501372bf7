/*
 * Turns dizctl's arguments into a CtlRequest. The first argument picks a row of a static command
 * table: the row's shape says what positional arguments it takes, and its output kind says whether
 * -o is offered or required. parse answers --help, --man and --version itself. Otherwise it builds
 * a QCommandLineParser holding only that command's options, and takeRequest checks them in a fixed
 * order, leaving the first failure's text in problem and returning Usage. The same table and
 * option setup also produce each command's help and the man page, so the help shows exactly the
 * options each command accepts. Free helpers parse durations and address lists and name each
 * port's output file.
 */
#include "commandline.h"

#include "benchoptions.h"
#include "exitstatus.h"
#include "manpage.h"

#include "link/requestcatalogue.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <utility>

namespace {

// Shape picks the case in takePositionals and, with the command name, the options addOptions
// offers. Ports and CheckPorts need one port or more, AnyPorts takes any number, PortsThenFile
// puts the file last, and TwoSources takes exactly two names.
enum class Shape { Nothing, Ports, AnyPorts, PortsThenFile, CheckPorts, File, FileThenEdits, TwoSources };
// None offers no -o, Optional offers it, and Required makes takeRequest refuse a run without it.
enum class Output { None, Optional, Required };

// Used as the parser's program argument and in every usage, help and version line.
const QString Program = QStringLiteral("dizctl");

// The link's timing as --timeout and --retries may set it: a resend sooner
// than a reply can come is noise, and a minute is long enough for any modem.
constexpr int ShortestInterval = 100;
constexpr int LongestInterval = 60000;
// Bounds --retries, whose lowest value is 1 in takeLinkOptions.
constexpr int MostAttempts = 10;

// Appended to the overview and to each command's help. manPage cuts it from the overview for
// DESCRIPTION and gives it, minus its first line, its own EXIT STATUS section.
const char *const StatusText =
    "Exit status:\n"
    "  0  done (for check: every address answered enough polls; for doctor:\n"
    "     every port checked opens; for diff: the two configurations are the\n"
    "     same)\n"
    "  1  different (diff): the configurations differ, in no link field\n"
    "  2  usage: unknown command, option, field name or value\n"
    "  3  no answer: the modem did not answer, not every request, or not the\n"
    "     same twice; or a WRITE was sent and its read-back went unanswered\n"
    "  4  verify mismatch: after WRITE the modem reports other values\n"
    "  5  port error: the port would not open, or went away (dizctl doctor PORT\n"
    "     says why, and the cure)\n"
    "  6  bad file: a settings file refused, or one that could not be saved\n"
    "  7  below threshold: an address answered too few stability polls\n"
    "  8  link breaks (diff): a field the two ends of a link must share differs,\n"
    "     or one end's RX filter is narrower than the other's signal band\n"
    "130  interrupted: the first SIGINT or SIGTERM lets the READ or WRITE on the\n"
    "     line end and starts nothing after it, and stops a stability check (a\n"
    "     port whose WRITE had not begun, or whose check it stopped, ends with\n"
    "     130); a second one stops dizctl at once\n"
    "With several ports, the status is that of the first port, in the order\n"
    "given, that did not end with 0.\n";

} // namespace

// One row of the table. The name is matched against the first argument, and the synopsis goes into
// the help's Usage line. Summary and details become the parser's description, and shape and output
// steer parsing.
struct CommandLine::Command {
    const char *name;
    const char *synopsis;
    const char *summary;
    const char *details;
    Shape shape;
    Output output;
};

namespace {

// Used as info's details; read and write say the same in their own text.
const char *const PortsDetails =
    "Ports are named as the platform names them (ttyUSB0, COM3) or by their full\n"
    "device path. Several ports are worked on at the same time, each with a line\n"
    "of result; a port named twice, or by two names, is used once. Opening a port\n"
    "reads the modem's whole configuration first.";

// In -o, replaced by the port's file name. read needs it when given several ports.
const QString PortPlaceholder = QStringLiteral("{port}");

// The device a port name opens, as the serial port takes the name: a bare
// name is one of the platform's devices, and links are followed, so that two
// names of one device are one port.
QString deviceOf(const QString &port)
{
    // A name with a slash is taken as a path. Any other is looked for under /dev, so ttyUSB0
    // becomes /dev/ttyUSB0.
    const QString path = port.contains(QLatin1Char('/')) ? port : QStringLiteral("/dev/") + port;
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    // canonicalFilePath is empty when the file does not exist, and the cleaned absolute path is
    // used then, so absent devices are still compared by spelling.
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

// Each port once, by its first name.
QStringList distinctPorts(const QStringList &ports)
{
    QStringList distinct;
    QStringList devices;
    for (const QString &port : ports) {
        const QString device = deviceOf(port);
        // Compared by device, kept under the first name, in the given order: ttyUSB0 then
        // /dev/ttyUSB0 leaves only ttyUSB0.
        if (!devices.contains(device)) {
            devices << device;
            distinct << port;
        }
    }
    return distinct;
}

// Qt's parser errors end with a full stop, or may not.
QString sentence(const QString &text)
{
    // So each usage message ends with exactly one full stop before its "Try" line.
    return text.endsWith(QLatin1Char('.')) ? text : text + QLatin1Char('.');
}

// How long one poll of one address takes: the check polls in turn.
int pollMs()
{
    // takeCheckOptions multiplies this by the number of addresses to find the shortest --duration.
    return makeRequestSpec(TypeParser::TestPoll, {}).interval;
}

} // namespace

const QVector<CommandLine::Command> &CommandLine::commands()
{
    // Built on first call. find returns pointers into it, and they stay valid for the rest of the
    // program.
    static const QVector<Command> table = {
        {"ports", "", "List the serial ports, as the configurator's port list offers them.",
         "One line per port: name, description, manufacturer, USB vendor:product and\n"
         "serial number, separated by tabs ('-' where the system does not say).\n"
         "Ports the platform does not list can be offered by naming their device paths in\n"
         "DIZ_EXTRA_PORTS, separated by ':' (';' on Windows).",
         Shape::Nothing, Output::None},
        {"doctor", "[PORT...]", "Say why a port will not open, and what cures it.",
         "Checks each port named, or every port 'ports' lists: that its device exists;\n"
         "its mode, owner and group against your groups; which programs hold it (its\n"
         "lock file, or having it open; ModemManager and brltty are named with their\n"
         "cures); and whether it opens. Each finding is printed, '!' for a problem,\n"
         "with its cure. The exit status is 0 when every port checked opens, 5 when\n"
         "one does not or no port is present.",
         Shape::AnyPorts, Output::None},
        {"info", "PORT...", "Show each modem's firmware, hardware and radio module.", PortsDetails,
         Shape::Ports, Output::None},
        {"read", "PORT...", "READ each modem's configuration and save it as a settings file, or show it.",
         "Without -o the configuration is shown as 'show' shows a file. With several\n"
         "ports, the output name must hold {port}, which becomes the port's file name\n"
         "(e.g. -o 'site-{port}.diz'); ports whose names end alike (/x/a/modem and\n"
         "/x/b/modem) would share a file, and such a run is refused before any port is\n"
         "opened. The file holds the bytes the configurator would save after the same\n"
         "READ.\n\n"
         "Ports are named as the platform names them or by their full device path; a\n"
         "port named twice is used once.",
         Shape::Ports, Output::Optional},
        {"write", "PORT... FILE.diz",
         "WRITE a settings file to each modem and verify what the modem stored.",
         "After WRITE the modem's settings, radio setup and frequency blocks are read\n"
         "back and compared with the file; a difference is named field by field.\n\n"
         "Before it writes, each modem's configuration as READ found it is kept as a\n"
         "settings file named by date, time, port and identification code, in\n"
         "--backup-dir or the configurator's data folder, beside the window's backups\n"
         "(on Linux ~/.local/share/Derorar/Diz/backups; the newest 500 are kept);\n"
         "where is said on stderr. A folder that cannot be written is said, and the\n"
         "WRITE goes on. --no-backup keeps none.\n\n"
         "Ports are named as the platform names them or by their full device path; a\n"
         "port named twice is used once.",
         Shape::PortsThenFile, Output::None},
        {"show", "FILE.diz", "Show a settings file in the user's terms, with the figures derived from it.", "",
         Shape::File, Output::None},
        {"diff", "A B", "Compare two configurations field by field, in the user's terms.",
         "A and B are each a settings file (.diz), a readable settings file (.json) or a\n"
         "port, which is READ as 'read' reads it. The fields that differ are shown side\n"
         "by side; those the two ends of one link must share (channel, radio rate and\n"
         "prescaler, deviation and modulation type, sync word and its length, preamble)\n"
         "are marked, as is an RX filter narrower than the other end's signal band.\n"
         "Exit status 0 when the two are the same, 1 when they differ, 8 when the two\n"
         "ends of a link would not hear each other.",
         Shape::TwoSources, Output::None},
        {"export", "FILE.diz", "Write a settings file in a readable form (JSON), for version control.",
         "The readable form holds every field in the user's terms and the raw bytes, so\n"
         "that 'import' gives the same 148 bytes back.",
         Shape::File, Output::Required},
        {"import", "FILE.json", "Turn a readable settings file back into a settings file.",
         "The raw bytes come first; a field edited by hand (its value differs from what\n"
         "the raw bytes give) is then set as 'set' sets it, deriving what it derives. A\n"
         "value the field does not take is refused, naming the field and what it\n"
         "takes, and nothing is saved.",
         Shape::File, Output::Required},
        {"set", "FILE.diz NAME=VALUE...",
         "Edit fields of a settings file as the configurator's controls edit them.",
         "Each edit derives what the configurator derives: radio-rate=19200 also sets\n"
         "the deviation and the RX filter, serial-speed the serial timeout and the\n"
         "radio rate, and so on. Edits apply in the order given. Names:\n"
         "  serial-speed, parity, stop-bits, delay-tx-rx, serial-timeout, frame-size,\n"
         "  test-address, watchdog, reset-delay, radio-rate, modulation-index,\n"
         "  channel, power, sync-bits\n"
         "A wrong name or value is refused with what is allowed, and nothing is saved.",
         Shape::FileThenEdits, Output::Required},
        {"defaults", "", "Save the DEFAULT configuration as a settings file.",
         "The file holds the bytes the configurator saves after DEFAULT.", Shape::Nothing, Output::Required},
        {"check", "PORT...", "Run the radio stability check: poll remote addresses in turn over the radio.",
         "Each address is polled for a second in turn, as many polls as whole seconds\n"
         "--duration holds, which must be at least one poll for each address. At the\n"
         "end each address's polls, answered polls and their share are shown, a line\n"
         "(or JSON object) per port and address; the exit status is 0 when every\n"
         "address answered at least --min-answered of its polls, 7 otherwise. Several\n"
         "ports are checked at the same time; a port named twice is used once.",
         Shape::CheckPorts, Output::None},
        {"bench", "FILE.diz --ports PATTERN", "Write one settings file to every unit plugged in on a production line.",
         "Watches for ports matching --ports to appear. Each new unit is READ (what it\n"
         "held kept as a backup, as 'write' keeps it), written and verified, and gets a\n"
         "line: time, port, USB serial, firmware, hardware, identification code of what\n"
         "it held, result, milliseconds; --report adds the lines to a CSV or JSON-lines\n"
         "file. A unit is done until its port goes away; plugged in again, it is\n"
         "written again. Units plugged in together are written side by side. Ctrl-C\n"
         "ends once the units on the line are done, with a summary line. Exit status\n"
         "0 when every unit was verified, 4 when one was not, 6 when the report cannot\n"
         "be written.",
         Shape::File, Output::None},
    };
    return table;
}

const CommandLine::Command *CommandLine::find(const QString &name)
{
    // Exact name only, with no prefixes or aliases, so "rea" is unknown.
    for (const Command &c : commands())
        if (name == QLatin1String(c.name))
            return &c;
    return nullptr;
}

QString CommandLine::overview()
{
    // manPage finds StatusText again in this string to cut it off, so StatusText must stay at its
    // end.
    return QStringLiteral(
               "Usage: dizctl COMMAND [options] ARGUMENTS\n"
               "Configure Diz radio modems without the window.\n\n"
               "Commands:\n"
               "  ports                         list the serial ports and their adapters\n"
               "  doctor [PORT...]              why a port will not open, and the cure\n"
               "  info PORT...                  firmware, hardware and radio module\n"
               "  read PORT... [-o FILE.diz]    READ and save (or show) the configuration\n"
               "  write PORT... FILE.diz        WRITE a settings file and verify it\n"
               "  show FILE.diz                 a settings file in the user's terms\n"
               "  set FILE.diz NAME=VALUE... -o OUT.diz   edit fields offline\n"
               "  diff A B                      compare two files or modems field by field\n"
               "  export FILE.diz -o FILE.json  a settings file in a readable form\n"
               "  import FILE.json -o FILE.diz  the readable form back as a settings file\n"
               "  defaults -o FILE.diz          the DEFAULT configuration as a file\n"
               "  check PORT... --addresses 3,7 --duration 60s [--min-answered 0.9]\n"
               "                                the radio stability check\n"
               "  bench FILE.diz --ports PATTERN [--report FILE.csv] [--units N]\n"
               "                                write every unit plugged in\n\n"
               "Every command takes --json (one JSON object per line), --quiet and --help.\n"
               "Progress goes to stderr, only when it is a terminal; problems are said on stderr.\n"
               "--quiet leaves only problems on stderr and only the result on stdout.\n"
               "A file named '-' is standard input (a settings file or, for import and diff, a\n"
               "readable one) or, after -o, standard output; stdin is read once per run. While\n"
               "stdout carries a file, the line that says what was saved goes to stderr.\n"
               "Commands that talk to a modem take --timeout MS (between two sends of one\n"
               "request, default 3000) and --retries N (sends of one request, default 2).\n\n")
         + QLatin1String(StatusText);
}

bool CommandLine::talksToModems(const Command &command)
{
    // Only these shapes get --timeout and --retries and have them checked. doctor's AnyPorts is
    // not among them, so it takes neither.
    return command.shape == Shape::Ports || command.shape == Shape::PortsThenFile
        || command.shape == Shape::CheckPorts || command.shape == Shape::TwoSources;
}

bool CommandLine::keepsBackups(const Command &command)
{
    // write qualifies by its shape and bench by its name. bench shares the File shape with show,
    // export and import, so the name is what gives it --no-backup and --backup-dir.
    return command.shape == Shape::PortsThenFile || QLatin1String(command.name) == QLatin1String("bench");
}

void CommandLine::addLinkOptions(QCommandLineParser *parser)
{
    parser->addOption({QStringLiteral("timeout"),
                       QStringLiteral("Milliseconds between two sends of one request, %1-%2 (default %3).")
                           .arg(ShortestInterval)
                           .arg(LongestInterval)
                           .arg(RequestSpec::DefaultInterval),
                       QStringLiteral("MS")});
    parser->addOption({QStringLiteral("retries"),
                       QStringLiteral("Sends of one request before the modem counts as silent, 1-%1 (default %2).")
                           .arg(MostAttempts)
                           .arg(RequestSpec::DefaultAttempts),
                       QStringLiteral("N")});
}

bool CommandLine::takeLinkOptions(const QCommandLineParser &parser)
{
    // Each entry holds its bounds and the field of parsed it fills, so one loop checks both
    // options.
    const struct {
        const char *name;
        int lowest;
        int highest;
        int *value;
    } options[] = {
        {"timeout", ShortestInterval, LongestInterval, &parsed.intervalMs},
        {"retries", 1, MostAttempts, &parsed.attempts},
    };
    for (const auto &option : options) {
        const QString name = QLatin1String(option.name);
        // An option not given leaves the value that the reset in takeRequest put there.
        if (!parser.isSet(name))
            continue;
        bool ok = false;
        *option.value = parser.value(name).toInt(&ok);
        // ok is false for anything that is not a whole number, such as "2.5" or "3s". --timeout 50
        // or --retries 0 fails the bounds.
        if (!ok || *option.value < option.lowest || *option.value > option.highest) {
            problem = QStringLiteral("--%1 takes a whole number from %2 to %3, not '%4'.")
                          .arg(name)
                          .arg(option.lowest)
                          .arg(option.highest)
                          .arg(parser.value(name));
            // The first bad option is the one reported, and --timeout is checked before --retries.
            return false;
        }
    }
    return true;
}

bool CommandLine::stdinReadOnce()
{
    // Only the settings file and the diff sources can be read from "-". "-" after -o is stdout and
    // is not counted.
    const QStringList inputs = QStringList{parsed.file} + parsed.sources;
    // "diff - -" counts two and is refused; a single "-" anywhere passes.
    if (inputs.count(QStringLiteral("-")) <= 1)
        return true;
    problem = QStringLiteral("Standard input ('-') can be read only once.");
    return false;
}

CommandLine::Outcome CommandLine::usage(const QString &what, const QString &command)
{
    // With a command this gives "Try 'dizctl read --help'."; without one, the empty argument
    // leaves "Try 'dizctl --help'.".
    problem = what + QStringLiteral("\nTry '%1 %2--help'.").arg(Program, command.isEmpty() ? QString() : command + ' ');
    return Outcome::Usage;
}

CommandLine::Outcome CommandLine::parse(const QStringList &arguments)
{
    // Taken from the raw arguments after the command, before any parsing that can fail, so it is
    // known even when parse returns Usage.
    jsonAsked = arguments.mid(2).contains(QStringLiteral("--json"));
    // value(1) is empty both when nothing follows the program name and when the first argument is
    // empty.
    const QString first = arguments.value(1);
    if (first.isEmpty())
        return usage(QStringLiteral("No command given."));
    // These three are honoured only as the first argument. After a command, --help gives that
    // command's help instead.
    if (first == QLatin1String("--help") || first == QLatin1String("-h")) {
        shown = overview();
        return Outcome::Shown;
    }
    if (first == QLatin1String("--man")) {
        shown = manPage();
        return Outcome::Shown;
    }
    if (first == QLatin1String("--version")) {
        shown = QStringLiteral("%1 %2\n").arg(Program, QCoreApplication::applicationVersion());
        return Outcome::Shown;
    }
    const Command *command = find(first);
    // "dizctl --json read" ends here: an unknown word starting with "-" is taken as an option put
    // before the command.
    if (!command && first.startsWith(QLatin1Char('-')))
        return usage(QStringLiteral("Options go after the command: dizctl COMMAND [options] ARGUMENTS."));
    if (!command)
        return usage(QStringLiteral("Unknown command '%1'; the commands are ports, doctor, info, read, write, show, "
                                    "set, diff, export, import, defaults, check and bench.")
                         .arg(first));

    QCommandLineParser parser;
    addOptions(*command, &parser);
    // QCommandLineParser takes the first element as the program name, so Program is put in front
    // of the options and arguments.
    if (!parser.parse(QStringList(Program) + arguments.mid(2)))
        return usage(sentence(parser.errorText()), first);
    // --help after a command wins over every later check, even a missing argument or a missing -o.
    if (parser.isSet(QStringLiteral("help"))) {
        shown = commandHelp(*command, parser);
        return Outcome::Shown;
    }
    return takeRequest(*command, parser);
}

void CommandLine::addOptions(const Command &command, QCommandLineParser *parser)
{
    // Makes -json mean --json rather than the letters j, s, o and n.
    parser->setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser->addOption({{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help.")});
    parser->addOption({QStringLiteral("json"), QStringLiteral("One JSON object per line on stdout.")});
    parser->addOption({{QStringLiteral("q"), QStringLiteral("quiet")},
                       QStringLiteral("Only problems on stderr, only the result on stdout.")});
    if (talksToModems(command))
        addLinkOptions(parser);
    // Only export writes a readable file, so only its -o is described as FILE.json. import's -o is
    // a settings file.
    const bool readable = QLatin1String(command.name) == QLatin1String("export");
    if (command.output != Output::None)
        parser->addOption({{QStringLiteral("o"), QStringLiteral("output")},
                           readable ? QStringLiteral("The readable settings file to write ('-': stdout).")
                                    : QStringLiteral("The settings file to write ('-': stdout)."),
                           readable ? QStringLiteral("FILE.json") : QStringLiteral("FILE.diz")});
    // bench's own options come from BenchOptions, which takeRequest also asks to read them back.
    if (QLatin1String(command.name) == QLatin1String("bench"))
        BenchOptions::add(parser);
    if (keepsBackups(command)) {
        parser->addOption({QStringLiteral("no-backup"), QStringLiteral("Keep no backup of what the modem held.")});
        parser->addOption({QStringLiteral("backup-dir"), QStringLiteral("The folder the backups go to."),
                           QStringLiteral("DIR")});
    }
    if (command.shape == Shape::CheckPorts) {
        parser->addOption({QStringLiteral("addresses"),
                           QStringLiteral("Remote addresses to poll, 0-63, up to ten: 3,7."), QStringLiteral("LIST")});
        parser->addOption({QStringLiteral("duration"), QStringLiteral("How long to poll: 90s, 5m, 1500ms."),
                           QStringLiteral("TIME")});
        parser->addOption({QStringLiteral("min-answered"),
                           QStringLiteral("Share of its polls each address must answer, 0-1 (default 0.9)."),
                           QStringLiteral("SHARE")});
    }
    // show's details are empty, so details[0] is zero, and no blank line follows its summary.
    parser->setApplicationDescription(QString::fromLatin1(command.summary)
                                      + (command.details[0] ? QStringLiteral("\n\n") + command.details : QString()));
}

QString CommandLine::commandHelp(const Command &command, const QCommandLineParser &parser)
{
    // Each command's help ends with the whole exit status table.
    return commandText(command, parser) + '\n' + QLatin1String(StatusText);
}

QString CommandLine::commandText(const Command &command, const QCommandLineParser &parser)
{
    QString text = parser.helpText();
    // Replaces the parser's first line, up to its first newline, with dizctl's own Usage line.
    // trimmed drops the trailing space left by an empty synopsis, as for ports and defaults.
    text.replace(0, text.indexOf('\n'), QStringLiteral("Usage: %1 %2 [options] %3")
                                             .arg(Program, QLatin1String(command.name), QLatin1String(command.synopsis))
                                             .trimmed());
    return text;
}

QString CommandLine::manPage()
{
    ManPage page(Program, QCoreApplication::applicationVersion(),
                 QStringLiteral("configure Diz radio modems from the command line"));
    page.section(QStringLiteral("SYNOPSIS"), QStringLiteral("dizctl COMMAND [options] ARGUMENTS\n"
                                                             "dizctl --help | --version | --man"));
    const QString overviewText = overview();
    // The overview up to where StatusText begins, so the table is not given twice.
    page.section(QStringLiteral("DESCRIPTION"), overviewText.left(overviewText.indexOf(QLatin1String(StatusText))));
    page.heading(QStringLiteral("COMMANDS"));
    // Each command gets a fresh parser set up as for its help, so its man subsection lists the
    // same options.
    for (const Command &command : commands()) {
        QCommandLineParser parser;
        addOptions(command, &parser);
        page.subsection(QLatin1String(command.name), commandText(command, parser));
    }
    // section from 1 drops the "Exit status:" line, since the section name says it.
    page.section(QStringLiteral("EXIT STATUS"), QString::fromLatin1(StatusText).section(QLatin1Char('\n'), 1));
    page.section(QStringLiteral("FILES"),
                 QStringLiteral("diz.ini in the working directory: the range settings the configurator reads.\n"
                                "DIZ_EXTRA_PORTS: device paths offered besides the platform's ports."));
    page.section(QStringLiteral("SEE ALSO"), QStringLiteral("diz(1), diz-modem-sim(1)"));
    return page.text();
}

CommandLine::Outcome CommandLine::takeRequest(const Command &command, const QCommandLineParser &parser)
{
    const QString name = QLatin1String(command.name);
    const QString output = QStringLiteral("output");
    // Reset so that nothing from an earlier parse remains.
    parsed = CtlRequest();
    parsed.command = name;
    parsed.json = parser.isSet(QStringLiteral("json"));
    parsed.quiet = parser.isSet(QStringLiteral("quiet"));
    // The checks run in this order, and the first that fails gives the message: link options, -o,
    // backups, bench, positionals, check options, stdin, then read's file names.
    if (talksToModems(command) && !takeLinkOptions(parser))
        return usage(problem, name);
    if (command.output != Output::None)
        parsed.output = parser.value(output);
    // -o with an empty value is refused even where -o is optional. Leaving -o out leaves output
    // empty.
    if (command.output != Output::None && parser.isSet(output) && parsed.output.isEmpty())
        return usage(QStringLiteral("-o names no file."), name);
    // The message names FILE.json for export and FILE.diz for the other commands.
    if (command.output == Output::Required && parsed.output.isEmpty())
        return usage(QStringLiteral("%1 needs -o %2.")
                         .arg(name, name == QLatin1String("export") ? QStringLiteral("FILE.json")
                                                                     : QStringLiteral("FILE.diz")),
                     name);
    if (keepsBackups(command) && !takeBackupOptions(parser))
        return usage(problem, name);
    if (name == QLatin1String("bench") && !BenchOptions::take(parser, &parsed, &problem))
        return usage(problem, name);
    if (!takePositionals(command, parser.positionalArguments()))
        return usage(problem, name);
    if (command.shape == Shape::CheckPorts && !takeCheckOptions(parser))
        return usage(problem, name);
    if (!stdinReadOnce())
        return usage(problem, name);
    // A read of several ports to one -o without {port} is refused. Without -o, or with one port,
    // any name passes.
    if (name == QLatin1String("read") && parsed.ports.size() > 1 && !parsed.output.isEmpty()
        && !parsed.output.contains(PortPlaceholder))
        return usage(QStringLiteral("With several ports, -o must hold {port}, e.g. -o 'site-{port}.diz'."), name);
    // Even with {port}, ports whose names end alike give one file, and outputsDistinct catches
    // that.
    if (name == QLatin1String("read") && !outputsDistinct())
        return usage(problem, name);
    return Outcome::Run;
}

bool CommandLine::outputsDistinct()
{
    // Without -o, read shows the configurations, so no file names can collide.
    if (parsed.output.isEmpty())
        return true;
    QStringList files;
    for (const QString &port : std::as_const(parsed.ports)) {
        const QString file = outputFileFor(parsed.output, port);
        // Files are compared as cleaned absolute paths, so "a.diz" and "./a.diz" collide. One file
        // is appended per port in order, so the index found also names the earlier port. For
        // example, /x/a/modem and /x/b/modem with -o 'site-{port}.diz' both give site-modem.diz.
        const int taken = files.indexOf(QDir::cleanPath(QFileInfo(file).absoluteFilePath()));
        if (taken >= 0) {
            problem = QStringLiteral("Ports %1 and %2 would both be saved to %3: give each port a file of its own "
                                     "(-o with {port} takes the port's file name).")
                          .arg(parsed.ports.at(taken), port, QDir::toNativeSeparators(file));
            return false;
        }
        files << QDir::cleanPath(QFileInfo(file).absoluteFilePath());
    }
    return true;
}

bool CommandLine::portsNamed()
{
    // Checked before removing duplicates; deviceOf("") would give the /dev folder itself.
    if (parsed.ports.contains(QString())) {
        problem = QStringLiteral("A port name is empty.");
        return false;
    }
    // From here on, parsed.ports names each device once.
    parsed.ports = distinctPorts(parsed.ports);
    return true;
}

bool CommandLine::fileNamed()
{
    if (parsed.file.isEmpty())
        problem = QStringLiteral("The settings file name is empty.");
    return !parsed.file.isEmpty();
}

bool CommandLine::takePositionals(const Command &command, const QStringList &positionals)
{
    // Each case fills parsed and sets problem, then returns whether the count and names fit. The
    // caller reads problem only when false comes back.
    const int count = positionals.size();
    switch (command.shape) {
    case Shape::Nothing:
        if (count == 0)
            return true;
        problem = QStringLiteral("%1 takes no arguments, but got '%2'.").arg(command.name, positionals.first());
        return false;
    case Shape::Ports:
    case Shape::CheckPorts:
        parsed.ports = positionals;
        // portsNamed overwrites this message for an empty name, so the more exact one wins.
        problem = QStringLiteral("Name at least one port.");
        return count >= 1 && portsNamed();
    case Shape::AnyPorts:
        parsed.ports = positionals;
        return portsNamed();
    case Shape::PortsThenFile:
        // All but the last positional are ports and the last is the file: "write a b f.diz" gives
        // ports a and b and file f.diz. A single positional leaves no ports, and count < 2 refuses
        // it.
        parsed.ports = positionals.mid(0, count - 1);
        parsed.file = positionals.value(count - 1);
        problem = QStringLiteral("Name at least one port and then the settings file.");
        return count >= 2 && portsNamed() && fileNamed();
    case Shape::File:
        parsed.file = positionals.value(0);
        problem = QStringLiteral("Name one settings file.");
        return count == 1 && fileNamed();
    case Shape::TwoSources:
        parsed.sources = positionals;
        // The empty-name message is chosen only when exactly two names were given; any other count
        // gets the general one.
        problem = count == 2 && (positionals.at(0).isEmpty() || positionals.at(1).isEmpty())
            ? QStringLiteral("A name to compare is empty.")
            : QStringLiteral("Name the two configurations to compare: settings files, readable settings files or "
                             "ports.");
        return count == 2 && !positionals.at(0).isEmpty() && !positionals.at(1).isEmpty();
    case Shape::FileThenEdits:
        parsed.file = positionals.value(0);
        // Edits are kept unparsed, in the order given.
        parsed.edits = positionals.mid(1);
        problem = QStringLiteral("Name the settings file and at least one NAME=VALUE.");
        return count >= 2 && fileNamed();
    }
    // Reached only for a Shape value outside the enum.
    return false;
}

bool CommandLine::takeBackupOptions(const QCommandLineParser &parser)
{
    // Backups stay on unless --no-backup is given. An empty backupDir means no folder was named.
    parsed.backup = !parser.isSet(QStringLiteral("no-backup"));
    parsed.backupDir = parser.value(QStringLiteral("backup-dir"));
    if (parser.isSet(QStringLiteral("backup-dir")) && parsed.backupDir.isEmpty()) {
        problem = QStringLiteral("--backup-dir names no folder.");
        return false;
    }
    // Giving both is refused outright rather than letting one of them win.
    if (!parsed.backup && !parsed.backupDir.isEmpty()) {
        problem = QStringLiteral("--no-backup and --backup-dir contradict each other.");
        return false;
    }
    return true;
}

bool CommandLine::takeCheckOptions(const QCommandLineParser &parser)
{
    // Both are required; --min-answered alone may be left out.
    if (!parser.isSet(QStringLiteral("addresses")) || !parser.isSet(QStringLiteral("duration"))) {
        problem = QStringLiteral("check needs --addresses and --duration.");
        return false;
    }
    // parseAddresses writes problem itself and returns empty only on error. Even "" fails, because
    // split gives one empty part, which toInt refuses.
    parsed.addresses = parseAddresses(parser.value(QStringLiteral("addresses")), &problem);
    if (parsed.addresses.isEmpty())
        return false;
    parsed.durationMs = parseDuration(parser.value(QStringLiteral("duration")));
    // parseDuration returns -1 for anything it refuses, so this catches every refusal.
    if (parsed.durationMs <= 0) {
        problem = QStringLiteral("--duration takes a time such as 90s, 5m or 1500ms, not '%1'.")
                      .arg(parser.value(QStringLiteral("duration")));
        return false;
    }
    // A poll is counted when its second ends: a shorter check would count none for some address.
    const int shortest = parsed.addresses.size() * pollMs();
    // If a poll takes 1000 ms, --addresses 3,7 needs at least 2 s, so 1500ms is refused and 2s
    // passes.
    if (parsed.durationMs < shortest) {
        problem = QStringLiteral("--duration %1 is shorter than one poll of each address: each poll takes %2 s, "
                                 "so --addresses %3 needs at least %4 s.")
                      .arg(parser.value(QStringLiteral("duration")))
                      .arg(pollMs() / 1000.0)
                      .arg(parser.value(QStringLiteral("addresses")))
                      .arg(shortest / 1000.0);
        return false;
    }
    // Set first, so a check without --min-answered still has a threshold.
    parsed.minAnswered = DefaultMinAnswered;
    if (parser.isSet(QStringLiteral("min-answered"))) {
        bool ok = false;
        parsed.minAnswered = parser.value(QStringLiteral("min-answered")).toDouble(&ok);
        // Written so that nan, which compares false with everything, is refused too.
        if (!ok || !(parsed.minAnswered >= 0 && parsed.minAnswered <= 1)) {
            problem = QStringLiteral("--min-answered takes a share from 0 to 1, such as 0.9, not '%1'.")
                          .arg(parser.value(QStringLiteral("min-answered")));
            return false;
        }
    }
    return true;
}

QString outputFileFor(const QString &output, const QString &port)
{
    QString name = output;
    // Only the last part of the port's path goes in: /dev/ttyUSB0 with site-{port}.diz gives
    // site-ttyUSB0.diz. Every {port} is replaced, and an output without one comes back unchanged.
    return name.replace(PortPlaceholder, QFileInfo(port).fileName());
}

int parseDuration(const QString &text)
{
    // A number with an optional fraction and an optional unit of ms, s, m or h, and a bare number
    // means seconds. There is no sign, no space before the unit and no combined form such as
    // 1m30s.
    static const QRegularExpression form(QStringLiteral("^(\\d+(?:\\.\\d+)?)(ms|s|m|h)?$"));
    const QRegularExpressionMatch match = form.match(text.trimmed());
    if (!match.hasMatch())
        return -1;
    const QString unit = match.captured(2);
    // "1.5m" gives 90000 ms; "250" is read as seconds and gives 250000 ms.
    const double scale = unit == QLatin1String("ms") ? 1 : unit == QLatin1String("m") ? 60000
                       : unit == QLatin1String("h") ? 3600000 : 1000;
    const double ms = match.captured(1).toDouble() * scale;
    // Under 1 ms, such as 0s or 0.5ms, or over 24 hours gives -1. The cast drops fractions, so
    // 1.7ms becomes 1.
    return ms >= 1 && ms <= double(24 * 3600000) ? int(ms) : -1;
}

QByteArray parseAddresses(const QString &text, QString *error)
{
    QByteArray addresses;
    // Each part is trimmed, so "3, 7" reads like "3,7".
    for (const QString &part : text.split(QLatin1Char(','))) {
        bool ok = false;
        const int address = part.trimmed().toInt(&ok);
        if (!ok || address < 0 || address > CommandLine::HighestAddress) {
            *error = QStringLiteral("--addresses takes addresses from 0 to %1, such as 3,7; '%2' is none.")
                         .arg(CommandLine::HighestAddress)
                         .arg(part.trimmed());
            return {};
        }
        // Repeats are found by value, so "3,03" names 3 twice.
        if (addresses.contains(char(address))) {
            *error = QStringLiteral("--addresses names %1 twice.").arg(address);
            return {};
        }
        // Kept as bytes, in the order given.
        addresses.append(char(address));
    }
    // The count is checked only after the whole list is read, so a bad or repeated entry is
    // reported before a list that is too long.
    if (addresses.size() > CommandLine::MaxAddresses) {
        *error = QStringLiteral("--addresses takes at most %1 addresses.").arg(CommandLine::MaxAddresses);
        return {};
    }
    return addresses;
}
