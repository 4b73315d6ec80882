#pragma once

#include <string_view>

#include "app/CommandLine.h"

// The program's side of the log: opened before Qt starts, so that Qt's first messages reach it;
// Qt's messages go there besides standard error; a crash leaves its trace there.
namespace app {

// Opens the player's log, installs the message handler and the crash trace, and notes a crash
// that ended the last run.
void StartProgramLog(const CommandLine& line);

// The start's facts, once the application object exists.
void LogStartFacts();

// The web engine puts the default signal handlers back while it starts.
void RenewCrashTrace();

void LogProgramEnd(std::string_view why);

}  // namespace app
