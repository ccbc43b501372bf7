#ifndef TESTS_UNUSUALIMAGE_H
#define TESTS_UNUSUALIMAGE_H

#include "model/configmodel.h"

#include <QByteArray>

// The modem of the reproduced faults: 24,660 bit/s over the air with 25 kHz
// deviation, preamble 4, RX filter 0x24, 32 sync bits, a frequency outside
// every plan (868.880 MHz), parity 5, stop bits 3, frame size 100, an unknown
// TX power code, the watchdog field at 1, and delays, address and timeout
// beyond their controls.
inline QByteArray unusualImage()
{
    ConfigModel m;
    m.setSpeed(19200);
    m.setParity(5);
    m.setStopBit(3);
    m.setFrameSize(100);
    m.setDelayTxRx(300);
    m.setResetDelay(251);
    m.setTestAddress(70);
    m.setSerialTimeout(20000);
    m.setWdtEnable(1);
    m.setRateWord(16161); // 24,660 bit/s
    m.setDeviationSteps(100);
    m.setRxBw(0x24);
    m.setPreambleBytes(4);
    m.setSyncBits(32);
    m.setTxPower(0x1234);
    m.setFrequencyMHz(868);
    m.setFractFreq(57672); // 0.880 MHz, a channel of no plan
    return m.image();
}

// A modem whose speed is in no table and whose rate word is 0, with an RX
// filter code outside the list, 63 sync bits, no preamble, frames of 0 bytes
// and 915 MHz.
inline QByteArray strangeImage()
{
    ConfigModel m;
    m.setSpeed(12345);
    m.setRateWord(0);
    m.setRxBw(0x7F);
    m.setSyncBits(63);
    m.setPreambleBytes(0);
    m.setFrameSize(0);
    m.setFrequencyMHz(915);
    return m.image();
}

#endif // TESTS_UNUSUALIMAGE_H
