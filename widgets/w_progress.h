#ifndef W_PROGRESS_H
#define W_PROGRESS_H

#include <QWidget>

class QProgressBar;

// The "Distance %" gauge between the end labels 0 and 100. Its text never
// changes; only the fill shows the value.
class W_Progress : public QWidget
{
    Q_OBJECT
public:
    explicit W_Progress(QWidget *parent = nullptr);

    // Values outside 0..100 leave the bar as it was. Repaints at once.
    void setValue(int percent);

private:
    QProgressBar *bar;
};

#endif // W_PROGRESS_H
