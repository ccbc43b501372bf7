#include "widgets/w_ident.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

W_Ident::W_Ident(const IdentCode *identCode, QWidget *parent)
    : W_QWidget(parent)
    , code(identCode)
    , codeLabel(new QLabel(QStringLiteral("00 00 00 00")))
{
    codeLabel->setObjectName(QStringLiteral("NUMSET"));

    auto *group = new QGroupBox(tr("Identification Code"));
    const QString tip = tr("Identification code: the serial speed's place in the speed list, the frame size,\n"
                           "the synchronisation bits, the modulation index x 10 and the channel's place in the plan.");
    group->setToolTip(tip);
    codeLabel->setToolTip(tip);
    auto *inner = new QGridLayout(group);
    inner->setSpacing(0);
    inner->setContentsMargins(1, 1, 1, 1);
    inner->addWidget(codeLabel);

    auto *grid = new QGridLayout(this);
    grid->setSpacing(0);
    grid->addWidget(group);
}

void W_Ident::refresh()
{
    if (!code)
        return;
    QString text = QStringLiteral("%1 %2 %3 %4 %5");
    for (quint8 byte : *code)
        text = text.arg(uint(byte), 2, 10, QLatin1Char('0'));
    codeLabel->setText(text);
}
