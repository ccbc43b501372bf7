#ifndef REQUESTWORDS_H
#define REQUESTWORDS_H

#include "link/requestcatalogue.h"

#include <QByteArray>
#include <QList>
#include <QString>

// What each request asks the modem, in the user's words ("the request for
// its settings"), for the texts that say which request went unanswered.
// One phrase per request kind, translated in the "RequestWords" context
// where a translation is installed.
namespace RequestWords {

// The words for the request `kind` whose bytes are `request`: ConfigMode's
// tell entering configuration mode from leaving it.
QString of(TypeParser kind, const QByteArray &request);
// The requests a sequence's outcome lists as unanswered, each once, joined
// by commas. A ConfigMode among them left configuration mode, unless the
// modem answered nothing at all (`silent`): then it was the one entering.
QString unanswered(const QList<TypeParser> &kinds, bool silent);

} // namespace RequestWords

#endif // REQUESTWORDS_H
