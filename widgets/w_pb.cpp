#include "widgets/w_pb.h"

#include "model/numbertexts.h"

W_Pb::W_Pb(const QString &text, bool full)
    : m_fullText(text)
{
    // The caption is the channel in the window's language; the full text stays the label.
    const QString channel = NumberTexts::channel(text);
    setText(full ? channel : NumberTexts::shortChannel(text));
    // No minimum width of its own: under the Minimum policy the layout then
    // never gives the button less than its size hint, so the caption is never cut.
    setMinimumHeight(30);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    // The look (narrow padding, blue when on) comes from the channel row's
    // style sheet: one of its own per button would be parsed and matched again
    // for every button each time a new channel plan rebuilds the row.
    setCheckable(true);
    setToolTip(tr("Channel %1: sets the radio frequency to this channel.\n"
                  "The RX filter decides how many channels fit the subband.")
                   .arg(channel));
}
