#ifndef PARSER_H
#define PARSER_H

#include "link/requestcatalogue.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QElapsedTimer>
#include <QObject>

class QTimer;

// One queued request: sends it when started, resends it every interval until
// the attempts are used up, then reports a timeout. Also matches the reply,
// byte by byte, against the request's answer pattern; a reply may arrive
// split over any number of chunks, with stray bytes before or after it.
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
    // A whole reply matched since the last send. Bytes after it are not part
    // of it, so they cannot take it back.
    bool matched() const { return matched_; }
    // Milliseconds from the last send to the end of its reply; -1 until one matched.
    int replyTime() const { return replyMs; }
    // 0 for the first send since start(), then 1, 2, ... for resends.
    int attempt() const { return attempts; }
    // How many sends it makes before it gives up.
    int allowedAttempts() const { return maxAttempts; }

    // A variable-length field longer than this breaks the pattern: no reply
    // holds one (a frame's length is one byte), and noise that happens to
    // begin like a reply must not be collected for ever.
    static constexpr int MaxFieldBytes = 255;

    // Feeds a chunk to the matcher. Returns true when the pattern completed,
    // with the captured fields in `out`; the chunk's remaining bytes are dropped.
    // A byte that does not continue the reply under way gives up that attempt
    // only: the reply is looked for again from the byte after the attempt's
    // first, so a reply that begins inside noise is still found.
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
    void restartPattern();
    // Takes one byte into the reply under way; false if it does not fit.
    bool step(char ch);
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
    int replyMs = -1;
    QElapsedTimer sentAt;
    quint8 attempts = 0;
    quint8 answerIndex = 0;
    quint8 maskIndex = 0;
    char prevClass = '1';
    quint8 terminator = 0;
    // The bytes taken into the reply under way, looked through again when it breaks.
    QByteArray taken;
    QTimer *timer;
};

#endif // PARSER_H
