#ifndef MODEMIDENTITY_H
#define MODEMIDENTITY_H

#include <QByteArrayList>
#include <QString>

// What a modem says of itself in its firmware and radio-module replies, in
// the words the configurator shows: texts end at their first zero byte, the
// hardware loses its "pp=" parts and the known model names read as the
// product is called.
struct ModemIdentity {
    QString firmware;
    QString hardware;
    QString radioModule;
    QString moduleFirmware; // empty unless the module reply is "module/firmware"
    bool hasModuleFirmware = false; // a "module/firmware" reply has come

    // The fields of a ReadFirmware reply (firmware, hardware); false, changing
    // nothing, unless there are exactly two.
    bool takeFirmware(const QByteArrayList &fields);
    // The field of a ReadRfVersion reply; false unless there is exactly one.
    bool takeRfVersion(const QByteArrayList &fields);
};

#endif // MODEMIDENTITY_H
