#ifndef SHOWNPROBE_H
#define SHOWNPROBE_H

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QStyleFactory>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <ctime>

// Watches the whole application for the first paint of a main window and,
// once that paint pass has finished, prints "startup_ms=<ms since
// DIZ_BENCH_T0>" and the phases marked on the way, and quits. Both start-up
// programs use it, so they are timed to the same event.
class ShownProbe : public QObject
{
public:
    explicit ShownProbe(QObject *parent = nullptr) : QObject(parent) { qApp->installEventFilter(this); }

    static long long monotonicNs()
    {
        timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        return now.tv_sec * 1000000000LL + now.tv_nsec;
    }

    static double sinceLaunchMs()
    {
        const char *t0 = std::getenv("DIZ_BENCH_T0");
        return t0 ? (monotonicNs() - std::atoll(t0)) / 1e6 : -1;
    }

    // The application set up as the configurator sets itself up (style and
    // names), for the programs it is compared with.
    static void configureLikeTheConfigurator()
    {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QCoreApplication::setOrganizationName(QStringLiteral("Derorar"));
        QCoreApplication::setApplicationName(QStringLiteral("Diz"));
    }

    // Prints "<phase>_ms=<ms since DIZ_BENCH_T0>" now, when started by bench-launch.
    static void mark(const char *phase)
    {
        if (std::getenv("DIZ_BENCH_T0"))
            std::printf("%s_ms=%.2f\n", phase, sinceLaunchMs());
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!fired && event->type() == QEvent::Paint && qobject_cast<QMainWindow *>(watched)) {
            fired = true;
            qApp->removeEventFilter(this);
            // The children are painted in the same pass; report after it.
            QTimer::singleShot(0, qApp, [] {
                mark("startup");
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return false;
    }

private:
    bool fired = false;
};

#endif // SHOWNPROBE_H
