/*
 * Keeps each port's latest state and redraws the whole line on each show(), going back to the
 * start of the line and erasing it before writing. Nothing is drawn unless wanted and stderr is a
 * terminal. Destruction clears a line that was drawn.
 */
#include "progressline.h"

#include <QStringList>

#include <cstdio>
#include <unistd.h>

namespace {
// Back to the start of the line and erase it.
const char ClearLine[] = "\r\033[K";
} // namespace

ProgressLine::ProgressLine(bool wanted)
    : terminal(wanted && isatty(STDERR_FILENO) == 1)
{
}

ProgressLine::~ProgressLine()
{
    clear();
}

void ProgressLine::show(const QString &port, const QString &phase, int percent)
{
    if (!terminal)
        return;
    // The map is ordered by port name, so the line keeps its order: "ttyUSB0 READ 100%  |  ttyUSB1
    // WRITE 40%".
    states.insert(port, QStringLiteral("%1 %2 %3%").arg(port, phase).arg(percent));
    QStringList parts = states.values();
    write(QLatin1String(ClearLine) + parts.join(QStringLiteral("  |  ")));
}

void ProgressLine::clear()
{
    if (!terminal || !written)
        return;
    write(QLatin1String(ClearLine));
    // A second clear() with nothing drawn since writes nothing.
    written = false;
}

void ProgressLine::write(const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    written = true;
}
