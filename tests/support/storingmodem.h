#ifndef TESTS_STORINGMODEM_H
#define TESTS_STORINGMODEM_H

#include "model/bytefields.h"
#include "model/configmodel.h"
#include "support/pty.h"
#include "tools/modemsim/modemsim.h"
#include "tools/modemsim/requestframer.h"

#include <QObject>

// Plays the modem on the pty as the simulator does (stores the blocks it is
// sent and reports them back), with habits of real modems the simulator
// lacks: firmware that keeps its own values in the radio blocks, answers
// lost after the blocks are written, requests it never answers, a byte it
// stores other than sent, replies a noisy line garbles, and a line that goes.
class StoringModem : public QObject
{
public:
    StoringModem()
    {
        connect(&pty, &PtyPeer::bytesArrived, this, [this](const QByteArray &chunk) {
            for (const QByteArray &request : framer.feed(chunk))
                handle(request);
        });
    }

    // Every radio block it stores gets the firmware's own status, start time
    // and addresses of its buffers, whatever was sent there.
    void keepOwnAddresses() { ownAddresses = true; }
    // Once WRITE has written the blocks (WriteDone), read requests with
    // these command bytes are left unanswered.
    void loseReadBacks(const QByteArray &commands) { lostReadBacks = commands; }
    // Requests with these command bytes are never answered.
    void leaveUnanswered(const QByteArray &commands) { unanswered = commands; }
    // Replies to block reads with these command bytes come back with the
    // last byte of their block changed, differently every time, as a noisy
    // line garbles them.
    void garbleReplies(const QByteArray &commands) { garbled = commands; }
    // The radio block written with `command` is stored with `value` at byte
    // `at`, whatever was sent there.
    void storeOtherByte(quint8 command, int at, quint8 value) { other = {command, at, value}; }
    // Answers that many requests; the line goes as the next one arrives, as
    // when the modem loses its power.
    void hangUpAfter(int requests) { answerBeforeHangUp = requests; }

    PtyPeer pty;
    ModemSim sim;

private:
    static constexpr quint8 WriteDone = 0x24;

    // Where this firmware keeps its own values: (command of the block write,
    // offset in the block, bytes, value). 0xFF: every radio block.
    struct Own {
        quint8 command;
        int at;
        int size;
        quint32 value;
    };
    static constexpr quint8 EveryBlock = 0xFF;
    static constexpr Own OwnValues[] = {
        {EveryBlock, 2, 2, 0x0400},     // status: done
        {EveryBlock, 4, 4, 0x20001C40}, // next operation
        {EveryBlock, 8, 4, 0x0001E240}, // start time
        {0x20, 28, 4, 0x20000A00},      // radio setup: overrides
        {0x22, 20, 4, 0x20002100},      // transmit: packet
        {0x23, 28, 4, 0x20003000},      // receive: queue
        {0x23, 32, 4, 0x20003400},      // receive: output
    };

    static int blockOffset(quint8 command)
    {
        switch (command) {
        case 0x20:
            return ConfigModel::RadioSetupOffset;
        case 0x21:
            return ConfigModel::FsOffset;
        case 0x22:
            return ConfigModel::PropTxOffset;
        case 0x23:
            return ConfigModel::PropRxOffset;
        default:
            return -1;
        }
    }

    void handle(const QByteArray &request)
    {
        const quint8 command = quint8(request.at(0));
        if (answerBeforeHangUp >= 0 && requests++ >= answerBeforeHangUp) {
            pty.hangUp();
            return;
        }
        if (unanswered.contains(char(command)) || (writesDone && lostReadBacks.contains(char(command))))
            return;
        writesDone = writesDone || command == WriteDone;
        const ModemSim::Answer answer = sim.answer(request);
        if (answer.stored && ownAddresses)
            stampOwnValues(command);
        if (answer.stored && command == other.command)
            storeOther();
        pty.write(garbled.contains(char(command)) ? garble(answer.reply) : answer.reply);
    }

    void storeOther()
    {
        const int offset = blockOffset(other.command);
        if (offset < 0)
            return;
        QByteArray image = sim.image();
        image[offset + other.at] = char(other.value);
        sim.setImage(image);
    }

    // A block reply ends in "OK\r\n"; the byte before it is the block's last.
    QByteArray garble(QByteArray reply)
    {
        const int last = reply.size() - 5;
        if (last >= 2)
            reply[last] = char(reply.at(last) ^ ++garbles);
        return reply;
    }

    void stampOwnValues(quint8 command)
    {
        const int offset = blockOffset(command);
        if (offset < 0)
            return;
        QByteArray image = sim.image();
        auto *block = reinterpret_cast<quint8 *>(image.data()) + offset;
        for (const Own &own : OwnValues) {
            if (own.command != EveryBlock && own.command != command)
                continue;
            if (own.size == 2)
                writeU16(block, own.at, quint16(own.value));
            else
                writeU32(block, own.at, own.value);
        }
        sim.setImage(image);
    }

    RequestFramer framer;
    bool ownAddresses = false;
    QByteArray lostReadBacks;
    bool writesDone = false;
    QByteArray unanswered;
    QByteArray garbled;
    quint8 garbles = 0;
    struct StoredOther {
        quint8 command = 0; // no block write: none
        int at = 0;
        quint8 value = 0;
    } other;
    int answerBeforeHangUp = -1; // never
    int requests = 0;
};

#endif // TESTS_STORINGMODEM_H
