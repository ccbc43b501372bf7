// bench-stock CENSUS: a QMainWindow holding, in a scroll area's grid, as many
// stock Qt widgets of each class as the census file lists ("QLabel=236" lines,
// written by "diz-bench census"), shown the same way as the other start-up
// programs. It is what a window of that size costs with none of the
// configurator's panels, layouts, style sheets or logic: the floor for the
// configurator's own start-up.
#include "shownprobe.h"

#include <QtWidgets>

#include <cstdio>
#include <functional>

namespace {

constexpr int GridColumns = 24;

// One stock widget of a class, with a short caption where the class shows one.
QWidget *makeStock(const QByteArray &className)
{
    static const QHash<QByteArray, std::function<QWidget *()>> makers = {
        {"QLabel", [] { return new QLabel(QStringLiteral("Label")); }},
        {"QLabel/empty", [] { return new QLabel; }},
        {"QPushButton", [] { return new QPushButton(QStringLiteral("Button")); }},
        {"QRadioButton", [] { return new QRadioButton(QStringLiteral("1")); }},
        {"QCheckBox", [] { return new QCheckBox(QStringLiteral("Check")); }},
        {"QGroupBox", [] { return new QGroupBox(QStringLiteral("Group")); }},
        {"QComboBox", [] {
             auto *box = new QComboBox;
             box->addItems({QStringLiteral("9600"), QStringLiteral("19200")});
             return box;
         }},
        {"QSpinBox", [] { return new QSpinBox; }},
        {"QDoubleSpinBox", [] { return new QDoubleSpinBox; }},
        {"QLineEdit", [] { return new QLineEdit(QStringLiteral("x/x")); }},
        {"QSlider", [] { return new QSlider(Qt::Horizontal); }},
        {"QDial", [] { return new QDial; }},
        {"QProgressBar", [] { return new QProgressBar; }},
        {"QScrollArea", [] { return new QScrollArea; }},
    };
    const auto maker = makers.constFind(className);
    if (maker != makers.constEnd())
        return (*maker)();
    auto *plain = new QWidget;
    plain->setAutoFillBackground(true);
    return plain;
}

} // namespace

int main(int argc, char *argv[])
{
    ShownProbe::mark("main");
    QApplication app(argc, argv);
    ShownProbe::configureLikeTheConfigurator();
    ShownProbe::mark("qapp");
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench-stock CENSUS\n");
        return 2;
    }
    QFile census(QString::fromLocal8Bit(argv[1]));
    if (!census.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "bench-stock: cannot read %s\n", argv[1]);
        return 1;
    }
    const QList<QByteArray> lines = census.readAll().split('\n');

    ShownProbe probe;
    QMainWindow window;
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    window.setCentralWidget(scroll);
    auto *content = new QWidget;
    auto *grid = new QGridLayout(content);
    scroll->setWidget(content);
    int placed = 0;
    for (const QByteArray &line : lines) {
        const int eq = line.indexOf('=');
        if (eq <= 0)
            continue;
        const QByteArray className = line.left(eq);
        // The scroll area that holds the grid stands for the window's own.
        const int count = line.mid(eq + 1).toInt() - (className == "QScrollArea" ? 1 : 0);
        for (int i = 0; i < count; ++i, ++placed)
            grid->addWidget(makeStock(className), placed / GridColumns, placed % GridColumns);
    }
    window.resize(window.minimumSizeHint().expandedTo(QSize(660, 550)));
    window.show();
    ShownProbe::mark("built");
    std::printf("widgets=%d\n", placed);
    return app.exec();
}
