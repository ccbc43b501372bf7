/*
 * Keeps the whole 148-byte configuration in one array and reads and writes its fields at fixed
 * offsets. Every typed setter ends in setByteAt, setU16At or setU32At, which compare before
 * writing and emit changed only when a byte differs. Whole-image and READ-reply loads first build
 * a complete image, then hand it to restoreImage, which copies block by block and emits changed at
 * most once. The take* functions merge only chosen fields of a reply into a copy of the current
 * image and leave the rest of that block as the model had it.
 */
#include "model/configmodel.h"

#include "model/bytefields.h"

#include <cstring>

// The offsets in the header are sums of the block sizes, so this stops the build if they no longer
// add up to the size of a settings file.
static_assert(ConfigModel::ImageSize == 148, "a settings file is 148 bytes");

namespace {

constexpr int SetupAt = ConfigModel::RadioSetupOffset;
constexpr int FsAt = ConfigModel::FsOffset;

// The blocks of an image, in file order.
struct BlockSpan {
    int offset;
    int size;
};
// restoreImage walks this table in order, so the order decides which blocks a short image can
// still load.
constexpr BlockSpan Blocks[] = {
    {ConfigModel::SettingsOffset, ConfigModel::SettingsSize},
    {ConfigModel::RadioSetupOffset, RadioSetupSize},
    {ConfigModel::FsOffset, FsSize},
    {ConfigModel::PropTxOffset, PropTxSize},
    {ConfigModel::PropRxOffset, PropRxSize},
};

// The pointer is only valid while the QByteArray it came from lives.
const quint8 *bytesOf(const QByteArray &block)
{
    return reinterpret_cast<const quint8 *>(block.constData());
}

} // namespace

ConfigModel::ConfigModel(QObject *parent)
    : QObject(parent)
{
    // Relies on startupImage's five blocks together filling at least ImageSize bytes.
    const QByteArray start = startupImage();
    std::memcpy(bytes, start.constData(), ImageSize);
}

QByteArray ConfigModel::startupImage()
{
    // Until the modem is read, the device settings are those DEFAULT restores,
    // so every panel shows something coherent.
    quint8 settings[SettingsSize] = {};
    // Only these four fields get values; every other settings byte stays zero from the
    // initialiser, e.g. test address 0 and parity and stop bit at list index 0.
    writeU32(settings, SpeedOffset, DefaultSpeed);
    writeU16(settings, SerialTimeoutOffset, DefaultSerialTimeout);
    settings[ResetDelayOffset] = DefaultResetDelay;
    settings[FrameSizeOffset] = DefaultFrameSize;
    // Joined in the same order as Blocks, so the header's offsets index into the result.
    return blockBytes(settings) + blockBytes(InitialRadioSetup) + blockBytes(InitialFs)
         + blockBytes(InitialPropTx) + blockBytes(InitialPropRx);
}

QByteArray ConfigModel::image() const
{
    return QByteArray(reinterpret_cast<const char *>(bytes), ImageSize);
}

bool ConfigModel::setImage(const QByteArray &image)
{
    // Unlike restoreImage, a short image is refused here rather than loaded in part.
    if (image.size() != ImageSize)
        return false;
    restoreImage(image);
    return true;
}

int ConfigModel::restoreImage(const QByteArray &image)
{
    int loaded = 0;
    bool changedAny = false;
    for (const BlockSpan &block : Blocks) {
        // Stops at the first block the image does not hold whole; e.g. an image of 20 bytes loads
        // nothing and returns 0.
        if (image.size() < block.offset + block.size)
            break;
        // Comparing first lets an identical image load without a signal; a block still counts as
        // loaded when nothing in it differed.
        if (std::memcmp(bytes + block.offset, image.constData() + block.offset, size_t(block.size)) != 0) {
            std::memcpy(bytes + block.offset, image.constData() + block.offset, size_t(block.size));
            changedAny = true;
        }
        ++loaded;
    }
    // One signal for the whole load, however many blocks changed.
    if (changedAny)
        emit changed();
    return loaded;
}

bool ConfigModel::takeSettings(const QByteArray &block)
{
    if (block.size() != SettingsSize)
        return false;
    // Splices the new block into a copy of the full image so restoreImage does the comparing and
    // the single signal; the radio blocks go back unchanged.
    QByteArray whole = image();
    whole.replace(SettingsOffset, SettingsSize, block);
    restoreImage(whole);
    return true;
}

bool ConfigModel::takeRadioSetup(const QByteArray &block)
{
    if (block.size() != RadioSetupSize)
        return false;
    // Bytes of the reply outside the fields merged below are ignored.
    const quint8 *modem = bytesOf(block);
    // Edited in a copy, so the change is one signal.
    quint8 whole[ImageSize];
    std::memcpy(whole, bytes, ImageSize);
    quint8 *setup = whole + SetupAt;
    using namespace RadioSetupField;
    // The modulation type in the low three bits stays the model's; only the deviation bits come
    // from the modem, e.g. model 0x0001 and modem 0x3200 give 0x3201.
    const quint16 type = readU16(setup, Modulation) & ModulationTypeMask;
    writeU16(setup, Modulation, quint16((readU16(modem, Modulation) & ~ModulationTypeMask) | type));
    // Only bits 8 to 28 (the 21-bit rate word) come from the modem; the low byte and the top three
    // bits stay.
    const quint32 rateMask = RateWordMask << RateWordShift;
    writeU32(setup, SymbolRate, (readU32(setup, SymbolRate) & ~rateMask) | (readU32(modem, SymbolRate) & rateMask));
    setup[RxBw] = modem[RxBw];
    // Bits 6 and 7 of the preamble and format bytes stay the model's; only the low six bits come
    // from the reply.
    setup[PreamConf] = quint8((setup[PreamConf] & ~SixBits) | (modem[PreamConf] & SixBits));
    setup[FormatConf] = quint8((setup[FormatConf] & ~SixBits) | (modem[FormatConf] & SixBits));
    writeU16(setup, TxPower, readU16(modem, TxPower));
    // The whole edited copy goes in, so restoreImage loads all five blocks and signals once if any
    // byte changed.
    restoreImage(blockBytes(whole));
    return true;
}

bool ConfigModel::takeFs(const QByteArray &block)
{
    if (block.size() != FsSize)
        return false;
    quint8 whole[ImageSize];
    std::memcpy(whole, bytes, ImageSize);
    // Only the integer MHz and its fraction are taken; the rest of the frequency block stays.
    writeU16(whole, FsAt + FsField::Frequency, readU16(bytesOf(block), FsField::Frequency));
    writeU16(whole, FsAt + FsField::FractFreq, readU16(bytesOf(block), FsField::FractFreq));
    restoreImage(blockBytes(whole));
    return true;
}

// ---------------------------------------------------------------- device settings

quint32 ConfigModel::speed() const { return u32At(SpeedOffset); }
void ConfigModel::setSpeed(quint32 v) { setU32At(SpeedOffset, v); }
quint8 ConfigModel::testAddress() const { return byteAt(TestAddressOffset); }
void ConfigModel::setTestAddress(quint8 v) { setByteAt(TestAddressOffset, v); }
quint16 ConfigModel::serialTimeout() const { return u16At(SerialTimeoutOffset); }
void ConfigModel::setSerialTimeout(quint16 v) { setU16At(SerialTimeoutOffset, v); }
quint16 ConfigModel::delayTxRx() const { return u16At(DelayTxRxOffset); }
void ConfigModel::setDelayTxRx(quint16 v) { setU16At(DelayTxRxOffset, v); }
quint8 ConfigModel::parity() const { return byteAt(ParityOffset); }
void ConfigModel::setParity(quint8 v) { setByteAt(ParityOffset, v); }
quint8 ConfigModel::stopBit() const { return byteAt(StopBitOffset); }
void ConfigModel::setStopBit(quint8 v) { setByteAt(StopBitOffset, v); }
quint8 ConfigModel::wdtEnable() const { return byteAt(WdtEnableOffset); }
void ConfigModel::setWdtEnable(quint8 v) { setByteAt(WdtEnableOffset, v); }
quint8 ConfigModel::resetDelay() const { return byteAt(ResetDelayOffset); }
void ConfigModel::setResetDelay(quint8 v) { setByteAt(ResetDelayOffset, v); }
quint8 ConfigModel::frameSize() const { return byteAt(FrameSizeOffset); }
void ConfigModel::setFrameSize(quint8 v) { setByteAt(FrameSizeOffset, v); }

// ---------------------------------------------------------------- radio setup

quint16 ConfigModel::modulationWord() const { return u16At(SetupAt + RadioSetupField::Modulation); }
void ConfigModel::setModulationWord(quint16 v) { setU16At(SetupAt + RadioSetupField::Modulation, v); }

int ConfigModel::deviationSteps() const
{
    // The deviation is the word above the three type bits, e.g. 0x3201 >> 3 gives 1600 steps.
    return modulationWord() >> DeviationShift;
}

void ConfigModel::setDeviationSteps(int steps)
{
    const quint16 type = modulationWord() & ModulationTypeMask;
    // Steps beyond 13 bits are masked off, so 8192 steps store as 0; the type bits are kept.
    setModulationWord(quint16(((quint16(steps) & DeviationMask) << DeviationShift) | type));
}

quint32 ConfigModel::symbolRateWord() const { return u32At(SetupAt + RadioSetupField::SymbolRate); }
void ConfigModel::setSymbolRateWord(quint32 v) { setU32At(SetupAt + RadioSetupField::SymbolRate, v); }

quint32 ConfigModel::rateWord() const
{
    // E.g. a symbol-rate word of 0x0012C00F gives 0x12C0, that is 4800.
    return (symbolRateWord() >> RateWordShift) & RateWordMask;
}

void ConfigModel::setRateWord(quint32 word)
{
    // Clears bits 8 to 28 and keeps the rest; a word wider than 21 bits loses its top bits.
    const quint32 kept = symbolRateWord() & ~(RateWordMask << RateWordShift);
    setSymbolRateWord(kept | ((word & RateWordMask) << RateWordShift));
}

quint8 ConfigModel::rxBw() const { return byteAt(SetupAt + RadioSetupField::RxBw); }
void ConfigModel::setRxBw(quint8 v) { setByteAt(SetupAt + RadioSetupField::RxBw, v); }
int ConfigModel::preambleBytes() const { return byteAt(SetupAt + RadioSetupField::PreamConf) & SixBits; }
void ConfigModel::setPreambleBytes(int n) { setLowSixBits(SetupAt + RadioSetupField::PreamConf, n); }
int ConfigModel::syncBits() const { return byteAt(SetupAt + RadioSetupField::FormatConf) & SixBits; }
void ConfigModel::setSyncBits(int n) { setLowSixBits(SetupAt + RadioSetupField::FormatConf, n); }
quint16 ConfigModel::txPower() const { return u16At(SetupAt + RadioSetupField::TxPower); }
void ConfigModel::setTxPower(quint16 code) { setU16At(SetupAt + RadioSetupField::TxPower, code); }

// ---------------------------------------------------------------- frequency

quint16 ConfigModel::frequencyMHz() const { return u16At(FsAt + FsField::Frequency); }
void ConfigModel::setFrequencyMHz(quint16 v) { setU16At(FsAt + FsField::Frequency, v); }
quint16 ConfigModel::fractFreq() const { return u16At(FsAt + FsField::FractFreq); }
void ConfigModel::setFractFreq(quint16 v) { setU16At(FsAt + FsField::FractFreq, v); }

// ---------------------------------------------------------------- bytes

void ConfigModel::setByteAt(int offset, quint8 v)
{
    // An unchanged value emits nothing, so each setter built on these emits changed at most once.
    if (bytes[offset] == v)
        return;
    bytes[offset] = v;
    emit changed();
}

quint16 ConfigModel::u16At(int offset) const { return readU16(bytes, offset); }

void ConfigModel::setU16At(int offset, quint16 v)
{
    if (u16At(offset) == v)
        return;
    writeU16(bytes, offset, v);
    emit changed();
}

quint32 ConfigModel::u32At(int offset) const { return readU32(bytes, offset); }

void ConfigModel::setU32At(int offset, quint32 v)
{
    if (u32At(offset) == v)
        return;
    writeU32(bytes, offset, v);
    emit changed();
}

void ConfigModel::setLowSixBits(int offset, int value)
{
    // Keeps bits 6 and 7 and masks the value, so 70 (0x46) stores as 6.
    setByteAt(offset, quint8((bytes[offset] & ~SixBits) | (value & SixBits)));
}
