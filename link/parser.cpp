#include "link/parser.h"


#include <QTimer>

Parser::Parser(const RequestSpec &spec, QObject *parent)
    : QObject(parent)
    , kind_(spec.kind)
    , request_(spec.request)
    , answer(spec.answer)
    , mask(spec.mask)
    , maxAttempts(spec.maxAttempts)
    , keepAfterMatch_(spec.keepAfterMatch)
    , timer(new QTimer(this))
{
    timer->setInterval(spec.interval);
    connect(timer, &QTimer::timeout, this, &Parser::slTimer);
}

void Parser::start()
{
    attempts = 0;
    timer->start();
    doRequest();
}

void Parser::stop()
{
    timer->stop();
}

void Parser::setRequest(const QByteArray &bytes)
{
    request_ = bytes;
}

void Parser::setAnswer(const QByteArray &bytes)
{
    answer = bytes;
}

void Parser::slTimer()
{
    ++attempts;
    if (attempts < maxAttempts)
        doRequest();
    else
        doTimeout();
}

void Parser::doRequest()
{
    // A resend discards whatever partial reply the previous send collected.
    resetMatcher();
    sentAt.start();
    emit sgRequest(request_);
}

void Parser::doTimeout()
{
    // The timer keeps running: the owner either drops this parser or restarts it.
    emit sgTimeout();
}

void Parser::resetMatcher()
{
    matched_ = false;
    replyMs = -1;
    restartPattern();
}

void Parser::restartPattern()
{
    answerIndex = 0;
    maskIndex = 0;
    prevClass = '1';
    terminator = 0;
    fields.clear();
    taken.clear();
}

bool Parser::match(const QByteArray &chunk, QByteArrayList *out)
{
    if (mask.isEmpty() || answer.isEmpty())
        return false; // no pattern to match against
    // Bytes of a broken attempt to look through again, before the chunk's next ones.
    QByteArray again;
    int a = 0;
    int i = 0;
    while (a < again.size() || i < chunk.size()) {
        const char ch = a < again.size() ? again.at(a++) : chunk.at(i++);
        if (!step(ch)) {
            if (taken.isEmpty())
                continue; // no reply begins here; the matcher is at the start already
            // The attempt's first byte began no reply; one of its later bytes may.
            again = taken.mid(1) + ch + again.mid(a);
            a = 0;
            restartPattern();
            continue;
        }
        taken.append(ch);
        if (maskIndex >= mask.size()) {
            if (out)
                *out = fields;
            restartPattern();
            // The first reply to the send times it; a repeated one does not.
            if (!matched_)
                replyMs = sentAt.isValid() ? int(sentAt.elapsed()) : -1;
            matched_ = true;
            return true;
        }
    }
    return false;
}

bool Parser::step(char ch)
{
    if (maskIndex >= mask.size() || answerIndex >= answer.size())
        return false;
    const quint8 b = quint8(ch);
    const char c = mask.at(maskIndex);
    if (c == 'X') {
        terminator = maskIndex + 1 < answer.size() ? quint8(answer.at(maskIndex + 1)) : 0;
        if (b != terminator) {
            if (prevClass == 'X' && fields.last().size() >= MaxFieldBytes)
                return false;
            collect(ch);
        }
        advance('X', b);
        return true;
    }
    if (c == '0') {
        collect(ch);
        advance('0', b);
        return true;
    }
    if (b != quint8(answer.at(answerIndex)))
        return false;
    advance(c, b);
    return true;
}

void Parser::collect(char byte)
{
    if (prevClass == '1')
        fields.append(QByteArray());
    fields.last().append(byte);
}

void Parser::advance(char byteClass, quint8 byte)
{
    prevClass = byteClass;
    if (mask.at(maskIndex) == 'X') {
        if (byte == terminator) {
            // The field has ended; the terminator's own position is skipped too.
            maskIndex += 2;
            answerIndex += 2;
            prevClass = '1';
        }
        return;
    }
    ++maskIndex;
    ++answerIndex;
}
