#ifndef STATUSLINE_H
#define STATUSLINE_H

#include <QObject>
#include <QStringList>

class QLabel;
class QStatusBar;

// The window's last outcome in plain words, in its status bar: what worked,
// or what failed in a warning colour. It stays until the next outcome; the
// tooltip lists the last few.
class StatusLine : public QObject
{
    Q_OBJECT
public:
    static constexpr int HistorySize = 6;

    explicit StatusLine(QStatusBar *bar);

    void say(const QString &text);
    void warn(const QString &text);

    QString text() const;
    bool isWarning() const { return warning; }
    QStringList history() const { return past; }

private:
    void show(const QString &text, bool failure);

    QLabel *label;
    bool warning = false;
    QStringList past;
};

#endif // STATUSLINE_H
