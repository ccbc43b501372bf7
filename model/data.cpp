/*
 * Keeps the modem's device-settings block as raw bytes and reads or writes each field at its fixed
 * offset. The constructor fills the block with the DEFAULT configuration. settings() and
 * setSettings() copy the whole block out and in through the bytefields helpers, and setSettings
 * returns whatever setBlockBytes reports.
 */
#include "model/data.h"

#include "model/bytefields.h"

#include <cstring>

Data::Data(QObject *parent)
    : QObject(parent)
{
    // Until the modem is read, start from the configuration DEFAULT restores,
    // so every panel shows something coherent.
    std::memset(block, 0, sizeof block);
    // The block is zeroed just before this, so every field these four setters leave alone, and
    // every gap between fields, starts at 0. Only speed, serial timeout, reset delay and frame
    // size get their defaults.
    setSpeed(DefaultSpeed);
    setSerialTimeout(DefaultSerialTimeout);
    setResetDelay(DefaultResetDelay);
    setFrameSize(DefaultFrameSize);
}

QByteArray Data::settings() const
{
    return blockBytes(block);
}

bool Data::setSettings(const QByteArray &bytes)
{
    return setBlockBytes(block, bytes);
}

// Byte fields are indexed directly. Speed (32-bit), serial timeout and Tx-Rx delay (16-bit) go
// through the readU/writeU helpers, so their bytes keep the block's order.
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
