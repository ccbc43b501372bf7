/*
 * Converts a configuration image to and from a JSON settings file that holds both named field
 * values and the raw bytes of five blocks. toJson writes every field's value and the hex of each
 * block. fromJson checks the format name and version, then rebuilds the image from the raw hex. It
 * then replays, through NamedEdits and ConfigRules on a scratch model, only the fields whose
 * values differ from what the raw bytes give. The caller's model changes only when every step
 * succeeds.
 */
#include "model/readablesettings.h"

#include "model/configfields.h"
#include "model/configmodel.h"
#include "model/configrules.h"
#include "model/namededits.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace ReadableSettings {

namespace {

constexpr char FormatKey[] = "format";
constexpr char FormatName[] = "diz settings";
constexpr char VersionKey[] = "version";
constexpr char FieldsKey[] = "fields";
constexpr char RawKey[] = "raw";

// The raw bytes by block, in image order.
struct RawBlock {
    const char *key;
    const char *name; // for a reason
    int offset;
    int size;
};
// rawImage appends the blocks in this array's order. The rebuilt image therefore matches the model
// only if the entries run by offset and cover it without gaps.
constexpr RawBlock RawBlocks[] = {
    {"device_settings", "device settings", ConfigModel::SettingsOffset, ConfigModel::SettingsSize},
    {"radio_setup", "radio setup block", ConfigModel::RadioSetupOffset, RadioSetupSize},
    {"frequency", "frequency block", ConfigModel::FsOffset, FsSize},
    {"transmit", "transmit block", ConfigModel::PropTxOffset, PropTxSize},
    {"receive", "receive block", ConfigModel::PropRxOffset, PropRxSize},
};

QJsonObject rawObject(const QByteArray &image)
{
    QJsonObject raw;
    for (const RawBlock &block : RawBlocks)
        raw.insert(QLatin1String(block.key), QString::fromLatin1(image.mid(block.offset, block.size).toHex(' ')));
    return raw;
}

// The 148 bytes, or an empty array and the reason.
QByteArray rawImage(const QJsonValue &value, QString *error)
{
    if (!value.isObject()) {
        *error = QStringLiteral("the raw bytes (\"%1\") are missing").arg(QLatin1String(RawKey));
        return {};
    }
    // fromHex alone skips characters it cannot read. This pattern instead rejects stray characters
    // and an odd digit count such as "abc".
    static const QRegularExpression hexBytes(QStringLiteral("^([0-9a-fA-F]{2}\\s*)*$"));
    QByteArray image;
    for (const RawBlock &block : RawBlocks) {
        // A missing key or a non-string value gives an empty text, which then fails the size test.
        const QString text = value.toObject().value(QLatin1String(block.key)).toString().trimmed();
        const QByteArray bytes = QByteArray::fromHex(text.toLatin1());
        // Both tests are needed. The pattern catches malformed text, and the count catches
        // well-formed hex of the wrong length, such as three pairs for a four-byte block.
        if (!hexBytes.match(text).hasMatch() || bytes.size() != block.size) {
            *error = QStringLiteral("the raw bytes of the %1 (\"%2\") are not %3 bytes in hex")
                         .arg(QLatin1String(block.name), QLatin1String(block.key))
                         .arg(block.size);
            // fromJson takes an empty result as the failure and reads the reason from error.
            return {};
        }
        image += bytes;
    }
    return image;
}

// A field's JSON value as 'dizctl set' takes it: 868.775, "even", on.
QString editText(const QJsonValue &value)
{
    if (value.isBool())
        return value.toBool() ? QStringLiteral("on") : QStringLiteral("off");
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 12);
    // Strings pass through unchanged. Arrays, objects and null become empty text, which the named
    // edit then accepts or refuses.
    return value.toString();
}

// Equal as values: Qt 6 keeps a whole number apart from the same double.
bool sameValue(const QJsonValue &a, const QJsonValue &b)
{
    if (a.isDouble() && b.isDouble())
        return a.toDouble() == b.toDouble();
    return a == b;
}

QString jsonText(const QJsonValue &value)
{
    // Null or absent values print as "null" instead of editText's empty text, so a message shows
    // what the file held.
    if (value.isNull() || value.isUndefined())
        return QStringLiteral("null");
    return editText(value);
}

// Sets every field whose value differs from what the raw bytes give, in the
// table's order (a serial speed before the frame size it bounds).
bool applyEditedFields(const QJsonObject &fields, ConfigModel *model, ConfigRules *rules, QString *error)
{
    // Every name is checked before any field is applied.
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        if (!ConfigFields::find(it.key())) {
            *error = QStringLiteral("unknown field \"%1\"").arg(it.key());
            return false;
        }
    }
    // This copy keeps the untouched raw image as a fixed baseline. A field whose JSON value equals
    // what the raw bytes decode to is skipped, so an edit made only in the raw bytes stands.
    // Comparing against model would shift as earlier edits change it.
    ConfigModel raw;
    raw.setImage(model->image());
    NamedEdits edits(model, rules);
    // Walks the table, not the JSON object, so edits apply in table order whatever order the file
    // lists them in.
    for (const ConfigFields::Field &field : ConfigFields::fields()) {
        const QString key = QLatin1String(field.key);
        if (!fields.contains(key) || sameValue(fields.value(key), field.value(raw)))
            continue;
        const QJsonValue value = fields.value(key);
        // A field without an edit name follows others, so a differing value cannot be applied and
        // fails the whole load.
        if (!field.editName) {
            *error = QStringLiteral("field \"%1\" cannot be set to %2: it follows other fields; set those, or "
                                    "change the raw bytes")
                         .arg(key, jsonText(value));
            return false;
        }
        QString refusal;
        // The first refusal stops the loop. In fromJson this model is a scratch copy, so nothing
        // reaches the caller.
        if (!edits.set(QLatin1String(field.editName), editText(value), &refusal)) {
            *error = QStringLiteral("field \"%1\": %2").arg(key, refusal);
            return false;
        }
    }
    return true;
}

} // namespace

bool isNamed(const QString &path)
{
    // Any letter case of Suffix counts.
    return QFileInfo(path).suffix().compare(QLatin1String(Suffix), Qt::CaseInsensitive) == 0;
}

bool readFile(const QString &path, QByteArray *text, QString *reason)
{
    const QFileInfo info(path);
    QFile file(path);
    // At most one reason is set, and the result is true only when reason stays empty, so the
    // caller must pass an empty reason.
    if (!info.exists())
        *reason = QStringLiteral("does not exist");
    else if (!info.isFile())
        *reason = QStringLiteral("not a regular file");
    else if (info.size() > LargestFile)
        *reason = QStringLiteral("larger than %1 bytes (%2 bytes)").arg(LargestFile).arg(info.size());
    else if (!file.open(QIODevice::ReadOnly))
        *reason = QStringLiteral("cannot be read: %1").arg(file.errorString());
    else
        *text = file.read(LargestFile);
    return reason->isEmpty();
}

QByteArray toJson(const ConfigModel &model)
{
    QJsonObject fields;
    for (const ConfigFields::Field &field : ConfigFields::fields())
        fields.insert(QLatin1String(field.key), field.value(model));
    QJsonObject object;
    object.insert(QLatin1String(FormatKey), QLatin1String(FormatName));
    object.insert(QLatin1String(VersionKey), Version);
    object.insert(QLatin1String(FieldsKey), fields);
    // fromJson rebuilds the image from these bytes first; the fields then change only what differs
    // from them.
    object.insert(QLatin1String(RawKey), rawObject(model.image()));
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

bool fromJson(const QByteArray &json, const RangeSettings &range, ConfigModel *model, QString *error)
{
    QJsonParseError parse{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &parse);
    if (parse.error != QJsonParseError::NoError || !document.isObject()) {
        *error = parse.error != QJsonParseError::NoError
            ? QStringLiteral("not JSON: %1 at character %2").arg(parse.errorString()).arg(parse.offset)
            : QStringLiteral("not a readable settings file: no JSON object");
        return false;
    }
    const QJsonObject object = document.object();
    if (object.value(QLatin1String(FormatKey)).toString() != QLatin1String(FormatName)) {
        *error = QStringLiteral("not a readable settings file: \"%1\" is not \"%2\"")
                     .arg(QLatin1String(FormatKey), QLatin1String(FormatName));
        return false;
    }
    const QJsonValue version = object.value(QLatin1String(VersionKey));
    // A missing, text or fractional version reads as -1 and is refused.
    if (version.toInt(-1) != Version) {
        *error = QStringLiteral("version %1 is not one this program reads (it reads %2)")
                     .arg(jsonText(version))
                     .arg(Version);
        return false;
    }
    const QByteArray image = rawImage(object.value(QLatin1String(RawKey)), error);
    if (image.isEmpty())
        return false;
    const QJsonValue fields = object.value(QLatin1String(FieldsKey));
    // An absent "fields" is allowed: toObject() then gives an empty object, and the image comes
    // from the raw bytes alone.
    if (!fields.isUndefined() && !fields.isObject()) {
        *error = QStringLiteral("\"%1\" is no object of fields by name").arg(QLatin1String(FieldsKey));
        return false;
    }
    ConfigModel edited;
    edited.setImage(image);
    // The rules check edits against the caller's range reading, with its frame bounds and
    // corrections.
    ConfigRules rules(&edited, range);
    if (!applyEditedFields(fields.toObject(), &edited, &rules, error))
        return false;
    // Reached only after every step succeeds. On any failure the model keeps its image and error
    // holds the reason.
    model->setImage(edited.image());
    return true;
}

} // namespace ReadableSettings
