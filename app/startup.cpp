/*
 * Builds one run of the program. It gives the application its style and identity, reads --lang and
 * --trace (or the system locale and DIZ_TRACE), and installs a matching translation. It then
 * creates the model, the device link and the window, shows and places the window, and connects the
 * window's commands to the link and the link's reports back to the window. Order matters: the
 * minimum size is set before showing, placement happens after showing, and the trace option is
 * applied only once the window exists to report its outcome.
 */
#include "app/startup.h"

#include "model/configmodel.h"
#include "model/logging.h"
#include "model/numbertexts.h"
#include "model/product.h"
#include "control/mainwindow.h"
#include "link/exchange.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QScreen>
#include <QStyleFactory>

namespace {

constexpr int MinimumWidth = 660;
constexpr int MinimumHeight = 550;

// First start: the size the panels need, within the screen, centred.
void placeFirstStart(MainWindow *window)
{
    // Falls back to the primary screen, and with no screen at all to a rectangle of the minimum
    // size at the origin.
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, MinimumWidth, MinimumHeight);
    // The frame (known once the window is shown) comes out of the screen too.
    const QSize frame = window->frameGeometry().size() - window->size();
    // Frame thickness is the frame size minus the client size. For example, a 1920x1050 available
    // area with a frame adding 10 wide and 30 tall leaves 1910x1020 for the client area.
    const QSize room = available.size() - frame;
    qCDebug(lcApp) << "first start: the panels need" << window->contentsSize() << "on" << available;
    // expandedTo keeps the minimum set in createAppObjects even when firstStartSize asks for less.
    window->resize(window->firstStartSize(room).expandedTo(window->minimumSize()));
    const QPoint centre = available.center();
    // The frame geometry is read after the resize so that the whole framed window is centred. With
    // a centre x of 960 and a 700-wide frame, x is 610.
    const int x = centre.x() - window->frameGeometry().width() / 2;
    const int y = centre.y() - window->frameGeometry().height() / 2;
    qCDebug(lcApp) << "center.x" << x << "width()" << window->width();
    window->move(x, y);
}

// Once the window is shown: its frame is known only then. Restored or new,
// the window ends inside its screen's available area.
void placeWindow(MainWindow *window)
{
    // When no placement was restored the first-start placement runs; keepWithinScreen runs in both
    // cases.
    if (!window->restorePlacement())
        placeFirstStart(window);
    window->keepWithinScreen();
}

// The trace file as the user knows it.
QString traceName(const QString &path)
{
    // Only the exact StandardError value gets the translated wording; any other path is shown as
    // given.
    return path == QLatin1String(TrafficTrace::StandardError)
               ? QCoreApplication::translate("main", "the standard error stream")
               : path;
}

void connectWindowAndLink(MainWindow *window, Exchange *exchange)
{
    QObject::connect(window, &MainWindow::sgPortOpen, exchange, &Exchange::portOpen);
    // These lambdas use the window as context, so Qt drops them when the window is destroyed. The
    // exchange is captured as a bare pointer.
    QObject::connect(window, &MainWindow::sgWrite, window, [exchange] { exchange->writeSettings(); });
    QObject::connect(window, &MainWindow::sgRead, window, [exchange] { exchange->readSettings(); });
    QObject::connect(exchange, &Exchange::sgGetSetting, window, &MainWindow::slSetSettings);
    QObject::connect(exchange, &Exchange::sgPortOpen, window, &MainWindow::slPortOpen);
    QObject::connect(exchange, &Exchange::sgSetProgres, window, &MainWindow::slSetProgress);
    QObject::connect(window, &MainWindow::sgStartTest, window,
                     [exchange](QByteArray adreses) { exchange->startTest(adreses); });
    QObject::connect(window, &MainWindow::sgStopTest, window, [exchange] { exchange->stopTest(); });
    QObject::connect(window, &MainWindow::sgCancelRead, window, [exchange] { exchange->cancelRead(); });
    QObject::connect(exchange, &Exchange::sgAttempt, window, &MainWindow::slAttempt);
    QObject::connect(exchange, &Exchange::sgSequenceStarted, window, &MainWindow::slSequenceStarted);
    QObject::connect(exchange, &Exchange::sgSequenceFinished, window, &MainWindow::slSequenceFinished);
    QObject::connect(exchange, &Exchange::sgPortError, window, &MainWindow::slPortError);
    // The true flag marks this as a problem, as applyStartOptions does for a failed trace.
    QObject::connect(exchange, &Exchange::sgTraceStopped, window, [window](QString path, QString reason) {
        window->showOutcome(
            QCoreApplication::translate("main", "Tracing stopped: %1 could not be written (%2)").arg(traceName(path), reason),
            true);
    });
    // The count, parser type and request are passed on to the slot unchanged.
    QObject::connect(exchange, &Exchange::sgOk, window,
                     [window](uchar count, TypeParser type, QByteArray request) {
                         window->slOk(count, type, request);
                     });
    QObject::connect(exchange, &Exchange::sgTimeOut, window,
                     [window](uchar count, TypeParser type, QByteArray request) {
                         window->slTimeOut(count, type, request);
                     });
    QObject::connect(exchange, &Exchange::sgPollEnded, window, &MainWindow::slPollEnded);
    QObject::connect(exchange, &Exchange::sgRequest, window,
                     [window](uchar count, TypeParser type, QByteArray request) {
                         window->slRequest(count, type, request);
                     });
}

} // namespace

void configureApplication()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QCoreApplication::setOrganizationName(QLatin1String(Product::Organization));
    QCoreApplication::setApplicationName(QLatin1String(Product::Application));
    QCoreApplication::setApplicationVersion(MainWindow::Version);
    // Lets docks match the window to its desktop entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.derorar.Diz"));
}

AppObjects createAppObjects()
{
    AppObjects objects;
    // The model comes first because both the link and the window are built on it.
    objects.model = new ConfigModel;
    objects.exchange = new Exchange(objects.model);
    objects.window = new MainWindow(objects.model);
    objects.window->startWithDefaults();
    // Before it is shown: a shown window that grows to its minimum lays out
    // all its panels once more. A screen smaller than that minimum bounds it.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QSize least(MinimumWidth, MinimumHeight);
    // A small screen lowers the minimum. An available area of 1366x500 gives a minimum of 660x500.
    objects.window->setMinimumSize(screen ? least.boundedTo(screen->availableGeometry().size()) : least);
    objects.window->show();
    placeWindow(objects.window);
    // Connected last, after the window has been shown and placed.
    connectWindowAndLink(objects.window, objects.exchange);
    return objects;
}

bool installTranslation(const QString &language)
{
    // One translator per process, replaced when the language changes.
    static QTranslator *ours = nullptr;
    static QTranslator *qts = nullptr;
    // Removes and deletes the translators from any earlier call, so a language change never leaves
    // two installed.
    for (QTranslator **t : {&ours, &qts}) {
        if (*t) {
            QCoreApplication::removeTranslator(*t);
            delete *t;
            *t = nullptr;
        }
    }
    // The numbers follow the language the window's words are in.
    NumberTexts::useLanguage(QStringLiteral("en"));
    // Both "ru" and "ru_RU" match. Anything else, including an empty name, stays English and
    // counts as success.
    if (!language.startsWith(QLatin1String("ru")))
        return true; // the texts in the sources are the English ones
    ours = new QTranslator;
    // On a failed load nothing is installed, the numbers stay English, and the Qt translation is
    // not tried.
    if (!ours->load(QStringLiteral(":/translations/diz_ru.qm"))) {
        delete ours;
        ours = nullptr;
        return false;
    }
    QCoreApplication::installTranslator(ours);
    NumberTexts::useLanguage(language);
    // Qt's own texts (dialog buttons and the like), where the system has them.
    qts = new QTranslator;
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    const QString qtTranslations = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#else
    const QString qtTranslations = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
#endif
    // A missing qtbase_ru is not a failure. qts stays allocated, and the next call deletes it.
    if (qts->load(QStringLiteral("qtbase_ru"), qtTranslations))
        QCoreApplication::installTranslator(qts);
    return true;
}

StartOptions parseStartOptions(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate("main", "Configurator of the Diz radio modem."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption language(
        QStringLiteral("lang"),
        QCoreApplication::translate("main", "Language of the window: en or ru (default: the system's)."),
        QStringLiteral("LANGUAGE"));
    parser.addOption(language);
    const QCommandLineOption trace(
        QStringLiteral("trace"),
        QCoreApplication::translate("main", "Append the serial traffic to FILE, a regular file, or - for the standard error stream (also: DIZ_TRACE=FILE)."),
        QStringLiteral("FILE"));
    parser.addOption(trace);
    // process() ends the program for --help, for --version and for an unknown option.
    parser.process(arguments);

    StartOptions options;
    // --lang wins over the locale: on a ru_RU system, --lang en gives "en".
    options.language = parser.isSet(language) ? parser.value(language) : QLocale::system().name();
    // --trace wins over DIZ_TRACE. When both are absent the result is empty, and applyStartOptions
    // then does nothing.
    options.traceFile = parser.isSet(trace) ? parser.value(trace) : qEnvironmentVariable("DIZ_TRACE");
    return options;
}

void applyStartOptions(const AppObjects &objects, const StartOptions &options)
{
    if (options.traceFile.isEmpty())
        return;
    QString error;
    const QString name = traceName(options.traceFile);
    // Success or failure, the outcome is shown in the status bar. On failure, setTraceFile's
    // reason is placed in error.
    if (objects.exchange->setTraceFile(options.traceFile, &error))
        objects.window->showOutcome(QCoreApplication::translate("main", "Tracing the serial traffic to %1").arg(name),
                                    false);
    else
        objects.window->showOutcome(QCoreApplication::translate("main", "No trace: %1 (%2)").arg(name, error), true);
}
