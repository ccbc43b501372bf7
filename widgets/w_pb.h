#ifndef W_PB_H
#define W_PB_H

#include <QPushButton>

// A checkable channel button standing for one channel's full text. Long
// rows of channels get a two-line caption ("868." over "725"). Its look comes
// from the channel row (W_Chanel) it is placed in.
class W_Pb : public QPushButton
{
    Q_OBJECT
public:
    W_Pb(const QString &text, bool full);

    QString fullText() const { return m_fullText; }

private:
    QString m_fullText;
};

#endif // W_PB_H
