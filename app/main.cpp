#include "app/startup.h"

#include <QApplication>
#include <QStyleFactory>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QCoreApplication::setOrganizationName(QStringLiteral("Derorar"));
    QCoreApplication::setApplicationName(QStringLiteral("Diz"));

    // The window, the device link and the shared data live until the process ends.
    createAppObjects();
    return app.exec();
}
