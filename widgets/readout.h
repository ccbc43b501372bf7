#ifndef READOUT_H
#define READOUT_H

#include <QLabel>
#include <QStringList>

namespace Readout {

// Keeps a label that shows a changing figure as wide as the widest of
// `texts`, so that its neighbours stay put as the figure changes and no
// reading is ever cut.
inline void reserveWidth(QLabel *readout, const QStringList &texts)
{
    const QString shown = readout->text();
    int widest = 0;
    for (const QString &text : texts) {
        readout->setText(text);
        widest = qMax(widest, readout->sizeHint().width());
    }
    readout->setText(shown);
    readout->setMinimumWidth(widest);
}

} // namespace Readout

#endif // READOUT_H
