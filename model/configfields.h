#ifndef CONFIGFIELDS_H
#define CONFIGFIELDS_H

#include <QString>
#include <QStringList>
#include <QVector>

class ConfigModel;

// The fields of the configuration that READ takes over, each as the user
// knows it ("deviation", "6500 Hz"), for saying what differs between two
// configurations.
struct ConfigField {
    const char *name;
    QString (*text)(const ConfigModel &model);
};

const QVector<ConfigField> &takenOverFields();

// "deviation 6500 → 6250 Hz" for every taken-over field whose text differs,
// and any other byte of the device-settings block that differs.
QStringList fieldDifferences(const ConfigModel &expected, const ConfigModel &actual);

#endif // CONFIGFIELDS_H
