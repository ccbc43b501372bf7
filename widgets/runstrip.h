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

    void setTimeline(const QVector<StabilityRecord::Span> &spans);
    const QVector<StabilityRecord::Span> &timeline() const { return spans; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVector<StabilityRecord::Span> spans;
};

#endif // RUNSTRIP_H
