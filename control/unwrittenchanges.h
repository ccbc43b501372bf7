#ifndef UNWRITTENCHANGES_H
#define UNWRITTENCHANGES_H

#include "link/requestcatalogue.h"
#include "model/configmodel.h"

#include <QByteArray>
#include <QObject>
#include <QStringList>

class QLabel;
class QStatusBar;

// What the window holds that the modem does not. The baseline is the
// configuration the modem is known to hold: the last READ taken over or
// WRITE verified, or else the settings file opened or the configuration the
// program started with. What the model holds beyond it is said beside the
// outcome in the status bar ("3 changes not written", the changes in its
// tooltip). Closing loses the model unless it is what the baseline or the
// last settings file saved holds (the title's modified marker).
class UnwrittenChanges : public QObject
{
    Q_OBJECT
public:
    // Where the baseline came from.
    enum class Source { Start, Modem, File };

    explicit UnwrittenChanges(QStatusBar *bar);

    void setBaseline(const QByteArray &image, Source source);
    // A block the modem reported outside a READ: the modem holds it.
    void takeModemBlock(TypeParser type, const QByteArray &block);
    // A settings file now holds `image`.
    void savedToFile(const QByteArray &image);

    const ConfigModel &baseline() const { return base; }
    // Says what `model` holds beyond the baseline; returns the changes.
    const QStringList &update(const ConfigModel &model);
    const QStringList &changes() const { return listed; }
    // Whether closing now would lose `model`: neither the modem nor the
    // last settings file saved holds it.
    bool wouldLose(const ConfigModel &model) const
    {
        const QByteArray image = model.image();
        return image != kept && image != base.image();
    }
    // Whether the configuration closing would keep is a settings file's.
    bool keptInFile() const { return keptInAFile; }

private:
    ConfigModel base;
    QByteArray kept;
    bool keptInAFile = false;
    QLabel *label;
    QStringList listed;
};

#endif // UNWRITTENCHANGES_H
