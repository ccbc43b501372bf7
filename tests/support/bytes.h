#ifndef TESTS_BYTES_H
#define TESTS_BYTES_H

#include "model/configmodel.h"

#include <QByteArray>

// Bytes written as hex digits; spaces between them are ignored.
inline QByteArray hex(const char *digits) { return QByteArray::fromHex(digits); }

// Every request one READ sends to a modem whose replies agree, in the order
// it sends them: what it takes over is asked for twice.
inline const QByteArray ReadRequests = hex("00 01  35 01 01  11 01 01  10 01 01  30 01 01"
                                           "31 01 01  32 01 01  33 01 01"
                                           "35 01 01  11 01 01  10 01 01  30 01 01  31 01 01  00 00");

// A device-settings block holding these fields; every other byte is zero.
inline QByteArray settingsBlock(quint32 speed, quint8 frame, quint8 parity, quint8 stopBit, quint16 delay,
                                quint8 wdt, quint8 resetDelay, quint8 address, quint16 timeout)
{
    ConfigModel d;
    d.setSpeed(speed);
    d.setFrameSize(frame);
    d.setParity(parity);
    d.setStopBit(stopBit);
    d.setDelayTxRx(delay);
    d.setWdtEnable(wdt);
    d.setResetDelay(resetDelay);
    d.setTestAddress(address);
    d.setSerialTimeout(timeout);
    return d.settingsBlock();
}

#endif // TESTS_BYTES_H
