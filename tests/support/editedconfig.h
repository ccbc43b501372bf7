#ifndef EDITEDCONFIG_H
#define EDITEDCONFIG_H

#include "model/configmodel.h"
#include "model/configrules.h"
#include "model/namededits.h"
#include "model/rangesettings.h"

#include <QByteArray>
#include <QStringList>
#include <QtGlobal>

// DEFAULT, then 'dizctl set' edits in order: the configuration a READ gives
// back byte for byte once written. A refused edit stops the test program.
inline QByteArray setBy(const QStringList &assignments)
{
    ConfigModel m;
    ConfigRules rules(&m, RangeSettings());
    rules.restoreDefaults();
    NamedEdits edits(&m, &rules);
    QString error;
    for (const QString &assignment : assignments)
        if (!edits.apply(assignment, &error))
            qFatal("%s", qPrintable(error));
    return m.image();
}

#endif // EDITEDCONFIG_H
