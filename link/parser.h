#ifndef PARSER_H
#define PARSER_H

#include "link/requestcatalogue.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QObject>

class QTimer;

// One queued request: sends it when started, resends it every interval until
// the attempts are used up, then reports a timeout. Also matches the reply,
// byte by byte, against the request's answer pattern; a reply may arrive
// split over any number of chunks.
class Parser : public QObject
{
    Q_OBJECT
public:
    explicit Parser(const RequestSpec &spec, QObject *parent = nullptr);

    // Sends at once and restarts the attempts and the resend timer.
    void start();
    // Silences the parser: no further sends or timeouts until start().
    void stop();

    void setRequest(const QByteArray &bytes);
    void setAnswer(const QByteArray &bytes);

    TypeParser kind() const { return kind_; }
    QByteArray request() const { return request_; }
    bool keepAfterMatch() const { return keepAfterMatch_; }
    // A reply matched since the last send and no later byte broke the pattern.
    bool matched() const { return matched_; }
    // 0 for the first send since start(), then 1, 2, ... for resends.
    int attempt() const { return attempts; }

    // Feeds a chunk to the matcher. Returns true when the pattern completed,
    // with the captured fields in `out`; the chunk's remaining bytes are dropped.
    bool match(const QByteArray &chunk, QByteArrayList *out);

signals:
    void sgRequest(QByteArray request);
    void sgTimeout();

private slots:
    void slTimer();

private:
    void doRequest();
    void doTimeout();
    void resetMatcher();
    void collect(char byte);
    void advance(char byteClass, quint8 byte);

    QByteArrayList fields;
    TypeParser kind_;
    QByteArray request_;
    QByteArray answer;
    QByteArray mask;
    quint8 maxAttempts;
    bool keepAfterMatch_;
    bool matched_ = false;
    quint8 attempts = 0;
    quint8 answerIndex = 0;
    quint8 maskIndex = 0;
    char prevClass = '1';
    quint8 terminator = 0;
    QTimer *timer;
};

#endif // PARSER_H
