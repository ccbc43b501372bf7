#ifndef DATA_H
#define DATA_H

#include <QByteArray>
#include <QObject>

// The modem's own 24-byte device-settings block, shared by the device link
// (which sends it) and the main window (which edits it). Little-endian.
class Data : public QObject
{
    Q_OBJECT
public:
    static constexpr int SettingsSize = 24;

    // Field offsets within the block.
    static constexpr int SpeedOffset = 0;          // u32, RS-485 speed in bit/s
    static constexpr int TestAddressOffset = 8;    // u8
    static constexpr int SerialTimeoutOffset = 10; // u16
    static constexpr int DelayTxRxOffset = 12;     // u16, units of 100 us
    static constexpr int ParityOffset = 14;        // u8, list index
    static constexpr int StopBitOffset = 15;       // u8, list index
    static constexpr int WdtEnableOffset = 16;     // u8
    static constexpr int ResetDelayOffset = 17;    // u8, units of 10 s
    static constexpr int FrameSizeOffset = 19;     // u8, bytes

    // The configuration a new block starts from and DEFAULT restores.
    static constexpr quint32 DefaultSpeed = 19200;
    static constexpr quint16 DefaultSerialTimeout = 107; // the timeout for 19200 bit/s
    static constexpr quint8 DefaultResetDelay = 6;
    static constexpr quint8 DefaultFrameSize = 16;

    explicit Data(QObject *parent = nullptr);

    QByteArray settings() const;
    // Replaces the block; anything but exactly 24 bytes is refused.
    bool setSettings(const QByteArray &block);

    quint32 speed() const;
    void setSpeed(quint32 v);
    quint8 testAddress() const;
    void setTestAddress(quint8 v);
    quint16 serialTimeout() const;
    void setSerialTimeout(quint16 v);
    quint16 delayTxRx() const;
    void setDelayTxRx(quint16 v);
    quint8 parity() const;
    void setParity(quint8 v);
    quint8 stopBit() const;
    void setStopBit(quint8 v);
    quint8 wdtEnable() const;
    void setWdtEnable(quint8 v);
    quint8 resetDelay() const;
    void setResetDelay(quint8 v);
    quint8 frameSize() const;
    void setFrameSize(quint8 v);

private:
    quint8 block[SettingsSize];
};

#endif // DATA_H
