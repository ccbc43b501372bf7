/*
 * Shows a five-byte identification code as one label of five two-digit decimal fields. The bytes
 * are read through a pointer the panel does not own, and the label changes only when refresh() is
 * called.
 */
#include "widgets/w_ident.h"

#include "widgets/readout.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

#include <limits>

namespace {

QString codeText(const W_Ident::IdentCode &code)
{
    QString text = QStringLiteral("%1 %2 %3 %4 %5");
    // Each arg() fills the lowest remaining placeholder, padded with zeros to at least two digits:
    // bytes 7, 16, 32, 5, 3 give "07 16 32 05 03", and a byte of 255 keeps all three digits.
    for (quint8 byte : code)
        text = text.arg(uint(byte), 2, 10, QLatin1Char('0'));
    return text;
}

} // namespace

W_Ident::W_Ident(const IdentCode *identCode, QWidget *parent)
    : W_QWidget(parent)
    , code(identCode)
    , codeLabel(new QLabel(QStringLiteral("00 00 00 00")))
{
    codeLabel->setObjectName(QStringLiteral("NUMSET"));
    // All bytes at 255 give the longest possible text, so the label's width fits any code.
    W_Ident::IdentCode widest;
    widest.fill(std::numeric_limits<quint8>::max());
    Readout::reserveWidth(codeLabel, {codeText(widest)});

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
    // With a null code the label keeps its initial text.
    if (!code)
        return;
    codeLabel->setText(codeText(*code));
}
