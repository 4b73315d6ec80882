#pragma once

#include <functional>
#include <string_view>

namespace platform {

// Diagnostic output for developers (stderr), never shown to the player. Callers must not pass
// tokens, passwords or signatures.
void DebugOutput(std::string_view category, std::string_view message);

using DebugSink = std::function<void(std::string_view category, std::string_view message)>;

// Redirects diagnostic output (tests); an empty sink restores stderr. Returns the previous sink.
DebugSink SetDebugSink(DebugSink sink);

}  // namespace platform
