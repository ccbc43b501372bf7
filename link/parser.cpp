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
    answerIndex = 0;
    maskIndex = 0;
    prevClass = '1';
    terminator = 0;
    fields.clear();
}

bool Parser::match(const QByteArray &chunk, QByteArrayList *out)
{
    for (const char ch : chunk) {
        if (maskIndex >= mask.size() || answerIndex >= answer.size())
            return false; // no pattern to match against

        const quint8 b = quint8(ch);
        const char c = mask.at(maskIndex);
        if (c == 'X') {
            terminator = maskIndex + 1 < answer.size() ? quint8(answer.at(maskIndex + 1)) : 0;
            if (b != terminator)
                collect(ch);
            advance('X', b);
        } else if (c == '0') {
            collect(ch);
            advance('0', b);
        } else if (b == quint8(answer.at(answerIndex))) {
            advance(c, b);
        } else {
            // The breaking byte is dropped, not tried against the pattern's start.
            resetMatcher();
            continue;
        }

        if (maskIndex >= mask.size()) {
            if (out)
                *out = fields;
            resetMatcher();
            matched_ = true;
            return true;
        }
    }
    return false;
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
