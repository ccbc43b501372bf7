#ifndef COMPAREDOCK_H
#define COMPAREDOCK_H

#include <QDockWidget>

class ConfigDiff;
class QLabel;
class QTableWidget;

// Beside the panels: every field in which this window's configuration and
// another (a settings file's, the modem's) differ, side by side, with the
// fields in which the two ends of a link would not hear each other marked.
class CompareDock : public QDockWidget
{
    Q_OBJECT
public:
    // Columns of the table.
    enum Column { FieldColumn, WindowColumn, OtherColumn, LinkColumn, ColumnCount };

    explicit CompareDock(QWidget *parent);

    // "No differences", "1 difference", "3 differences".
    static QString countText(int count);

    // Shows `diff`, this window on the left and `other` ("File", "Modem") on the right.
    void showDiff(const ConfigDiff &diff, const QString &other);

private:
    QLabel *summary;
    QTableWidget *table;
};

#endif // COMPAREDOCK_H
