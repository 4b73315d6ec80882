#include "app/CommandLine.h"

#include <QCommandLineParser>

namespace app {

CommandLine ParseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    const QCommandLineOption verbose(QStringLiteral("verbose"),
                                     QStringLiteral("Write debug lines to the log too."));
    parser.addOption(verbose);
    parser.parse(arguments);  // unknown options are someone else's: no error for them
    CommandLine line;
    line.verbose = parser.isSet(verbose);
    return line;
}

}  // namespace app
