/*
 * Turns a request kind into a translated phrase by looking it up in a static table of untranslated
 * texts, marked with QT_TRANSLATE_NOOP so the translation tools collect them, and translating at
 * call time in the "RequestWords" context. Both public functions go through ofKind, which alone
 * tells leaving configuration mode from entering it: `of` decides that from the request bytes,
 * `unanswered` from whether the modem was silent. A kind with no row gets the general words "a
 * request".
 */
#include "link/requestwords.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <iterator>

namespace RequestWords {

namespace {

// One row: a kind and its untranslated words, which must stay the literal QT_TRANSLATE_NOOP marks,
// since translate looks the text up by that source string.
struct Phrase {
    TypeParser kind;
    const char *words;
};

// ConfigMode's row says entering; leaving has its own words below.
const Phrase Phrases[] = {
    {TypeParser::ConfigMode, QT_TRANSLATE_NOOP("RequestWords", "the request to enter configuration mode")},
    {TypeParser::WriteSettings, QT_TRANSLATE_NOOP("RequestWords", "the request to store its settings")},
    {TypeParser::TestMode, QT_TRANSLATE_NOOP("RequestWords", "the request to start the stability check")},
    {TypeParser::TestPoll, QT_TRANSLATE_NOOP("RequestWords", "the poll of a remote modem")},
    {TypeParser::WriteFinish, QT_TRANSLATE_NOOP("RequestWords", "the request to finish the WRITE")},
    {TypeParser::ReadSettings, QT_TRANSLATE_NOOP("RequestWords", "the request for its settings")},
    {TypeParser::ReadFirmware, QT_TRANSLATE_NOOP("RequestWords", "the request for its firmware version")},
    {TypeParser::WriteRadioSetup, QT_TRANSLATE_NOOP("RequestWords", "the request to store its radio setup")},
    {TypeParser::WriteFs, QT_TRANSLATE_NOOP("RequestWords", "the request to store its frequency")},
    {TypeParser::WritePropTx, QT_TRANSLATE_NOOP("RequestWords", "the request to store its transmitter setup")},
    {TypeParser::WritePropRx, QT_TRANSLATE_NOOP("RequestWords", "the request to store its receiver setup")},
    {TypeParser::WriteDone, QT_TRANSLATE_NOOP("RequestWords", "the request to apply the radio setup it stored")},
    {TypeParser::WriteSettingsAlt,
     QT_TRANSLATE_NOOP("RequestWords", "the request to store its settings a second time")},
    {TypeParser::ReadRadioSetup, QT_TRANSLATE_NOOP("RequestWords", "the request for its radio setup")},
    {TypeParser::ReadFs, QT_TRANSLATE_NOOP("RequestWords", "the request for its frequency")},
    {TypeParser::ReadPropTx, QT_TRANSLATE_NOOP("RequestWords", "the request for its transmitter setup")},
    {TypeParser::ReadPropRx, QT_TRANSLATE_NOOP("RequestWords", "the request for its receiver setup")},
    {TypeParser::ReadRfVersion, QT_TRANSLATE_NOOP("RequestWords", "the request for its radio module's version")},
};
const char *const LeaveConfigModeWords =
    QT_TRANSLATE_NOOP("RequestWords", "the request to leave configuration mode");
const char *const UnknownWords = QT_TRANSLATE_NOOP("RequestWords", "a request");

// Translating here rather than in the table means the phrase follows whatever translator is
// installed when it is asked for.
QString translated(const char *words)
{
    return QCoreApplication::translate("RequestWords", words);
}

// A linear search where the first matching row wins; `leaving` matters only for ConfigMode and is
// ignored for every other kind.
QString ofKind(TypeParser kind, bool leaving)
{
    if (kind == TypeParser::ConfigMode && leaving)
        return translated(LeaveConfigModeWords);
    const auto row = std::find_if(std::cbegin(Phrases), std::cend(Phrases),
                                  [kind](const Phrase &phrase) { return phrase.kind == kind; });
    return translated(row == std::cend(Phrases) ? UnknownWords : row->words);
}

} // namespace

QString of(TypeParser kind, const QByteArray &request)
{
    // Only ConfigMode bytes exactly equal to the leave request count as leaving; any other
    // ConfigMode bytes read as entering.
    return ofKind(kind, kind == TypeParser::ConfigMode && request == leaveConfigModeRequest());
}

// Every ConfigMode in the list gets the same reading. Duplicates are dropped by comparing phrases,
// keeping first-seen order: [ReadSettings, ConfigMode, ReadSettings] with silent false gives "the
// request for its settings, the request to leave configuration mode". An empty list gives an empty
// string.
QString unanswered(const QList<TypeParser> &kinds, bool silent)
{
    QStringList words;
    for (TypeParser kind : kinds) {
        const QString phrase = ofKind(kind, !silent);
        if (!words.contains(phrase))
            words << phrase;
    }
    return words.join(QStringLiteral(", "));
}

} // namespace RequestWords
