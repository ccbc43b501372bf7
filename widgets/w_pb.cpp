#include "widgets/w_pb.h"

W_Pb::W_Pb(const QString &text, bool full)
    : m_fullText(text)
{
    setText(full ? text : text.left(3) + QStringLiteral(".\n") + text.mid(4, 3));
    setMinimumWidth(10);
    setMinimumHeight(30);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    setStyleSheet(QStringLiteral("QPushButton { padding-left: 2px; padding-right: 2px; } "
                                 "QPushButton:checked  { background-color: #2c9bf4; }"));
    setCheckable(true);
}
