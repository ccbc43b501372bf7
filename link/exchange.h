#ifndef EXCHANGE_H
#define EXCHANGE_H

#include "link/requestcatalogue.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QList>
#include <QObject>
#include <QSerialPort>
#include <QString>

class Data;
class Parser;

// The device link: owns the serial port to the modem and the queue of
// pending requests. Only the head of the queue ever runs; it is replaced by
// the next request when answered or given up. Reports only through signals.
class Exchange : public QObject
{
    Q_OBJECT
public:
    explicit Exchange(Data *data, QObject *parent = nullptr);

    // Queue the READ / WRITE sequence behind whatever is queued and (re)start the head.
    void readSettings();
    void writeSettings();
    // Replaces the queue with the stability check over `adreses`, polled in turn
    // until clearParsers(). An empty list only drops the queue.
    void startTest(QByteArray adreses);
    // Drops every queued request, which also ends a running test.
    void clearParsers();

    void addParser(TypeParser kind, QByteArray argument = QByteArray());
    // Reports progress (0 when `first`) and starts the head request.
    void start(bool first);
    // The request for `kind` as it would be queued now: write kinds copy the
    // current blocks, TestPoll addresses the current test address.
    RequestSpec buildRequest(TypeParser kind, QByteArray argument = QByteArray()) const;

    int countParsers() const { return parsers.size(); }

    // For tests only: multiplies the resend interval of every request queued
    // from now on, so that timeouts pass quickly. The protocol's values stay 1.
    void setIntervalScale(double scale) { intervalScale = scale; }

signals:
    void sgRequest(uchar countParsers, TypeParser typeParser, QByteArray request);
    void sgTimeOut(uchar countParsers, TypeParser typeParser, QByteArray request);
    void sgOk(uchar countParsers, TypeParser typeParser, QByteArray request);
    void sgGetSetting(TypeParser type, QByteArrayList param);
    void sgSetProgres(quint8 percent);
    void sgPortOpen(bool open);

public slots:
    // Opens the port at 9600 8N1 and reads the modem, or closes it if it is open.
    // Emits and returns the resulting open state.
    bool portOpen(QString portName);

private slots:
    void slReadyRead();
    void slRequest(QByteArray request);
    void slTimeout();
    QByteArray getTestRequest(uchar index);

private:
    void queueSequence(const QVector<SequenceStep> &steps);
    void removeHead();
    void dropParser(Parser *parser);
    void nextRequest();
    void endPollWindow(Parser *head);
    void onPortError(QSerialPort::SerialPortError error);
    void closeLostPort();

    QSerialPort *port;
    QList<Parser *> parsers;
    QByteArray adreses;
    quint8 testIndex = 0;
    Data *data;
    quint16 progressTotal = 0;
    double intervalScale = 1.0;
    quint32 openCount = 0; // tells a stale lost-port notice from the current opening
};

#endif // EXCHANGE_H
