/*
 * Passes a diagnostic message to the installed sink or, without one, to the log and standard
 * error.
 */
#include "platform/DebugLog.h"

#include <cstdio>
#include <mutex>
#include <string>

#include "platform/Log.h"
#include "platform/LogMask.h"

namespace platform {
namespace {

std::mutex sinkMutex;
DebugSink currentSink;

}  // namespace

void DebugOutput(std::string_view category, std::string_view message) {
    // Held while the sink runs, so a sink must not call either function here: the mutex is not
    // recursive.
    std::lock_guard lock(sinkMutex);
    if (currentSink) {
        currentSink(category, message);
        return;
    }
    Log(LogLevel::Info, category, message);
    const std::string line = std::string(category) + ": " + MaskSecrets(message) + "\n";
    std::fputs(line.c_str(), stderr);
}

DebugSink SetDebugSink(DebugSink sink) {
    std::lock_guard lock(sinkMutex);
    std::swap(currentSink, sink);
    return sink;
}

}  // namespace platform
