#ifndef STATUSLINE_H
#define STATUSLINE_H

#include <QObject>
#include <QStringList>
#include <QVector>

class QLabel;
class QStatusBar;

// The window's last outcome in plain words, in its status bar: what worked,
// or what failed in a warning colour. It stays until the next outcome; the
// tooltip lists the last few, newest first, and a warning is the last to
// leave that list. An outcome may come with details too long for the line
// (each difference a WRITE's read-back found): the tooltip shows them first,
// whole, one a line, for as long as that outcome is in view.
class StatusLine : public QObject
{
    Q_OBJECT
public:
    static constexpr int HistorySize = 6;

    explicit StatusLine(QStatusBar *bar);

    void say(const QString &text);
    void warn(const QString &text, const QStringList &details = {});
    // What the user has just done and the controls show as well
    // ("Disconnected from …"): said, unless a warning is in view, which it
    // does not displace; then it only joins the history.
    void note(const QString &text);
    // What is under way ("Connecting to … — waiting for the modem…"): shown
    // until the outcome, which replaces it; kept out of the history.
    void progress(const QString &text);

    // The look of a failure, for what is said beside the outcome too.
    static QString warningStyle();

    QString text() const;
    bool isWarning() const { return warning; }
    QStringList history() const;

private:
    struct Entry {
        QString line; // time and text
        bool warning;
    };

    void show(const QString &text, bool failure, const QStringList &details);
    void remember(const QString &text, bool failure);
    void explain();

    QLabel *label;
    bool warning = false;
    QVector<Entry> past; // newest first
    QStringList shownDetails;
};

#endif // STATUSLINE_H
