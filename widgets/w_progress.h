#ifndef W_PROGRESS_H
#define W_PROGRESS_H

#include <QWidget>

class QLabel;
class QProgressBar;

// The "Distance %" gauge between the end labels 0 and 100. The bar's text
// never changes; the fill and the readout beside it ("73 %") show the value.
class W_Progress : public QWidget
{
    Q_OBJECT
public:
    explicit W_Progress(QWidget *parent = nullptr);

    // Values outside 0..100 leave the gauge as it was. Nothing is painted
    // before the event loop runs: a value may come in the middle of a burst
    // of edits, and only the last one needs to reach the screen.
    void setValue(int percent);

private:
    void showReadout();

    QProgressBar *bar;
    QLabel *readout;
};

#endif // W_PROGRESS_H
