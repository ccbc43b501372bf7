#ifndef RADIOBLOCKS_H
#define RADIOBLOCKS_H

#include "model/bytefields.h"

#include <QByteArray>
#include <QtGlobal>

// Byte images of the radio controller's command structures, as the
// configuration model holds them. Multi-byte fields are little-endian.

constexpr int RadioSetupSize = 40; // CMD_PROP_RADIO_DIV_SETUP
constexpr int FsSize = 24;         // CMD_FS
constexpr int PropTxSize = 24;     // CMD_PROP_TX
constexpr int PropRxSize = 36;     // CMD_PROP_RX

// The blocks' contents at start-up.
extern const quint8 InitialRadioSetup[RadioSetupSize];
extern const quint8 InitialFs[FsSize];
extern const quint8 InitialPropTx[PropTxSize];
extern const quint8 InitialPropRx[PropRxSize];

// Field offsets used by the configurator.
namespace RadioSetupField {
constexpr int Modulation = 14; // u16: bits 0-2 type, 3-15 deviation in 250 Hz steps
constexpr int SymbolRate = 16; // u32: bits 0-3 preScale, 8-28 rate word
constexpr int RxBw = 20;       // u8
constexpr int PreamConf = 21;  // u8: bits 0-5 preamble bytes
constexpr int FormatConf = 22; // u16: bits 0-5 sync-word bits
constexpr int TxPower = 26;    // u16
} // namespace RadioSetupField

namespace FsField {
constexpr int Frequency = 14; // u16, whole MHz
constexpr int FractFreq = 16; // u16, 1/65536 MHz
} // namespace FsField

// A radio block begins with its command number, as its start-up bytes do.
quint16 commandNumberOf(const quint8 *initial);
bool beginsWithCommandNumber(const quint8 *block, const quint8 *initial);

// The radio blocks, as the bytes the radio controller's firmware owns name them.
enum class RadioBlock { Any, RadioSetup, Fs, PropTx, PropRx };

// A run of bytes in a radio block, `first` to `last` inclusive.
struct FirmwareOwnedBytes {
    RadioBlock block; // Any: the same bytes in all four blocks
    int first;
    int last;
    const char *name;
};

// Bytes the radio controller fills in itself when it runs a command, or that
// point into the modem's own memory: a modem may hold anything there, so what
// it reports back in them says nothing about what was written.
inline constexpr FirmwareOwnedBytes FirmwareOwned[] = {
    // block                 first last  name
    {RadioBlock::Any,         2,    3,   "status word"},
    {RadioBlock::Any,         4,    7,   "next operation pointer"},
    {RadioBlock::Any,         8,    11,  "start time"},
    {RadioBlock::RadioSetup,  28,   31,  "override pointer"},
    {RadioBlock::PropTx,      20,   23,  "packet pointer"},
    {RadioBlock::PropRx,      28,   31,  "receive queue pointer"},
    {RadioBlock::PropRx,      32,   35,  "output pointer"},
};

// The range of FirmwareOwned that holds byte `offset` of `block`, or null.
const FirmwareOwnedBytes *firmwareOwnedAt(RadioBlock block, int offset);

#endif // RADIOBLOCKS_H
