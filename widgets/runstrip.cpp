#include "widgets/runstrip.h"

#include <QPainter>

#include <cmath>

namespace {
constexpr int StripHeight = 4;
const QColor AnsweredShade(Qt::green);
const QColor LostShade(Qt::red);
// Between spans: minutes in which this address had no poll.
const QColor NothingYet(Qt::gray);
} // namespace

RunStrip::RunStrip(QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(StripHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void RunStrip::setTimeline(const QVector<StabilityRecord::Span> &timeline)
{
    spans = timeline;
    update();
}

QSize RunStrip::sizeHint() const
{
    return QSize(MinimumWidth, StripHeight);
}

void RunStrip::paintEvent(QPaintEvent *)
{
    // A row never polled shows no strip at all.
    if (spans.isEmpty())
        return;
    QPainter painter(this);
    painter.fillRect(rect(), NothingYet);
    const qint64 start = spans.first().from;
    const qint64 length = qMax<qint64>(1, spans.last().to - start);
    const int w = width();
    const int h = height();
    for (const StabilityRecord::Span &span : spans) {
        if (span.polls == 0)
            continue;
        // Every span gets at least a pixel, so a short dropout stays visible in a long run.
        const int left = int(w * (span.from - start) / length);
        const int right = qMax(left + 1, int(w * (span.to - start) / length));
        const int green = int(std::lround(h * span.share()));
        painter.fillRect(left, 0, right - left, h - green, LostShade);
        painter.fillRect(left, h - green, right - left, green, AnsweredShade);
    }
}
