#ifndef CONFIGFIELDS_H
#define CONFIGFIELDS_H

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

class ConfigModel;

// The fields of a configuration in the user's terms, one table: each with a
// stable key ("channel_mhz"), its label as the window names it (translated in
// the context "ConfigFields"; dizctl loads no translation and speaks
// English), its text in its own units ("868.750 MHz"), its JSON value, the
// bytes of the image that hold it, and whether it is a link field: one the
// two modems of a link must share or never hear each other. 'dizctl show',
// its readable settings form, the comparison of two configurations and the
// read-back after WRITE all say a field from here.
namespace ConfigFields {

constexpr char Context[] = "ConfigFields";

// Bytes of the 148-byte image, `offset` to `offset + width - 1`.
struct ByteSpan {
    int offset;
    int width;
    bool contains(int at) const { return at >= offset && at < offset + width; }
};

struct Field {
    const char *key;
    const char *label;    // untranslated; labelOf() translates it
    const char *editName; // the name 'dizctl set' edits it by; null when no edit sets it alone
    bool link;
    // False for a figure of other fields (the modulation index of the
    // deviation and the rate): those fields say its differences.
    bool compared;
    ByteSpan bytes;
    QString (*text)(const ConfigModel &model);
    QJsonValue (*value)(const ConfigModel &model);
};

const QVector<Field> &fields();
const Field *find(const QString &key);
QString labelOf(const Field &field);

// One field, or one byte no field names, whose text differs between two
// configurations.
struct Difference {
    QString key;   // the field's key; "byte_<offset>" for a byte of the image
    QString label; // translated
    QString was;
    QString is;
    bool link = false;
    int byteOffset = -1; // in the image, for a byte no field names
    // "radio rate 2400 → 24660 bit/s": the unit once when both texts share
    // it; "frequency block: byte 16 differs (0x00 → 0x01)" for a byte.
    QString line() const;
};

// Every compared field whose text differs, in table order, then every byte
// that differs but changed no field's text (a byte no field names, a bit no
// field shows), so nothing that differs goes unsaid.
QList<Difference> differences(const ConfigModel &was, const ConfigModel &is);

} // namespace ConfigFields

// "deviation 6500 → 6250 Hz" for every field whose text differs, and any
// other byte of the image that differs.
QStringList fieldDifferences(const ConfigModel &expected, const ConfigModel &actual);

#endif // CONFIGFIELDS_H
