#include "widgets/w_key.h"

#include <QGridLayout>
#include <QPushButton>

namespace {

struct KeySpec {
    const char *name; // also the caption
    bool checkable;
    int column;       // all in row 1; columns 2, 3 and 6 stay empty
};

constexpr KeySpec Keys[] = {
    {"READ", false, 0},
    {"WRITE", false, 1},
    {"DEFAULT", false, 4},
    {"Freeze Protection", true, 5},
    {"Engineering mode", false, 7},
};

} // namespace

W_Key::W_Key()
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    for (const KeySpec &key : Keys) {
        auto *button = new QPushButton(QString::fromLatin1(key.name));
        button->setObjectName(QString::fromLatin1(key.name));
        button->setCheckable(key.checkable);
        grid->addWidget(button, 1, key.column);
    }
}
