#ifndef FIELDBINDINGS_H
#define FIELDBINDINGS_H

#include "model/configrules.h"

#include <QString>

#include <vector>

class ConfigModel;
struct DerivedFigures;

// What a binding shows a configuration from: the model and what it derives.
struct FieldView {
    const ConfigModel &model;
    const DerivedFigures &figures;
};

// The configuration's fields as the window's controls carry them, one row per
// control name: the edit rule a report of that control runs, how the control
// shows the model, and how it describes a value the modem holds that it
// cannot show. The window routes every edit and every refresh through this
// table, so a field is added here and in its panel, nowhere else.
//
// Edits are matched by prefix, as the panels report them: a row's rule runs
// for every reported name that begins with the row's name. Rows are in the
// order the window shows them, which matters for two pairs: the frame-size
// slider ("Radio Delay") sets the "Frame size" box as it moves, so the box
// comes after it.
struct FieldBinding {
    enum class Panel { Radio, Rs485, FreezeProtection };
    // How the control holds its value.
    enum class Holds { Int, Double };

    const char *name; // the control's object name, or its group's title
    Panel panel;
    Holds holds;
    // The rule an edit of the control runs; at most one is set, none for a
    // control that only shows a figure.
    void (ConfigRules::*intEdit)(int);
    void (ConfigRules::*doubleEdit)(double);
    void (ConfigRules::*textEdit)(const QString &);
    // The value the control shows; null for a control that only reports.
    double (*shown)(const FieldView &);
    // What the modem holds, in the control's terms, for a control that cannot show it.
    QString (*deviceText)(const FieldView &);

    // The three kinds of report a panel makes (sgValueChange int and double, sgTextChange).
    enum class Report { Int, Double, Text };

    bool isShown() const { return shown != nullptr; }
    bool edits(Report report) const
    {
        switch (report) {
        case Report::Int:
            return intEdit != nullptr;
        case Report::Double:
            return doubleEdit != nullptr;
        case Report::Text:
            return textEdit != nullptr;
        }
        return false;
    }
    bool matches(const QString &reported) const { return reported.startsWith(QLatin1String(name)); }
};

namespace FieldBindings {

// Every field, in the order the window shows them.
const std::vector<FieldBinding> &all();

// The binding of the twin boxes whose index an edit keeps ("Modulation Index").
const FieldBinding &modulationIndex();

} // namespace FieldBindings

#endif // FIELDBINDINGS_H
