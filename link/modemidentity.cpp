/*
 * Turns the fields of firmware and radio-module replies into display texts, each cut at its first
 * zero byte and read as Latin-1. takeFirmware strips every "pp=" from the hardware text and
 * renames either known model name to the product name. takeRfVersion splits its one field at '/'
 * when that gives exactly two parts.
 */
#include "link/modemidentity.h"

namespace {

// The hardware texts of the product, and how the configurator names it.
const char *const ModelNames[] = {"DIZ-50868-485[ZAVU_v5]", "DIZ-50868-485"};
const char *const ProductName = "Diz-50868-485 [ZAVU_v5]";

QString fieldText(const QByteArray &field)
{
    const int zero = field.indexOf('\0');
    return QString::fromLatin1(zero < 0 ? field : field.left(zero));
}

} // namespace

bool ModemIdentity::takeFirmware(const QByteArrayList &fields)
{
    if (fields.size() != 2)
        return false;
    firmware = fieldText(fields.at(0));
    // "pp=DIZ-50868-485" becomes "DIZ-50868-485", which the loop then renames to the product name.
    hardware = fieldText(fields.at(1)).remove(QStringLiteral("pp="));
    for (const char *name : ModelNames)
        if (hardware == QLatin1String(name))
            hardware = QLatin1String(ProductName);
    return true;
}

bool ModemIdentity::takeRfVersion(const QByteArrayList &fields)
{
    if (fields.size() != 1)
        return false;
    const QByteArrayList parts = fields.first().split('/');
    if (parts.size() == 2) {
        radioModule = fieldText(parts.at(0));
        moduleFirmware = fieldText(parts.at(1));
        hasModuleFirmware = true;
    } else {
        radioModule = fieldText(fields.first());
    }
    return true;
}
