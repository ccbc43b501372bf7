#include "control/statusline.h"

#include "model/logging.h"

#include <QLabel>
#include <QStatusBar>
#include <QTime>

#include <algorithm>

namespace {
const char *const WarningStyle = "QLabel { color: #b00020; font-weight: bold; }";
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
    show(text, false);
}

void StatusLine::warn(const QString &text)
{
    show(text, true);
}

void StatusLine::note(const QString &text)
{
    if (!warning) {
        show(text, false);
        return;
    }
    qCInfo(lcWindow).noquote() << "outcome (beside a warning):" << text;
    remember(text, false);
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

void StatusLine::show(const QString &text, bool failure)
{
    qCInfo(lcWindow).noquote() << (failure ? "outcome (failure):" : "outcome:") << text;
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
    label->setToolTip(history().join(QLatin1Char('\n')));
}
