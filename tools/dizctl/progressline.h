#ifndef PROGRESSLINE_H
#define PROGRESSLINE_H

#include <QMap>
#include <QString>

// One line of progress on stderr, rewritten in place: "ttyUSB0 WRITE 40%".
// Only for a person at a terminal; when stderr is a file or a pipe nothing is written.
class ProgressLine
{
public:
    // `wanted` false: never shown, as for --quiet.
    explicit ProgressLine(bool wanted = true);
    ~ProgressLine();

    bool isShown() const { return terminal; }
    void show(const QString &port, const QString &phase, int percent);
    // Takes the line away, so that what follows starts on a clean line.
    void clear();

private:
    void write(const QString &text);

    bool terminal;
    QMap<QString, QString> states;
    bool written = false;
};

#endif // PROGRESSLINE_H
