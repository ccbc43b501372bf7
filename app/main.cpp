#include "app/startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    configureApplication();

    // The window, the device link and the shared data live until the process ends.
    createAppObjects();
    return app.exec();
}
