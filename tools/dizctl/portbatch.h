#ifndef PORTBATCH_H
#define PORTBATCH_H

#include <QList>

class PortSession;
class ProgressLine;

// Runs sessions side by side on one event loop until every one has finished,
// showing their progress on the progress line.
class PortBatch
{
public:
    explicit PortBatch(ProgressLine *progress) : progress(progress) {}

    void run(const QList<PortSession *> &sessions);

private:
    ProgressLine *progress;
};

#endif // PORTBATCH_H
