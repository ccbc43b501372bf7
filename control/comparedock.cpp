/*
 * Builds a dock with a summary label above a read-only table and fills it from a ConfigDiff on
 * each showDiff call. Each diff row becomes one table row of four cells: the field's label, this
 * window's value, the other side's value and a link note. Every cell of a link row is coloured.
 * Each call rewrites the headers, row count and cells, then shows and raises the dock.
 */
#include "control/comparedock.h"

#include "model/configdiff.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// A link row's texts take the warning colour of the status bar.
const QColor LinkColour(0xB0, 0x00, 0x20);
} // namespace

CompareDock::CompareDock(QWidget *parent)
    : QDockWidget(tr("Compare"), parent)
    , summary(new QLabel)
    , table(new QTableWidget(0, ColumnCount))
{
    setObjectName(QStringLiteral("compare"));
    summary->setObjectName(QStringLiteral("compareSummary"));
    summary->setWordWrap(true);
    table->setObjectName(QStringLiteral("compareTable"));
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(summary);
    layout->addWidget(table);
    setWidget(content);
}

QString CompareDock::countText(int count)
{
    if (count == 0)
        return tr("No differences");
    // For count 3 the plural form gives "3 differences"; count 1 takes its own fixed text.
    return count == 1 ? tr("1 difference") : tr("%n differences", "", count);
}

void CompareDock::showDiff(const ConfigDiff &diff, const QString &other)
{
    // The link column has an empty header; its cells carry the link text.
    table->setHorizontalHeaderLabels({tr("Field"), tr("This window"), other, QString()});
    const QList<ConfigDiff::Row> &rows = diff.rows();
    // Setting the count drops rows left from a longer earlier diff; the loop then replaces every
    // remaining cell.
    table->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const ConfigDiff::Row &row = rows.at(i);
        const QStringList cells{row.label, row.left, row.right, row.link ? ConfigDiff::linkText() : QString()};
        for (int column = 0; column < ColumnCount; ++column) {
            auto *item = new QTableWidgetItem(cells.at(column));
            if (row.link)
                item->setForeground(LinkColour);
            table->setItem(i, column, item);
        }
    }
    table->resizeColumnsToContents();
    summary->setText(countText(int(rows.size())));
    show();
    raise();
}
