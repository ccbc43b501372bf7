#ifndef W_IDENT_H
#define W_IDENT_H

#include "widgets/w_qwidget.h"

#include <array>

class QLabel;

// Shows the modem's identification code: the serial speed index, frame size,
// synchro bits, modulation index x 10 and channel index, as "07 16 32 05 03".
class W_Ident : public W_QWidget
{
    Q_OBJECT
public:
    using IdentCode = std::array<quint8, 5>;

    // `identCode` belongs to the caller and must outlive the panel; the panel
    // only reads it. Null leaves the label as it is.
    explicit W_Ident(const IdentCode *identCode, QWidget *parent = nullptr);

    // Shows the code bytes as they are now; call after any of them changes.
    void refresh();

private:
    const IdentCode *code;
    QLabel *codeLabel;
};

#endif // W_IDENT_H
