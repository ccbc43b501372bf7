#ifndef POLLCOLOURS_H
#define POLLCOLOURS_H

#include <Qt>

// The colours of the stability check's polls, for the row's cells, the
// strip of the whole run and the legend alike.
namespace PollColours {

// No poll (yet): an unused cell, or a stretch of the run with no poll of the address.
constexpr Qt::GlobalColor Empty = Qt::gray;
constexpr Qt::GlobalColor Sent = Qt::yellow;
constexpr Qt::GlobalColor Answered = Qt::green;
constexpr Qt::GlobalColor TimedOut = Qt::red;

} // namespace PollColours

#endif // POLLCOLOURS_H
