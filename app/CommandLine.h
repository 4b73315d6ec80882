#pragma once

#include <QStringList>

namespace app {

// The launcher's own options. Options it does not know are left to Qt and the web engine, which
// take theirs from the same command line.
struct CommandLine {
    bool verbose = false;  // --verbose: debug lines in the log too
};

CommandLine ParseCommandLine(const QStringList& arguments);

}  // namespace app
