/*
 * Tracks two references for the window's model: `base`, the configuration the modem is taken to
 * hold, which update compares field by field to set the status-bar label and its tooltip; and
 * `kept`, the image closing would preserve. `kept` follows the baseline unless a settings file was
 * saved or opened since. wouldLose compares the model with both.
 */
#include "control/unwrittenchanges.h"

#include "model/configfields.h"

#include <QLabel>
#include <QStatusBar>

UnwrittenChanges::UnwrittenChanges(QStatusBar *bar)
    : QObject(bar)
    , label(new QLabel(bar))
{
    label->setObjectName(QStringLiteral("unwritten"));
    // Beside the outcome, which it never displaces.
    bar->addPermanentWidget(label);
    label->hide();
    // Until a baseline is set, closing keeps the default model's image.
    kept = base.image();
}

void UnwrittenChanges::setBaseline(const QByteArray &image, Source source)
{
    base.setImage(image);
    kept = image;
    keptInAFile = source == Source::File;
}

void UnwrittenChanges::takeModemBlock(TypeParser type, const QByteArray &block)
{
    bool taken = false;
    if (type == TypeParser::ReadSettings)
        taken = base.takeSettings(block);
    else if (type == TypeParser::ReadRadioSetup)
        taken = base.takeRadioSetup(block);
    else if (type == TypeParser::ReadFs)
        taken = base.takeFs(block);
    // Once a file holds the kept image, blocks the modem reports move only the baseline, not what
    // closing keeps.
    if (taken && !keptInAFile)
        kept = base.image();
}

void UnwrittenChanges::savedToFile(const QByteArray &image)
{
    kept = image;
    keptInAFile = true;
}

const QStringList &UnwrittenChanges::update(const ConfigModel &model)
{
    if (model.image() == base.image()) {
        listed.clear();
    } else {
        listed = fieldDifferences(base, model);
        // Bytes no field names (of the transmit and receive blocks, say)
        // still go to the modem with WRITE.
        if (listed.isEmpty())
            listed << tr("bytes of the radio blocks that no control shows");
    }
    label->setVisible(!listed.isEmpty());
    const int count = int(listed.size());
    label->setText(count == 1 ? tr("1 change not written") : tr("%n changes not written", "", count));
    label->setToolTip(listed.join(QLatin1Char('\n')));
    return listed;
}
