/*
 * Lookups over the protocol's command bytes: which configuration block a command writes or reads,
 * which commands take the three-byte short form, and a name for logging a whole request. The block
 * lookups scan Blocks in order and return the first match, or nullptr.
 */
#include "tools/modemsim/modemprotocol.h"

namespace ModemProtocol {

const Block *blockWrittenBy(quint8 command)
{
    // WriteSettings and WriteSettingsAlt both find the settings block; the other blocks repeat one
    // command in both write fields.
    for (const Block &b : Blocks)
        if (b.write == command || b.writeAlt == command)
            return &b;
    return nullptr;
}

const Block *blockReadBy(quint8 command)
{
    for (const Block &b : Blocks)
        if (b.read == command)
            return &b;
    return nullptr;
}

bool isShortRequest(quint8 command)
{
    // Every block read, plus the firmware, RF-version and WriteDone commands, takes the three-byte
    // form.
    return blockReadBy(command) || command == ReadFirmware || command == ReadRfVersion
        || command == WriteDone;
}

const char *requestName(const QByteArray &request)
{
    // Checked before the table because the prefix's first byte equals WriteFs, which would
    // otherwise give the name.
    if (request.startsWith(TestPollPrefix))
        return "TestPoll";
    static const struct {
        quint8 byte;
        const char *name;
    } Names[] = {
        {ConfigMode, "ConfigMode"},
        {WriteSettings, "WriteSettings"},
        {WriteFinish, "WriteFinish"},
        {ReadSettings, "ReadSettings"},
        {ReadFirmware, "ReadFirmware"},
        {WriteRadioSetup, "WriteRadioSetup"},
        {WriteFs, "WriteFs"},
        {WritePropTx, "WritePropTx"},
        {WritePropRx, "WritePropRx"},
        {WriteDone, "WriteDone"},
        {WriteSettingsAlt, "WriteSettingsAlt"},
        {ReadRadioSetup, "ReadRadioSetup"},
        {ReadFs, "ReadFs"},
        {ReadPropTx, "ReadPropTx"},
        {ReadPropRx, "ReadPropRx"},
        {ReadRfVersion, "ReadRfVersion"},
        {quint8(TestModeRequest[0]), "TestMode"},
    };
    // Only the first byte is compared, so a partial test-mode text is still logged as TestMode.
    for (const auto &n : Names)
        if (!request.isEmpty() && n.byte == quint8(request.at(0)))
            return n.name;
    return "?";
}

} // namespace ModemProtocol
