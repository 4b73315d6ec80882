#pragma once

#include <QString>
#include <QStringList>

namespace app {

// The launcher's own options, and the few of Qt's that pick the display. Anything else ends the
// start: the web engine reads the same command line, and a stray flag must not reach it.
struct CommandLine {
    bool verbose = false;  // --verbose: debug lines in the log too
    bool hidden = false;   // --hidden: start signed in but out of sight (the desktop's autostart)
};

// What the command line asks for: a run with its options, or an end at once with a text for
// standard output (help, version; status 0) or standard error (a wrong option; status 2).
struct CommandLineOutcome {
    CommandLine line;
    bool endNow = false;
    int exitStatus = 0;
    QString text;
};

CommandLineOutcome ParseCommandLine(const QStringList& arguments, const QString& version);

}  // namespace app
