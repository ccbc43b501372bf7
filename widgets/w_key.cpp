/*
 * Builds the command bar from the Keys table, with one push button per entry placed in row 1 of a
 * margin-free grid at that entry's column. The untranslated name becomes the object name, while
 * the caption and the tooltip are translated in the W_Key context. A command is therefore
 * identified by the same name whatever the window's language.
 */
#include "widgets/w_key.h"

#include <QGridLayout>
#include <QPushButton>

namespace {

struct KeySpec {
    const char *name; // also the caption, translated
    bool checkable;
    int column;       // all in row 1; columns 2, 3 and 6 stay empty
    const char *toolTip;
};

// Only "Freeze Protection" is checkable, so it alone keeps an on/off state between clicks.
constexpr KeySpec Keys[] = {
    {QT_TRANSLATE_NOOP("W_Key", "READ"), false, 0,
     QT_TRANSLATE_NOOP("W_Key", "Reads the modem's whole configuration into the panels;\n"
                                "the modem itself is not changed.")},
    {QT_TRANSLATE_NOOP("W_Key", "WRITE"), false, 1,
     QT_TRANSLATE_NOOP("W_Key", "Writes the configuration shown into the modem, then reads it back\n"
                                "to verify that the modem holds exactly that.")},
    {QT_TRANSLATE_NOOP("W_Key", "DEFAULT"), false, 4,
     QT_TRANSLATE_NOOP("W_Key", "Shows the default configuration in the panels;\n"
                                "the modem keeps its own until WRITE.")},
    {QT_TRANSLATE_NOOP("W_Key", "Freeze Protection"), true, 5,
     QT_TRANSLATE_NOOP("W_Key", "Shows or hides the freeze protection settings:\n"
                                "the radio module reset delay and the full reboot.")},
    {QT_TRANSLATE_NOOP("W_Key", "Engineering mode"), false, 7,
     QT_TRANSLATE_NOOP("W_Key", "Engineering mode: reserved, it changes nothing in this configurator.")},
};

} // namespace

W_Key::W_Key()
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    for (const KeySpec &key : Keys) {
        // QT_TRANSLATE_NOOP only marks the literals for translation; tr() here looks them up at
        // run time.
        auto *button = new QPushButton(tr(key.name));
        // The object name is the command's name, never translated.
        button->setObjectName(QString::fromLatin1(key.name));
        button->setCheckable(key.checkable);
        button->setToolTip(tr(key.toolTip));
        // The column, not the entry's place in the table, decides where a button goes.
        grid->addWidget(button, 1, key.column);
    }
}
