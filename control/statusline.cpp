#include "control/statusline.h"

#include "model/logging.h"

#include <QLabel>
#include <QStatusBar>
#include <QTime>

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

QString StatusLine::text() const
{
    return label->text();
}

void StatusLine::show(const QString &text, bool failure)
{
    qCInfo(lcWindow).noquote() << (failure ? "outcome (failure):" : "outcome:") << text;
    // A style sheet re-polishes the label; only a change of colour needs one.
    if (failure != warning)
        label->setStyleSheet(failure ? QLatin1String(WarningStyle) : QString());
    warning = failure;
    label->setText(text);
    past.prepend(QTime::currentTime().toString(QStringLiteral("HH:mm:ss ")) + text);
    while (past.size() > HistorySize)
        past.removeLast();
    label->setToolTip(past.join(QLatin1Char('\n')));
}
