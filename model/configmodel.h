#ifndef CONFIGMODEL_H
#define CONFIGMODEL_H

#include "model/radioblocks.h"

#include <QByteArray>
#include <QObject>

// The modem's whole configuration, the one thing WRITE sends and a settings
// file stores: the modem's own 24-byte device-settings block followed by the
// four radio command blocks, 148 bytes, little-endian fields. The window and
// the device link share one instance; only a user's edit, a READ reply, an
// opened file or DEFAULT change it. Bytes no accessor names travel unchanged.
class ConfigModel : public QObject
{
    Q_OBJECT
public:
    static constexpr int SettingsSize = 24;

    // Where each block starts in the image (and in a settings file).
    static constexpr int SettingsOffset = 0;
    static constexpr int RadioSetupOffset = SettingsOffset + SettingsSize;
    static constexpr int FsOffset = RadioSetupOffset + RadioSetupSize;
    static constexpr int PropTxOffset = FsOffset + FsSize;
    static constexpr int PropRxOffset = PropTxOffset + PropTxSize;
    static constexpr int ImageSize = PropRxOffset + PropRxSize; // 148

    // Field offsets within the device-settings block.
    static constexpr int SpeedOffset = 0;          // u32, RS-485 speed in bit/s
    static constexpr int TestAddressOffset = 8;    // u8
    static constexpr int SerialTimeoutOffset = 10; // u16
    static constexpr int DelayTxRxOffset = 12;     // u16, units of 100 us
    static constexpr int ParityOffset = 14;        // u8, list index
    static constexpr int StopBitOffset = 15;       // u8, list index
    static constexpr int WdtEnableOffset = 16;     // u8
    static constexpr int ResetDelayOffset = 17;    // u8, units of 10 s
    static constexpr int FrameSizeOffset = 19;     // u8, bytes

    // The device settings a new model starts from and DEFAULT restores.
    static constexpr quint32 DefaultSpeed = 19200;
    static constexpr quint16 DefaultSerialTimeout = 107; // the timeout for 19200 bit/s
    static constexpr quint8 DefaultResetDelay = 6;
    static constexpr quint8 DefaultFrameSize = 16;

    // Radio-setup field widths.
    static constexpr quint16 ModulationTypeMask = 0x0007;
    static constexpr int DeviationShift = 3;
    static constexpr quint16 DeviationMask = 0x1FFF;
    static constexpr int RateWordShift = 8;
    static constexpr quint32 RateWordMask = 0x1FFFFF;
    static constexpr quint32 PrescalerMask = 0x0F;
    static constexpr quint8 SixBits = 0x3F;

    // Starts from the start-up configuration.
    explicit ConfigModel(QObject *parent = nullptr);

    // The start-up configuration as an image.
    static QByteArray startupImage();

    // ------------------------------------------------------------ whole blocks
    QByteArray image() const;
    QByteArray settingsBlock() const { return image().mid(SettingsOffset, SettingsSize); }
    QByteArray radioSetupBlock() const { return image().mid(RadioSetupOffset, RadioSetupSize); }
    QByteArray fsBlock() const { return image().mid(FsOffset, FsSize); }
    QByteArray propTxBlock() const { return image().mid(PropTxOffset, PropTxSize); }
    QByteArray propRxBlock() const { return image().mid(PropRxOffset, PropRxSize); }

    // Replaces the whole configuration with a 148-byte image; anything else is refused.
    bool setImage(const QByteArray &image);
    // Loads the blocks a (possibly short) image holds whole, in file order, and
    // keeps the rest: the first incomplete block and everything after it stay.
    // Returns how many of the five blocks were loaded.
    int restoreImage(const QByteArray &image);

    // ------------------------------------------------------------ READ replies
    // Each takes over exactly what the window shows of the reply and refuses a
    // block of the wrong size. The device-settings block is taken whole; of
    // the radio setup the modulation's deviation, the rate word, the RX
    // filter, the preamble and sync-word lengths and the TX power; of the
    // frequency block the frequency and its fraction.
    bool takeSettings(const QByteArray &block);
    bool takeRadioSetup(const QByteArray &block);
    bool takeFs(const QByteArray &block);

    // ------------------------------------------------------------ device settings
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

    // ------------------------------------------------------------ radio setup
    quint16 modulationWord() const;
    void setModulationWord(quint16 v);
    // Deviation in 250 Hz steps (13 bits); setting it keeps the modulation type.
    int deviationSteps() const;
    void setDeviationSteps(int steps);
    quint32 symbolRateWord() const;
    void setSymbolRateWord(quint32 v);
    // The 21-bit rate word inside the symbol-rate word; setting it keeps the other bits.
    quint32 rateWord() const;
    void setRateWord(quint32 word);
    quint8 rxBw() const;
    void setRxBw(quint8 v);
    // Low six bits of the preamble and format bytes; setting keeps bits 6-7.
    int preambleBytes() const;
    void setPreambleBytes(int n);
    int syncBits() const;
    void setSyncBits(int n);
    quint16 txPower() const;
    void setTxPower(quint16 code);

    // ------------------------------------------------------------ frequency
    quint16 frequencyMHz() const;
    void setFrequencyMHz(quint16 v);
    quint16 fractFreq() const;
    void setFractFreq(quint16 v);

signals:
    // The configuration changed; emitted once per call that changed a byte.
    void changed();

private:
    quint8 byteAt(int offset) const { return bytes[offset]; }
    void setByteAt(int offset, quint8 v);
    quint16 u16At(int offset) const;
    void setU16At(int offset, quint16 v);
    quint32 u32At(int offset) const;
    void setU32At(int offset, quint32 v);
    void setLowSixBits(int offset, int value);

    quint8 bytes[ImageSize];
};

#endif // CONFIGMODEL_H
