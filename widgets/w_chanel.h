#ifndef W_CHANEL_H
#define W_CHANEL_H

#include "widgets/w_qwidget.h"

#include <QList>
#include <QPointer>
#include <QStringList>

class QGridLayout;
class QGroupBox;
class QLabel;
class W_Pb;

// A row of channel buttons of which exactly one is on. Choosing one reports
// ("Chanel", full channel text) through sgTextChangeCustom.
class W_Chanel : public W_QWidget
{
    Q_OBJECT
public:
    explicit W_Chanel(QWidget *parent = nullptr);

    // Rebuilds the buttons when the list's length differs from the current
    // row, then re-selects the channel nearest in frequency to the current one.
    void setChannels(const QStringList *list);
    // Selects button n; a number beyond the last button changes nothing.
    void setChannel(int n);

    // The group box named "Chanel", through which setValue("Chanel", n) reaches setChannel().
    QGroupBox *channelGroup() const { return group; }
    QList<W_Pb *> channelButtons() const { return buttons; }

signals:
    // Kept as the panel's documented interface: the chosen channel's full text; nothing listens.
    void sgChanel(QString text);
    void sgTextChangeCustom(QString name, QString val);

private slots:
    void slChange(bool checked);

private:
    int nearestToCurrent() const;
    void showCurrent();
    void reserveWidestRow();

    QGroupBox *group;
    QList<W_Pb *> buttons;
    QGridLayout *buttonGrid;
    QString current;
    QLabel *label;
    bool labelPlaced = false;
    int buttonHeight = 0; // of the tallest caption
    // The button whose choice is being reported, while it is.
    QPointer<W_Pb> reporting;
};

#endif // W_CHANEL_H
