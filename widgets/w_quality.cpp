#include "widgets/w_quality.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>

namespace {
// Synchronisation bits the buttons stand for, from " min" to "max".
constexpr qint8 QualityValues[] = {16, 18, 20, 22, 24, 26, 28};
constexpr int FirstButtonColumn = 2;
} // namespace

W_Quality::W_Quality(QWidget *parent)
    : W_QWidget(parent)
    , qualityGroup(new QGroupBox)
    , synchroBits(new QSpinBox)
{
    qualityGroup->setObjectName(QStringLiteral("Quality"));
    qualityGroup->setStyleSheet(QStringLiteral("QGroupBox { margin-top: 0px; padding-top: 8px; }"));

    synchroBits->setObjectName(QStringLiteral("Synchro Bits"));
    synchroBits->setRange(16, 28);
    synchroBits->setValue(22);
    synchroBits->setEnabled(false);

    setStyleSheet(QStringLiteral(
        "QGroupBox { margin-top: 0px; padding-top: 0px; padding-bottom: 0spx;  margin-bottom: 0px;}"));

    auto *outer = new QGridLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(qualityGroup, 0, 0);

    // The grid hands the buttons to the group box, which makes a click report "Quality".
    auto *grid = new QGridLayout(qualityGroup);
    grid->setSpacing(0);
    grid->setContentsMargins(5, 0, 5, 0);
    grid->addWidget(new QLabel(QStringLiteral("Quality: ")), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral(" min")), 0, 1);
    int column = FirstButtonColumn;
    for (qint8 value : QualityValues)
        grid->addWidget(new W_Rb(this, value, QString()), 0, column++);
    grid->addWidget(new QLabel(QStringLiteral("max")), 0, column++);
    grid->addWidget(new QLabel(QStringLiteral("Synchro Bits: ")), 0, column++);
    grid->addWidget(synchroBits, 0, column);
    grid->addWidget(new QWidget, 1, 0, 1, 10);
}
