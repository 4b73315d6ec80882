#pragma once

#include <functional>
#include <string_view>

namespace platform {

// Diagnostic output for developers: standard error and the log, never shown to the player. Callers
// must not pass tokens, passwords or signatures (what slips through is masked all the same).
void DebugOutput(std::string_view category, std::string_view message);

using DebugSink = std::function<void(std::string_view category, std::string_view message)>;

// Redirects diagnostic output (tests); an empty sink restores stderr. Returns the previous sink.
DebugSink SetDebugSink(DebugSink sink);

}  // namespace platform
