#ifndef DIZCTL_H
#define DIZCTL_H

#include "ctlrequest.h"
#include "exitstatus.h"
#include "portsession.h"
#include "progressline.h"
#include "resultprinter.h"

#include "model/backupstore.h"
#include "model/rangesettings.h"
#include "model/settingsfile.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

// Runs one dizctl command and says how it ended.
class Dizctl
{
public:
    explicit Dizctl(const CtlRequest &request);

    ExitStatus run();

private:
    using Sessions = std::vector<std::unique_ptr<PortSession>>;

    ExitStatus ports();
    ExitStatus info();
    ExitStatus read();
    ExitStatus write();
    ExitStatus show();
    ExitStatus set();
    ExitStatus diff();
    ExitStatus exportSettings();
    ExitStatus importSettings();
    ExitStatus defaults();
    ExitStatus check();
    // One port's stability check: a line per address, and its status.
    ExitStatus checkResult(const PortSession &session) const;
    ExitStatus doctor();
    ExitStatus bench();

    // Where a WRITE keeps what the modem held; none without --backup.
    std::optional<BackupStore> backupStore() const;
    // A session per port of the request, run side by side until all have ended.
    Sessions runSessions(PortSession::Task task, const QByteArray &image = QByteArray(),
                         const BackupStore *backups = nullptr);
    // Says where a WRITE's backup went, or why none was kept.
    void sayBackup(const PortSession &session, QJsonObject *object) const;
    // Says a port's failure; returns its status.
    // With --json, `object` (the port's object when empty) on stdout.
    ExitStatus sayFailure(const PortResult &result, const QJsonObject &object = QJsonObject()) const;
    // A whole settings file, or nothing with the problem said; "-": stdin.
    bool loadWhole(const QString &path, QByteArray *image);
    SettingsFile::LoadResult loadSettingsFile(const QString &path);
    // Standard input, read once for the run and kept: the first reader
    // decides how much it may hold.
    bool takeStdin(qint64 largest, QByteArray *bytes, QString *problem);
    bool save(const QString &path, const QByteArray &image, QString *problem) const;
    // A readable settings file as a whole configuration, or nothing with the problem said.
    bool loadReadable(const QString &path, QByteArray *image);
    bool saveText(const QString &path, const QByteArray &text, QString *problem) const;
    // Says what was saved (by default where the output went), or why it was
    // not; BadFile then.
    ExitStatus saidSaved(bool saved, const QString &problem);
    ExitStatus saidSaved(bool saved, const QString &problem, const QString &text, const QJsonObject &object);
    // diff's two configurations, files first and then the ports READ side by side.
    ExitStatus loadSources(QList<QByteArray> *images);
    static bool isPort(const QString &source);
    // diff: a source to read as a readable settings file (by its suffix, or for stdin by its first byte).
    bool isReadable(const QString &source);
    // The read command's output file for a port.
    QString outputFor(const QString &port) const;
    static ExitStatus firstFailure(const QList<ExitStatus> &statuses);
    // What "diz.ini" in the working directory says, read when a command first
    // derives a figure or an edit and kept for the rest of the run, as the
    // window takes it once for an action.
    const RangeSettings &rangeSettings();

    CtlRequest request;
    ResultPrinter printer;
    ProgressLine progress;
    std::optional<RangeSettings> range;
    int stdinRead = 0; // 0 not yet, 1 read, -1 refused
    QByteArray stdinBytes;
    QString stdinProblem;
};

#endif // DIZCTL_H
