#include "portbatch.h"

#include "portsession.h"
#include "progressline.h"

#include <QEventLoop>

void PortBatch::run(const QList<PortSession *> &sessions)
{
    QEventLoop loop;
    int running = sessions.size();
    for (PortSession *session : sessions) {
        QObject::connect(session, &PortSession::finished, &loop, [&running, &loop] {
            if (--running == 0)
                loop.quit();
        });
        const QString port = session->result().port;
        QObject::connect(session, &PortSession::progress, &loop,
                         [this, port](const QString &phase, int percent) { progress->show(port, phase, percent); });
    }
    for (PortSession *session : sessions)
        session->start();
    if (running > 0)
        loop.exec();
    progress->clear();
}
