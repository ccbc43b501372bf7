#ifndef STARTUP_H
#define STARTUP_H

class ConfigModel;
class Exchange;
class MainWindow;

// The objects that live for the whole run.
struct AppObjects {
    ConfigModel *model;
    Exchange *exchange;
    MainWindow *window;
};

// Gives the application its style and its identity in the settings store
// (the remembered port lives there). Call once the QApplication exists.
void configureApplication();

// Creates the configuration model, the device link and the main window, shows the
// window centred on its screen at least 660 x 550, and joins the window's
// commands to the device link and the link's reports to the window. The
// program calls it once; tests call it to run the program's own wiring.
AppObjects createAppObjects();

#endif // STARTUP_H
