#include "widgets/runstrip.h"

#include "widgets/pollcolours.h"

#include <QPainter>

#include <cmath>

namespace {
constexpr int StripHeight = 4;
} // namespace

RunStrip::RunStrip(QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(StripHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void RunStrip::follow(const StabilityRecord *followed, quint8 followedAddress)
{
    record = followed;
    address = followedAddress;
    update();
}

void RunStrip::clear()
{
    follow(nullptr, 0);
}

QVector<StabilityRecord::Span> RunStrip::timeline() const
{
    return record ? record->timeline(address) : QVector<StabilityRecord::Span>();
}

QSize RunStrip::sizeHint() const
{
    return QSize(MinimumWidth, StripHeight);
}

void RunStrip::paintEvent(QPaintEvent *)
{
    const QVector<StabilityRecord::Span> spans = timeline();
    // A row never polled shows no strip at all.
    if (spans.isEmpty())
        return;
    QPainter painter(this);
    // Between spans: minutes in which this address had no poll.
    painter.fillRect(rect(), PollColours::Empty);
    const qint64 start = spans.first().from;
    const qint64 length = qMax<qint64>(1, spans.last().to - start);
    const int w = width();
    const int h = height();
    for (const StabilityRecord::Span &span : spans) {
        // Every span gets at least a pixel, so a short dropout stays visible in a long run.
        const int left = int(w * (span.from - start) / length);
        const int right = qMax(left + 1, int(w * (span.to - start) / length));
        const int green = int(std::lround(h * span.share()));
        painter.fillRect(left, 0, right - left, h - green, PollColours::TimedOut);
        painter.fillRect(left, h - green, right - left, green, PollColours::Answered);
    }
}
