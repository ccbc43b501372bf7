// bench-bare: the least a Qt Widgets program here does before its window is
// shown, set up like the configurator (Fusion style, names) but empty.
#include "shownprobe.h"

int main(int argc, char *argv[])
{
    ShownProbe::mark("main");
    QApplication app(argc, argv);
    ShownProbe::configureLikeTheConfigurator();
    ShownProbe::mark("qapp");
    ShownProbe probe;
    QMainWindow window;
    window.show();
    ShownProbe::mark("built");
    return app.exec();
}
