// bench-bare: the least a Qt Widgets program here does before its window is
// shown, set up like the configurator (Fusion style, names) but empty.
#include "shownprobe.h"

#include <QStyleFactory>

int main(int argc, char *argv[])
{
    ShownProbe::mark("main");
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QCoreApplication::setOrganizationName(QStringLiteral("Derorar"));
    QCoreApplication::setApplicationName(QStringLiteral("Diz"));
    ShownProbe::mark("qapp");
    ShownProbe probe;
    QMainWindow window;
    window.show();
    ShownProbe::mark("built");
    return app.exec();
}
