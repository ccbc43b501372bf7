#include "widgets/w_progress.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>

namespace {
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
{
    bar->setOrientation(Qt::Horizontal);
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(true);
    bar->setAlignment(Qt::AlignCenter);
    bar->setFormat(QStringLiteral("Distance %"));

    auto *grid = new QGridLayout(this);
    grid->setVerticalSpacing(0);
    grid->setContentsMargins(1, 1, 1, 1);
    grid->addWidget(endLabel(QStringLiteral("0")), 0, 0);
    grid->addWidget(bar, 0, 1);
    grid->addWidget(endLabel(QStringLiteral("100")), 0, 2);
}

void W_Progress::setValue(int percent)
{
    bar->setValue(percent);
    bar->repaint();
}
