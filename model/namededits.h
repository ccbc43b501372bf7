#ifndef NAMEDEDITS_H
#define NAMEDEDITS_H

#include <QString>
#include <QStringList>
#include <QVector>

class ConfigModel;
class ConfigRules;

// The fields 'dizctl set' edits, by the names the user types, each with the
// values the configurator's control for it offers, in the user's terms
// ("radio-rate=19200", "power=12.5", "channel=868.775"), also named by the
// window's captions ("Full Reboot=on"). Every edit goes
// through the configuration's rules, so it derives what the window's edit
// derives.
class NamedEdits
{
public:
    NamedEdits(ConfigModel *model, ConfigRules *rules) : model(model), rules(rules) {}

    // Applies one "name=value". An unknown name or a value the field does not
    // offer changes nothing and is refused with what is allowed, in `error`.
    bool apply(const QString &assignment, QString *error);
    // The same for a name and its value given apart.
    bool set(const QString &name, const QString &value, QString *error);

    static QStringList names();
    // The edit's name for `name`, which may also be the window's caption or
    // control name for the field, in any case and with spaces or dashes
    // ("Full Reboot", "full-reboot" and "WDT EN" name "watchdog"); empty for none.
    static QString nameOf(const QString &name);

private:
    static constexpr int MaxCaptions = 2;
    struct Field;
    // Lower case, each run of other characters one '-'.
    static QString nameForm(const QString &text);
    static const QVector<Field> &fields();
    static const Field *find(const QString &name);

    ConfigModel *model;
    ConfigRules *rules;
};

#endif // NAMEDEDITS_H
