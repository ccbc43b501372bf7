// bench-match: how many bytes per second Parser::match examines on a long
// stream of random noise with well-formed replies mixed in, fed in chunks of
// 1 to 64 bytes as the serial port hands them over. Every chunk ends inside
// the noise or exactly at a reply's end, so every byte fed is examined; noise
// that would complete a pattern or break the reply after it is redrawn, so each reply is
// matched exactly once, and the count of matches checks the run.
#include "model/configmodel.h"
#include "model/radioblocks.h"
#include "link/parser.h"
#include "link/requestcatalogue.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QVector>

#include <cstdio>
#include <memory>
#include <random>

namespace {

constexpr long StreamBytes = 16L * 1024 * 1024;
constexpr int MaxNoise = 1024;
constexpr int MaxChunk = 64;
constexpr qint64 MinRunNs = 500000000; // feed the stream again until this much time has passed

QByteArray block(TypeParser kind, int size, std::mt19937 &rng)
{
    QByteArray b(size, '\0');
    for (char &c : b)
        c = char(rng() & 0xFF);
    return QByteArray(1, char(kind)) + char(size + 7) + b + "OK\r\n";
}

struct Segment
{
    int parser;
    QVector<QByteArray> chunks; // the last one ends the reply
};

// Cuts `bytes` into chunks of 1..MaxChunk bytes.
void cut(const QByteArray &bytes, QVector<QByteArray> *chunks, std::mt19937 &rng)
{
    for (int i = 0; i < bytes.size();) {
        const int len = qMin(int(rng() % MaxChunk) + 1, bytes.size() - i);
        chunks->append(bytes.mid(i, len));
        i += len;
    }
}

// True when a fresh matcher completes on the last chunk and nowhere before.
// Noise may complete a pattern, or end in the start of one and so break the
// reply that follows; such draws are not used.
bool matchesOnlyAtEnd(const RequestSpec &spec, const QVector<QByteArray> &chunks)
{
    Parser probe(spec);
    for (int i = 0; i < chunks.size(); ++i)
        if (probe.match(chunks.at(i), nullptr) != (i == chunks.size() - 1))
            return false;
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    std::mt19937 rng(20240611);

    const QVector<TypeParser> kinds = {
        TypeParser::ConfigMode, TypeParser::ReadRfVersion, TypeParser::ReadFirmware,
        TypeParser::ReadSettings, TypeParser::ReadRadioSetup, TypeParser::ReadFs,
        TypeParser::ReadPropTx, TypeParser::ReadPropRx, TypeParser::TestPoll,
    };
    auto replyFor = [&rng](TypeParser kind) -> QByteArray {
        switch (kind) {
        case TypeParser::ReadRfVersion: return "rf_version=CC1310/2.1\r\n";
        case TypeParser::ReadFirmware: return "firmware=5.3,DIZ-50868-485\r";
        case TypeParser::ReadSettings: return block(kind, ConfigModel::SettingsSize, rng);
        case TypeParser::ReadRadioSetup: return block(kind, RadioSetupSize, rng);
        case TypeParser::ReadFs: return block(kind, FsSize, rng);
        case TypeParser::ReadPropTx: return block(kind, PropTxSize, rng);
        case TypeParser::ReadPropRx: return block(kind, PropRxSize, rng);
        case TypeParser::TestPoll: return "TEST\x07";
        default: return "OK\r";
        }
    };

    QVector<RequestSpec> specs;
    std::vector<std::unique_ptr<Parser>> parsers;
    for (TypeParser kind : kinds) {
        RequestInputs inputs;
        inputs.argument = QByteArray(1, '\x01');
        inputs.testAddress = 7;
        specs.append(makeRequestSpec(kind, inputs));
        parsers.emplace_back(new Parser(specs.last()));
    }

    // Build the stream, redrawing noise that a pattern would swallow.
    QVector<Segment> segments;
    long total = 0;
    while (total < StreamBytes) {
        Segment s;
        s.parser = int(rng() % kinds.size());
        const QByteArray reply = replyFor(kinds[s.parser]);
        for (bool clean = false; !clean;) {
            QByteArray noise(int(rng() % (MaxNoise + 1)), '\0');
            for (char &c : noise)
                c = char(rng() & 0xFF);
            s.chunks.clear();
            cut(noise, &s.chunks, rng);
            cut(reply, &s.chunks, rng);
            clean = matchesOnlyAtEnd(specs[s.parser], s.chunks);
        }
        for (const QByteArray &c : s.chunks)
            total += c.size();
        segments.append(s);
    }

    long examined = 0;
    long matches = 0;
    long misplaced = 0;
    QByteArrayList fields;
    QElapsedTimer clock;
    clock.start();
    do {
        for (const Segment &s : segments) {
            Parser &p = *parsers[size_t(s.parser)];
            const int last = s.chunks.size() - 1;
            for (int i = 0; i <= last; ++i) {
                const bool done = p.match(s.chunks.at(i), &fields);
                examined += s.chunks.at(i).size();
                if (done && i == last)
                    ++matches;
                else if (done || i == last)
                    ++misplaced;
            }
        }
    } while (clock.nsecsElapsed() < MinRunNs);
    const double seconds = clock.nsecsElapsed() / 1e9;

    std::printf("stream_bytes=%ld\nexamined=%ld\nmatches=%ld\nmisplaced=%ld\nmb_per_s=%.1f\n", total,
                examined, matches, misplaced, examined / seconds / 1e6);
    return misplaced == 0 ? 0 : 1;
}
