/*
 * Runs the dizctl program from the build tree as a child process and gathers what it did into a
 * DizctlRun: its exit code, its output, its error text and how long it ran. dizctlProgram finds
 * the executable relative to the test binary. runDizctl can put a launcher in front of it and can
 * point XDG_DATA_HOME elsewhere.
 */
#include "support/dizctlrun.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>

QString dizctlProgram()
{
    return QFileInfo(QCoreApplication::applicationDirPath() + QStringLiteral("/../tools/dizctl")).absoluteFilePath();
}

DizctlRun runDizctl(const QStringList &arguments, const DizctlOptions &options)
{
    DizctlRun run;
    QProcess process;
    if (!options.dataHome.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), options.dataHome);
        process.setProcessEnvironment(environment);
    }
    QElapsedTimer clock;
    clock.start();
    if (options.launcher.isEmpty())
        process.start(dizctlProgram(), arguments);
    else
        process.start(options.launcher.first(), options.launcher.mid(1) + QStringList{dizctlProgram()} + arguments);
    // A failed start returns at once, with exit still -1 and the reason in err.
    if (!process.waitForStarted()) {
        run.err = process.errorString();
        return run;
    }
    process.write(options.input);
    process.closeWriteChannel();
    qRegisterMetaType<QProcess::ExitStatus>(); // for the spy below
    // The spy's wait runs the event loop, which lets fake modems in this process answer while
    // dizctl runs.
    QSignalSpy finished(&process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished));
    // A timeout or a crash kills the process and leaves exit at -1, but whatever output was
    // produced is still collected below.
    if (finished.wait(options.timeoutMs) && process.exitStatus() == QProcess::NormalExit)
        run.exit = process.exitCode();
    else
        process.kill();
    run.ms = clock.elapsed();
    run.stdoutBytes = process.readAllStandardOutput();
    run.out = QString::fromUtf8(run.stdoutBytes);
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}
