#include "app/startup.h"
#include "link/traffictrace.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    TrafficTrace::ignoreBrokenPipe();
    QApplication app(argc, argv);
    configureApplication();
    const StartOptions options = parseStartOptions(app.arguments());
    installTranslation(options.language);

    // The window, the device link and the model live until the process ends.
    const AppObjects objects = createAppObjects();
    applyStartOptions(objects, options);
    return app.exec();
}
