#include "widgets/w_pb.h"

W_Pb::W_Pb(const QString &text, bool full)
    : m_fullText(text)
{
    setText(full ? text : text.left(3) + QStringLiteral(".\n") + text.mid(4, 3));
    // No minimum width of its own: under the Minimum policy the layout then
    // never gives the button less than its size hint, so the caption is never cut.
    setMinimumHeight(30);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    setStyleSheet(QStringLiteral("QPushButton { padding-left: 2px; padding-right: 2px; } "
                                 "QPushButton:checked  { background-color: #2c9bf4; }"));
    setCheckable(true);
    setToolTip(tr("Channel %1: sets the radio frequency to this channel.\n"
                  "The RX filter decides how many channels fit the subband.")
                   .arg(text));
}
