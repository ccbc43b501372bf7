#include "model/settingsimage.h"

#include "model/data.h"

namespace SettingsImage {

static_assert(RadioSetupOffset == Data::SettingsSize, "the radio blocks follow the device settings");
static_assert(Size == 148, "a settings file is 148 bytes");

QByteArray capture(const Data &data)
{
    return data.settings() + blockBytes(RF_cmdPropRadioDivSetup) + blockBytes(RF_cmdFs)
         + blockBytes(RF_cmdPropTx) + blockBytes(RF_cmdPropRx);
}

void restore(Data *data, const QByteArray &image)
{
    // Each setter refuses a slice shorter than its block, and every slice after
    // a short one is empty, so loading stops at the first incomplete block.
    data->setSettings(image.mid(SettingsOffset, Data::SettingsSize));
    setBlockBytes(RF_cmdPropRadioDivSetup, radioSetupOf(image));
    setBlockBytes(RF_cmdFs, fsOf(image));
    setBlockBytes(RF_cmdPropTx, image.mid(PropTxOffset, PropTxSize));
    setBlockBytes(RF_cmdPropRx, image.mid(PropRxOffset, PropRxSize));
}

} // namespace SettingsImage
