#ifndef RUNSTRIP_H
#define RUNSTRIP_H

#include "link/stabilityrecord.h"

#include <QVector>
#include <QWidget>

// One address's whole stability check at a glance, a thin bar: the run from
// its first poll to its last, left to right, a column per minute (or wider span), its
// answered share green from the bottom and the rest red. Empty until the
// first poll ended.
class RunStrip : public QWidget
{
    Q_OBJECT
public:
    static constexpr int MinimumWidth = 40;

    explicit RunStrip(QWidget *parent = nullptr);

    // Pictures `address` in `record`, which must outlive the strip's use of
    // it. The timeline is worked out when painted: polls that end while the
    // strip is hidden, or several between two paints, cost nothing more.
    void follow(const StabilityRecord *record, quint8 address);
    // Nothing to picture, until the next follow().
    void clear();
    // The run minute by minute as the strip paints it.
    QVector<StabilityRecord::Span> timeline() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const StabilityRecord *record = nullptr;
    quint8 address = 0;
};

#endif // RUNSTRIP_H
