/*
 * Carries out one parsed dizctl request. run() dispatches on the command name to a member, which
 * loads settings files or standard input, runs port sessions as one batch and reports through
 * `printer`. Commands that touch ports collect one status per port and return the first that is
 * not Ok, in the order the ports were named. Standard input is read once and cached, so every use
 * of it sees the same bytes or the same problem. The range settings are loaded from RangeFile on
 * first use and then kept.
 */
#include "dizctl.h"

#include "benchrun.h"
#include "commandline.h"
#include "diffreport.h"
#include "portbatch.h"
#include "portreport.h"
#include "standardstream.h"

#include "link/portlist.h"
#include "model/configdiff.h"
#include "model/configfields.h"
#include "model/configmodel.h"
#include "model/configreport.h"
#include "model/configrules.h"
#include "model/namededits.h"
#include "model/rangefile.h"
#include "model/readablesettings.h"
#include "model/settingsfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QSaveFile>

#include <utility>

namespace {

// The fields every per-port JSON record starts with. "exit" is the status's numeric value.
QJsonObject portObject(const PortResult &result)
{
    QJsonObject object;
    object.insert(QStringLiteral("port"), result.port);
    object.insert(QStringLiteral("status"), QLatin1String(exitStatusName(result.status)));
    object.insert(QStringLiteral("exit"), int(result.status));
    object.insert(QStringLiteral("message"), result.message);
    return object;
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// How a message names a file read, or one written.
QString inputName(const QString &path)
{
    // A path StandardStream claims for itself is named as the stream, not as a file.
    return StandardStream::isNamed(path) ? StandardStream::inputName() : native(path);
}

QString outputName(const QString &path)
{
    return StandardStream::isNamed(path) ? StandardStream::outputName() : native(path);
}

// "saved site.diz", or where a file sent down a pipe went.
QString savedTo(const QString &path)
{
    return StandardStream::isNamed(path) ? QStringLiteral("written to %1").arg(StandardStream::outputName())
                                         : QStringLiteral("saved %1").arg(native(path));
}

// Read-back differences as a program reads them: field, label, sent, reported.
QJsonArray mismatchArray(const QList<ConfigFields::Difference> &changes)
{
    QJsonArray list;
    for (const ConfigFields::Difference &change : changes) {
        QJsonObject object;
        object.insert(QStringLiteral("field"), change.key);
        object.insert(QStringLiteral("label"), change.label);
        object.insert(QStringLiteral("sent"), change.was);
        object.insert(QStringLiteral("reported"), change.is);
        list << object;
    }
    return list;
}

// Standard input holds a readable settings file when it begins as JSON does.
bool looksReadable(const QByteArray &bytes)
{
    // Leading whitespace is skipped. Any other first byte means the settings file's own format.
    return bytes.trimmed().startsWith('{');
}

bool hasSuffix(const QString &path, const char *suffix)
{
    // QFileInfo::suffix is the part after the last dot, compared without regard to case.
    return QFileInfo(path).suffix().compare(QLatin1String(suffix), Qt::CaseInsensitive) == 0;
}

QJsonObject savedObject(const QString &file)
{
    QJsonObject object;
    object.insert(QStringLiteral("file"), file);
    object.insert(QStringLiteral("status"), QLatin1String(exitStatusName(ExitStatus::Ok)));
    return object;
}

} // namespace

// When -o names standard output, the printer is told to give stdout away, since the saved bytes go
// there.
Dizctl::Dizctl(const CtlRequest &request)
    : request(request)
    , printer(request.json, request.quiet)
    , progress(!request.quiet)
{
    if (StandardStream::isNamed(request.output))
        printer.giveStdoutAway();
}

ExitStatus Dizctl::run()
{
    using Command = ExitStatus (Dizctl::*)();
    // The command name is matched against this table. A name not found prints a problem and ends
    // with Usage.
    static const struct {
        const char *name;
        Command run;
    } commands[] = {
        {"ports", &Dizctl::ports}, {"info", &Dizctl::info}, {"read", &Dizctl::read},
        {"write", &Dizctl::write}, {"show", &Dizctl::show}, {"set", &Dizctl::set},
        {"diff", &Dizctl::diff}, {"export", &Dizctl::exportSettings}, {"import", &Dizctl::importSettings},
        {"defaults", &Dizctl::defaults}, {"check", &Dizctl::check}, {"doctor", &Dizctl::doctor},
        {"bench", &Dizctl::bench},
    };
    for (const auto &command : commands)
        if (request.command == QLatin1String(command.name))
            return (this->*command.run)();
    printer.problem(QStringLiteral("unknown command %1").arg(request.command));
    return ExitStatus::Usage;
}

ExitStatus Dizctl::ports()
{
    return PortReport(printer).ports();
}

ExitStatus Dizctl::doctor()
{
    return PortReport(printer).doctor(request.ports);
}

ExitStatus Dizctl::info()
{
    // A failed port is reported by sayFailure and skipped. Each port that answered prints its
    // identity, with the module's firmware added only when it is non-empty.
    const Sessions sessions = runSessions(PortSession::Task::Info);
    QList<ExitStatus> statuses;
    for (const auto &session : sessions) {
        const PortResult &result = session->result();
        statuses << sayFailure(result);
        if (!result.ok())
            continue;
        const ModemIdentity &modem = session->identity();
        QJsonObject object = portObject(result);
        object.insert(QStringLiteral("firmware"), modem.firmware);
        object.insert(QStringLiteral("hardware"), modem.hardware);
        object.insert(QStringLiteral("radio_module"), modem.radioModule);
        object.insert(QStringLiteral("module_firmware"), modem.moduleFirmware);
        QString text = QStringLiteral("%1: firmware %2, hardware %3, radio module %4")
                           .arg(result.port, modem.firmware, modem.hardware, modem.radioModule);
        if (!modem.moduleFirmware.isEmpty())
            text += QStringLiteral(" (firmware %1)").arg(modem.moduleFirmware);
        printer.result(text, object);
    }
    return firstFailure(statuses);
}

ExitStatus Dizctl::read()
{
    const Sessions sessions = runSessions(PortSession::Task::Read);
    QList<ExitStatus> statuses;
    for (const auto &session : sessions) {
        PortResult result = session->result();
        // With -o, each port's image is saved to its own file from outputFor. Without it, the
        // report is printed, its lines indented by two spaces under the port's name.
        if (result.ok() && !request.output.isEmpty()) {
            const QString file = outputFor(result.port);
            QString problem;
            if (save(file, session->readImage(), &problem)) {
                result.message = savedTo(file);
                QJsonObject object = portObject(result);
                object.insert(QStringLiteral("file"), file);
                printer.result(QStringLiteral("%1: %2").arg(result.port, result.message), object);
            } else {
                // A failed save turns the port's result into BadFile, so sayFailure below prints
                // the problem and the status counts toward firstFailure.
                result.status = ExitStatus::BadFile;
                result.message = problem;
            }
        } else if (result.ok()) {
            ConfigModel model;
            model.setImage(session->readImage());
            const ConfigReport report(rangeSettings(), model);
            QJsonObject object = portObject(result);
            object.insert(QStringLiteral("configuration"), report.object());
            printer.result(result.port + QStringLiteral(":\n  ") + report.lines().join(QStringLiteral("\n  ")),
                           object);
        }
        statuses << sayFailure(result);
    }
    return firstFailure(statuses);
}

ExitStatus Dizctl::write()
{
    // A bad or incomplete file ends the command before any port is opened. The backup store, when
    // there is one, lives until the end of the function, so the pointer handed to the sessions
    // stays valid while they run.
    QByteArray image;
    if (!loadWhole(request.file, &image))
        return ExitStatus::BadFile;
    const std::optional<BackupStore> backups = backupStore();
    const Sessions sessions = runSessions(PortSession::Task::Write, image, backups ? &*backups : nullptr);
    QList<ExitStatus> statuses;
    for (const auto &session : sessions) {
        const PortResult &result = session->result();
        QJsonObject object = portObject(result);
        // The backup path and the read-back differences go into the object before sayFailure, so a
        // failed port's JSON record carries them too.
        sayBackup(*session, &object);
        if (!session->mismatches().isEmpty())
            object.insert(QStringLiteral("differences"), mismatchArray(session->mismatches()));
        statuses << sayFailure(result, object);
        if (result.ok())
            printer.result(QStringLiteral("%1: %2").arg(result.port, result.message), object);
    }
    return firstFailure(statuses);
}

void Dizctl::sayBackup(const PortSession &session, QJsonObject *object) const
{
    // No backup attempted leaves the output as it is. A failed backup only prints a problem and
    // does not change the port's status.
    const std::optional<BackupStore::Result> &backup = session.backup();
    if (!backup)
        return;
    if (!backup->ok) {
        printer.problem(session.noBackupText(QStringLiteral("modem")));
        return;
    }
    const QString port = session.result().port;
    printer.note(
        QStringLiteral("%1: what the modem held before the WRITE is kept in %2").arg(port, native(backup->path)));
    object->insert(QStringLiteral("backup"), backup->path);
}

ExitStatus Dizctl::show()
{
    QByteArray image;
    if (!loadWhole(request.file, &image))
        return ExitStatus::BadFile;
    ConfigModel model;
    model.setImage(image);
    const ConfigReport report(rangeSettings(), model);
    QJsonObject object = report.object();
    object.insert(QStringLiteral("file"), request.file);
    printer.result(report.lines().join('\n'), object);
    return ExitStatus::Ok;
}

ExitStatus Dizctl::set()
{
    // The edits are applied in the order given. The first one refused ends the command with Usage
    // before anything is written.
    QByteArray image;
    if (!loadWhole(request.file, &image))
        return ExitStatus::BadFile;
    ConfigModel model;
    model.setImage(image);
    ConfigRules rules(&model, rangeSettings());
    NamedEdits edits(&model, &rules);
    for (const QString &assignment : std::as_const(request.edits)) {
        QString problem;
        if (!edits.apply(assignment, &problem)) {
            printer.usage(problem + QStringLiteral(" Nothing was saved."));
            return ExitStatus::Usage;
        }
    }
    // A second model built from the unedited image lets fieldDifferences list the fields the edits
    // actually changed.
    ConfigModel before;
    before.setImage(image);
    const QStringList changes = fieldDifferences(before, model);
    QJsonObject object = savedObject(request.output);
    object.insert(QStringLiteral("changed"), QJsonArray::fromStringList(changes));
    // The text is built before the save. If the save fails, saidSaved prints the problem instead.
    const QString text = savedTo(request.output)
                         + (changes.isEmpty() ? QStringLiteral("; nothing changed")
                                              : QStringLiteral(": ") + changes.join(", "));
    QString problem;
    const bool saved = save(request.output, model.image(), &problem);
    return saidSaved(saved, problem, text, object);
}

ExitStatus Dizctl::diff()
{
    QList<QByteArray> images;
    // loadSources leaves one image per source, in source order. The diff compares the first two.
    const ExitStatus loaded = loadSources(&images);
    if (loaded != ExitStatus::Ok)
        return loaded;
    ConfigModel left;
    left.setImage(images.at(0));
    ConfigModel right;
    right.setImage(images.at(1));
    const ConfigDiff diff(left, right);
    const DiffReport report(diff, request.sources.at(0), request.sources.at(1));
    printer.result(report.text(), report.object());
    return report.status();
}

// The short form reports the default "saved …" text and the JSON record of the file.
ExitStatus Dizctl::saidSaved(bool saved, const QString &problem)
{
    return saidSaved(saved, problem, savedTo(request.output), savedObject(request.output));
}

ExitStatus Dizctl::saidSaved(bool saved, const QString &problem, const QString &text, const QJsonObject &object)
{
    if (!saved) {
        printer.problem(problem);
        return ExitStatus::BadFile;
    }
    printer.result(text, object);
    return ExitStatus::Ok;
}

ExitStatus Dizctl::exportSettings()
{
    QByteArray image;
    if (!loadWhole(request.file, &image))
        return ExitStatus::BadFile;
    ConfigModel model;
    model.setImage(image);
    QString problem;
    // Export writes the JSON text through saveText, not through the settings file format.
    return saidSaved(saveText(request.output, ReadableSettings::toJson(model), &problem), problem);
}

ExitStatus Dizctl::importSettings()
{
    QByteArray image;
    if (!loadReadable(request.file, &image))
        return ExitStatus::BadFile;
    QString problem;
    return saidSaved(save(request.output, image, &problem), problem);
}

ExitStatus Dizctl::defaults()
{
    ConfigModel model;
    // A fresh model is filled with the defaults the rules give for the range settings.
    ConfigRules(&model, rangeSettings()).restoreDefaults();
    QString problem;
    const bool saved = save(request.output, model.image(), &problem);
    return saidSaved(saved, problem,
                     QStringLiteral("saved the DEFAULT configuration to %1").arg(outputName(request.output)),
                     savedObject(request.output));
}

ExitStatus Dizctl::check()
{
    const Sessions sessions = runSessions(PortSession::Task::Check);
    QList<ExitStatus> statuses;
    for (const auto &session : sessions)
        statuses << checkResult(*session);
    return firstFailure(statuses);
}

ExitStatus Dizctl::checkResult(const PortSession &session) const
{
    const PortResult &result = session.result();
    if (!result.ok())
        return sayFailure(result);
    bool allMet = true;
    for (const StabilityTally::Row &row : session.tally().rows()) {
        // A row with no polls never meets the threshold, even when the threshold is 0. With the
        // default 0.9, 45 answered of 50 polls (0.9) meets it.
        const bool met = row.polls > 0 && row.share() >= request.minAnswered;
        allMet = allMet && met;
        QJsonObject object;
        object.insert(QStringLiteral("port"), result.port);
        object.insert(QStringLiteral("address"), row.address);
        object.insert(QStringLiteral("polls"), row.polls);
        object.insert(QStringLiteral("answered"), row.answered);
        object.insert(QStringLiteral("share"), row.share());
        object.insert(QStringLiteral("met"), met);
        StabilityTally::describe(row, &object);
        printer.result(QStringLiteral("%1 address %2: %3 of %4 polls answered (%5 %), %6 %7 %; %8")
                           .arg(result.port)
                           .arg(row.address)
                           .arg(row.answered)
                           .arg(row.polls)
                           .arg(row.share() * 100, 0, 'f', 1)
                           .arg(met ? QStringLiteral("meets") : QStringLiteral("below"))
                           .arg(request.minAnswered * 100, 0, 'f', 1)
                           .arg(StabilityTally::timesText(row)),
                       object);
    }
    // Every row is printed first. A single row below the threshold makes the port's status
    // BelowThreshold.
    if (allMet)
        return ExitStatus::Ok;
    printer.problem(QStringLiteral("%1: an address answered fewer than %2 % of its polls")
                        .arg(result.port)
                        .arg(request.minAnswered * 100, 0, 'f', 1));
    return ExitStatus::BelowThreshold;
}

ExitStatus Dizctl::bench()
{
    BenchRun::Settings settings;
    if (!loadWhole(request.file, &settings.image))
        return ExitStatus::BadFile;
    BenchReport report(request.report);
    QString problem;
    // The report file is opened only when one is named, and a failure here stops the run before
    // any unit is handled.
    if (!request.report.isEmpty() && !report.open(&problem)) {
        printer.problem(problem + QStringLiteral("; no unit was written"));
        return ExitStatus::BadFile;
    }
    const std::optional<BackupStore> backups = backupStore();
    settings.ports = request.portPattern;
    settings.units = request.units;
    settings.backups = backups ? &*backups : nullptr;
    settings.range = rangeSettings();
    // A null report pointer tells BenchRun that no report file is kept.
    return BenchRun(settings, printer, request.report.isEmpty() ? nullptr : &report).run();
}

std::optional<BackupStore> Dizctl::backupStore() const
{
    // Without backups the sessions get a null store and keep nothing.
    if (!request.backup)
        return std::nullopt;
    return BackupStore(request.backupDir);
}

Dizctl::Sessions Dizctl::runSessions(PortSession::Task task, const QByteArray &image, const BackupStore *backups)
{
    // The sessions are owned through unique_ptr, so the raw pointers in `running` stay valid while
    // the container grows. Tasks that send no image get an empty one. All sessions then run
    // together in one batch.
    Sessions sessions;
    QList<PortSession *> running;
    for (const QString &port : std::as_const(request.ports)) {
        sessions.push_back(std::make_unique<PortSession>(port, task));
        PortSession *session = sessions.back().get();
        session->setImage(image);
        session->setRequestTiming(request.intervalMs, request.attempts);
        if (backups)
            session->setBackup(backups, rangeSettings());
        if (task == PortSession::Task::Check)
            session->setCheck(request.addresses, request.durationMs);
        running << session;
    }
    PortBatch(&progress).run(running);
    return sessions;
}

ExitStatus Dizctl::sayFailure(const PortResult &result, const QJsonObject &object) const
{
    // A port that is ok is returned without printing. In JSON mode a failure also becomes a result
    // record, using the given object or, when none is given, the basic port record.
    if (result.ok())
        return result.status;
    printer.problem(QStringLiteral("%1: %2").arg(result.port, result.message));
    if (printer.json())
        printer.result(QString(), object.isEmpty() ? portObject(result) : object);
    return result.status;
}

bool Dizctl::loadWhole(const QString &path, QByteArray *image)
{
    // Three outcomes: not a settings file, a file holding only some blocks, or a whole image, with
    // a note for bytes past the settings.
    const SettingsFile::LoadResult loaded = loadSettingsFile(path);
    if (!loaded.ok) {
        printer.problem(QStringLiteral("Not a settings file: %1 (%2)").arg(inputName(path), loaded.reason));
        return false;
    }
    if (!loaded.isComplete()) {
        printer.problem(QStringLiteral("%1 holds only %2, not a whole configuration of %3 bytes")
                            .arg(inputName(path), loaded.blockNames.join(QStringLiteral(", ")))
                            .arg(ConfigModel::ImageSize));
        return false;
    }
    if (loaded.ignoredBytes > 0)
        printer.note(
            QStringLiteral("%1: bytes past the settings ignored: %2").arg(inputName(path)).arg(loaded.ignoredBytes));
    *image = loaded.image;
    return true;
}

SettingsFile::LoadResult Dizctl::loadSettingsFile(const QString &path)
{
    // A file path goes to SettingsFile::load. Standard input is taken from the cache, limited to
    // SettingsFile::LargestFile.
    if (!StandardStream::isNamed(path))
        return SettingsFile::load(path);
    QByteArray bytes;
    QString problem;
    if (!takeStdin(SettingsFile::LargestFile, &bytes, &problem)) {
        SettingsFile::LoadResult refused;
        refused.reason = problem;
        return refused;
    }
    return SettingsFile::fromBytes(bytes);
}

bool Dizctl::takeStdin(qint64 largest, QByteArray *bytes, QString *problem)
{
    // stdinRead is 0 until the first call, then 1 on success or -1 on failure, and a failure is
    // cached too. Only the first call's `largest` limits the read.
    if (!stdinRead)
        stdinRead = StandardStream::readAll(largest, &stdinBytes, &stdinProblem) ? 1 : -1;
    *bytes = stdinBytes;
    *problem = stdinProblem;
    return stdinRead > 0;
}

bool Dizctl::save(const QString &path, const QByteArray &image, QString *problem) const
{
    // A whole image sent to standard output is written as its raw bytes. Every other case goes
    // through SettingsFile::save.
    if (StandardStream::isNamed(path) && image.size() == ConfigModel::ImageSize)
        return saveText(path, image, problem);
    const SettingsFile::SaveResult saved = SettingsFile::save(path, image);
    if (!saved.ok)
        *problem = QStringLiteral("Not saved: %1 (%2)").arg(native(path), saved.reason);
    return saved.ok;
}

bool Dizctl::loadReadable(const QString &path, QByteArray *image)
{
    QString problem;
    QByteArray text;
    // Success is judged by `problem` staying empty, for both the stdin path and the file path.
    if (StandardStream::isNamed(path))
        takeStdin(ReadableSettings::LargestFile, &text, &problem);
    else
        ReadableSettings::readFile(path, &text, &problem);
    ConfigModel model;
    if (problem.isEmpty() && ReadableSettings::fromJson(text, rangeSettings(), &model, &problem)) {
        *image = model.image();
        return true;
    }
    printer.problem(QStringLiteral("Not taken: %1 (%2); nothing was saved").arg(inputName(path), problem));
    return false;
}

bool Dizctl::saveText(const QString &path, const QByteArray &text, QString *problem) const
{
    if (StandardStream::isNamed(path)) {
        QString reason;
        if (StandardStream::write(text, &reason))
            return true;
        *problem = QStringLiteral("Not saved: %1 (%2)").arg(outputName(path), reason);
        return false;
    }
    // QSaveFile replaces the target only on commit, so a write that fails leaves any earlier file
    // as it was.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit())
        return true;
    *problem = QStringLiteral("Not saved: %1 (%2)").arg(native(path), file.errorString());
    return false;
}

// A name that is a file, or looks like one of the two kinds of settings file;
// anything else is a port.
bool Dizctl::isPort(const QString &source)
{
    // Standard input is never a port. An existing path is a port unless it is a regular file, so a
    // device node counts as a port. A missing path with a settings-file suffix or a readable name
    // counts as a file and fails as a file.
    if (StandardStream::isNamed(source))
        return false;
    const QFileInfo info(source);
    if (info.exists())
        return !info.isFile();
    return !hasSuffix(source, SettingsFile::Suffix) && !ReadableSettings::isNamed(source);
}

ExitStatus Dizctl::loadSources(QList<QByteArray> *images)
{
    QStringList ports;
    // Each source takes one slot in `images`, left empty for a port until its read fills it. A
    // port named twice is read once, and request.ports is replaced by the ports found. The first
    // source that fails to load ends the command.
    for (const QString &source : std::as_const(request.sources)) {
        QByteArray image;
        if (isPort(source)) {
            if (!ports.contains(source))
                ports << source;
        } else if (isReadable(source) ? !loadReadable(source, &image) : !loadWhole(source, &image)) {
            return ExitStatus::BadFile;
        }
        *images << image;
    }
    request.ports = ports;
    const Sessions sessions = ports.isEmpty() ? Sessions() : runSessions(PortSession::Task::Read);
    for (const auto &session : sessions) {
        const PortResult &result = session->result();
        if (!result.ok())
            return sayFailure(result);
        // Every source naming this port gets its image, so the same port on both sides yields the
        // same image twice.
        for (int i = 0; i < request.sources.size(); ++i)
            if (request.sources.at(i) == result.port)
                (*images)[i] = session->readImage();
    }
    return ExitStatus::Ok;
}

bool Dizctl::isReadable(const QString &source)
{
    if (!StandardStream::isNamed(source))
        return ReadableSettings::isNamed(source);
    QByteArray bytes;
    QString problem;
    // The format is unknown until the bytes are seen, so the larger of the two limits is used. A
    // later read reuses the cache whatever limit it asks for.
    return takeStdin(qMax<qint64>(ReadableSettings::LargestFile, SettingsFile::LargestFile), &bytes, &problem)
        && looksReadable(bytes);
}

QString Dizctl::outputFor(const QString &port) const
{
    return outputFileFor(request.output, port);
}

const RangeSettings &Dizctl::rangeSettings()
{
    // The range file is read on first use and kept for every later call.
    if (!range)
        range = RangeFile(QLatin1String(RangeFile::FileName)).settings();
    return *range;
}

ExitStatus Dizctl::firstFailure(const QList<ExitStatus> &statuses)
{
    for (ExitStatus status : statuses)
        if (status != ExitStatus::Ok)
            return status;
    return ExitStatus::Ok;
}
