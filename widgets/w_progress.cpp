/*
 * Shows Distance % as a horizontal bar from 0 to 100 between the end labels "0" and "100", with a
 * right-aligned readout of the value. setValue() ignores values that are out of range or equal to
 * the current one; any other value moves the bar and rewrites the readout. The panel and every
 * child share one tooltip.
 */
#include "widgets/w_progress.h"

#include "widgets/readout.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>

namespace {

// Bounds of the bar; Highest also sizes the readout.
constexpr int Lowest = 0;
constexpr int Highest = 100;

QLabel *endLabel(const QString &text)
{
    auto *label = new QLabel(text);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

W_Progress::W_Progress(QWidget *parent)
    : QWidget(parent)
    , bar(new QProgressBar)
    , readout(new QLabel)
{
    bar->setOrientation(Qt::Horizontal);
    bar->setRange(Lowest, Highest);
    bar->setValue(Lowest);
    bar->setTextVisible(true);
    bar->setAlignment(Qt::AlignCenter);
    bar->setFormat(tr("Distance %"));

    readout->setObjectName(QStringLiteral("distanceReadout"));
    readout->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Sized for "100 %", the widest reading.
    Readout::reserveWidth(readout, {tr("%1 %").arg(Highest)});

    auto *grid = new QGridLayout(this);
    grid->setVerticalSpacing(0);
    grid->setContentsMargins(1, 1, 1, 1);
    grid->addWidget(endLabel(QStringLiteral("0")), 0, 0);
    grid->addWidget(bar, 0, 1);
    grid->addWidget(endLabel(QStringLiteral("100")), 0, 2);
    grid->addWidget(readout, 0, 3);

    const QString tip = tr("Distance %: an estimate of the reach from the TX power and the average radio rate.\n"
                           "100 % at the highest power and the lowest rate; it falls with lower power\n"
                           "and with a higher average radio rate.");
    setToolTip(tip);
    for (QWidget *part : findChildren<QWidget *>())
        part->setToolTip(tip);
    // Shows "0 %" from the start, matching the bar's initial value.
    showReadout();
}

void W_Progress::setValue(int percent)
{
    // Out-of-range values such as -1 or 101 are dropped rather than clamped; an unchanged value
    // returns before any repaint.
    if (percent < Lowest || percent > Highest || percent == bar->value())
        return;
    // QProgressBar repaints itself at once when its fill moves; with updates
    // off it cannot, and turning them on again schedules the one repaint.
    bar->setUpdatesEnabled(false);
    bar->setValue(percent);
    bar->setUpdatesEnabled(true);
    showReadout();
}

void W_Progress::showReadout()
{
    readout->setText(tr("%1 %").arg(bar->value()));
}
