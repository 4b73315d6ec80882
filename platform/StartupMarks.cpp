/*
 * Writes a step name and the wall-clock time to the debug log when the environment asks for it,
 * and otherwise returns at once.
 */
#include "platform/StartupMarks.h"

#include <chrono>
#include <cstdlib>
#include <string>

#include "platform/DebugLog.h"

namespace platform {

void StartupMark(const char* step) {
    // Read once, at the first call; an empty value counts as unset.
    static const bool enabled = [] {
        const char* value = std::getenv("ORVIX_TRACE_STARTUP");
        return value != nullptr && *value != '\0';
    }();
    if (!enabled) {
        return;
    }
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    DebugOutput("orvix.startup", std::string(step) + " " + std::to_string(now.count()));
}

}  // namespace platform
