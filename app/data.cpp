/*
 * Holds the modem's settings as one raw byte block and reads or writes each setting at its fixed
 * offset in that block. The constructor zeroes the block and then writes the starting values.
 * settings() and setSettings() move the whole block in or out as SettingsSize bytes. The typed
 * accessors reach the same bytes through the readU16/readU32 and writeU16/writeU32 helpers. A
 * whole-block load is therefore seen at once by every getter, and a setter changes what the next
 * settings() returns.
 */
#include "app/data.h"

#include "app/bytefields.h"

#include <cstring>

namespace {

// Until the modem is read, start from the configuration DEFAULT restores,
// so every panel shows something coherent.
constexpr quint32 InitialSpeed = 19200;
constexpr quint16 InitialSerialTimeout = 107;
constexpr quint8 InitialResetDelay = 6;
constexpr quint8 InitialFrameSize = 0x10;

} // namespace

Data::Data(QObject *parent)
    : QObject(parent)
{
    // Zeroing first gives every field without a starting value below (test address, delays,
    // parity, stop bit, watchdog) the value 0.
    std::memset(block, 0, sizeof block);
    setSpeed(InitialSpeed);
    setSerialTimeout(InitialSerialTimeout);
    setResetDelay(InitialResetDelay);
    setFrameSize(InitialFrameSize);
}

QByteArray Data::settings() const
{
    // The returned array is a copy, so changing it leaves the block untouched.
    return QByteArray(reinterpret_cast<const char *>(block), SettingsSize);
}

bool Data::setSettings(const QByteArray &bytes)
{
    // A block of the wrong length, longer or shorter, is refused whole and the current settings
    // stay as they were.
    if (bytes.size() != SettingsSize)
        return false;
    std::memcpy(block, bytes.constData(), SettingsSize);
    return true;
}

// Multi-byte fields go through the helpers rather than a cast, so they need no alignment within
// the block.
quint32 Data::speed() const { return readU32(block, SpeedOffset); }
void Data::setSpeed(quint32 v) { writeU32(block, SpeedOffset, v); }
quint8 Data::testAddress() const { return block[TestAddressOffset]; }
void Data::setTestAddress(quint8 v) { block[TestAddressOffset] = v; }
quint16 Data::serialTimeout() const { return readU16(block, SerialTimeoutOffset); }
void Data::setSerialTimeout(quint16 v) { writeU16(block, SerialTimeoutOffset, v); }
quint16 Data::delayTxRx() const { return readU16(block, DelayTxRxOffset); }
void Data::setDelayTxRx(quint16 v) { writeU16(block, DelayTxRxOffset, v); }
quint8 Data::parity() const { return block[ParityOffset]; }
void Data::setParity(quint8 v) { block[ParityOffset] = v; }
quint8 Data::stopBit() const { return block[StopBitOffset]; }
void Data::setStopBit(quint8 v) { block[StopBitOffset] = v; }
quint8 Data::wdtEnable() const { return block[WdtEnableOffset]; }
void Data::setWdtEnable(quint8 v) { block[WdtEnableOffset] = v; }
quint8 Data::resetDelay() const { return block[ResetDelayOffset]; }
void Data::setResetDelay(quint8 v) { block[ResetDelayOffset] = v; }
quint8 Data::frameSize() const { return block[FrameSizeOffset]; }
void Data::setFrameSize(quint8 v) { block[FrameSizeOffset] = v; }
