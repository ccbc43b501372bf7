#ifndef BENCHOPTIONS_H
#define BENCHOPTIONS_H

#include <QString>

class QCommandLineParser;
struct CtlRequest;

// The bench command's own options: --ports, --report and --units.
namespace BenchOptions {

void add(QCommandLineParser *parser);
// Takes them into `request`; false with `problem` set when one is wrong.
bool take(const QCommandLineParser &parser, CtlRequest *request, QString *problem);

} // namespace BenchOptions

#endif // BENCHOPTIONS_H
