#ifndef STARTUP_H
#define STARTUP_H

#include <QString>
#include <QStringList>

class ConfigModel;
class Exchange;
class MainWindow;

// The objects that live for the whole run.
struct AppObjects {
    ConfigModel *model;
    Exchange *exchange;
    MainWindow *window;
};

// What the command line and the environment ask of a start.
struct StartOptions {
    QString language;  // --lang, or the system's locale name ("ru_RU", "en")
    QString traceFile; // --trace FILE, or DIZ_TRACE
};

// Installs the translation for `language` ("ru", "ru_RU", "en", …); English
// needs none. False if the translation is missing from the program.
bool installTranslation(const QString &language);

// Parses the command line (exits for --help and --version).
StartOptions parseStartOptions(const QStringList &arguments);
// Starts what the options ask for; a problem is said in the window's status bar.
void applyStartOptions(const AppObjects &objects, const StartOptions &options);

// Gives the application its style and its identity in the settings store
// (the remembered port lives there). Call once the QApplication exists.
void configureApplication();

// Creates the configuration model, the device link and the main window, shows the
// window centred on its screen at least 660 x 550 (less only where the screen
// is smaller) with its frame inside the screen's available area, and joins the
// window's commands to the device link and the link's reports to the window.
// The program calls it once; tests call it to run the program's own wiring.
AppObjects createAppObjects();

#endif // STARTUP_H
