#pragma once

#include <string>

namespace platform {

// Starts a program file directly (no shell), in a session of its own with input from /dev/null,
// and does not wait for it. False when it could not be started.
bool StartDetached(const std::string& program);

}  // namespace platform
