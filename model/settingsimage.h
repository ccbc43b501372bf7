#ifndef SETTINGSIMAGE_H
#define SETTINGSIMAGE_H

#include "model/radioblocks.h"

#include <QByteArray>

class Data;

// The whole configuration as a settings file holds it: the device-settings
// block and the four radio command blocks, back to back, no header.
namespace SettingsImage {

constexpr int SettingsOffset = 0;
constexpr int RadioSetupOffset = 24;
constexpr int FsOffset = RadioSetupOffset + RadioSetupSize;
constexpr int PropTxOffset = FsOffset + FsSize;
constexpr int PropRxOffset = PropTxOffset + PropTxSize;
constexpr int Size = PropRxOffset + PropRxSize; // 148

// The model as it stands.
QByteArray capture(const Data &data);
// Loads every block the image holds whole and keeps the others: in a short
// image the first incomplete block and everything after it stay as they were.
void restore(Data *data, const QByteArray &image);

inline QByteArray radioSetupOf(const QByteArray &image) { return image.mid(RadioSetupOffset, RadioSetupSize); }
inline QByteArray fsOf(const QByteArray &image) { return image.mid(FsOffset, FsSize); }

} // namespace SettingsImage

#endif // SETTINGSIMAGE_H
