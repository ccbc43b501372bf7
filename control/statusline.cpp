#include "control/statusline.h"

#include "model/logging.h"

#include <QLabel>
#include <QStatusBar>
#include <QTime>

#include <algorithm>
#include <utility>

namespace {
const char *const WarningStyle = "QLabel { color: #b00020; font-weight: bold; }";
// Each detail on a line of its own, set off from the history below it.
const QString DetailMark = QStringLiteral("\u2022 ");
} // namespace

StatusLine::StatusLine(QStatusBar *bar)
    : QObject(bar)
    , label(new QLabel(bar))
{
    label->setObjectName(QStringLiteral("status"));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A permanent widget: menu hovers and the like do not wipe the outcome.
    bar->addWidget(label, 1);
}

void StatusLine::say(const QString &text)
{
    show(text, false, {});
}

void StatusLine::warn(const QString &text, const QStringList &details)
{
    show(text, true, details);
}

void StatusLine::note(const QString &text)
{
    if (!warning) {
        show(text, false, {});
        return;
    }
    qCInfo(lcWindow).noquote() << "outcome (beside a warning):" << text;
    remember(text, false);
}

void StatusLine::progress(const QString &text)
{
    if (warning)
        label->setStyleSheet(QString());
    warning = false;
    label->setText(text);
}

QString StatusLine::warningStyle()
{
    return QLatin1String(WarningStyle);
}

QString StatusLine::text() const
{
    return label->text();
}

QStringList StatusLine::history() const
{
    QStringList lines;
    for (const Entry &entry : past)
        lines << entry.line;
    return lines;
}

void StatusLine::show(const QString &text, bool failure, const QStringList &details)
{
    qCInfo(lcWindow).noquote() << (failure ? "outcome (failure):" : "outcome:") << text;
    for (const QString &detail : details)
        qCInfo(lcWindow).noquote() << "  " << detail;
    shownDetails = details;
    // The pointer says that the line has more to show.
    if (details.isEmpty())
        label->unsetCursor();
    else
        label->setCursor(Qt::WhatsThisCursor);
    // A style sheet re-polishes the label; only a change of colour needs one.
    if (failure != warning)
        label->setStyleSheet(failure ? QLatin1String(WarningStyle) : QString());
    warning = failure;
    label->setText(text);
    remember(text, failure);
}

void StatusLine::remember(const QString &text, bool failure)
{
    past.prepend({QTime::currentTime().toString(QStringLiteral("HH:mm:ss ")) + text, failure});
    // Full: the oldest plain message goes before any warning; the newest stays.
    while (past.size() > HistorySize) {
        const auto plain = std::find_if(past.rbegin(), past.rend() - 1, [](const Entry &e) { return !e.warning; });
        past.erase(plain != past.rend() - 1 ? std::prev(plain.base()) : std::prev(past.end()));
    }
    explain();
}

void StatusLine::explain()
{
    QStringList lines;
    for (const QString &detail : std::as_const(shownDetails))
        lines << DetailMark + detail;
    // A blank line between the details and the history.
    if (!lines.isEmpty())
        lines << QString();
    label->setToolTip((lines + history()).join(QLatin1Char('\n')));
}
