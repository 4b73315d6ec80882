#pragma once

#include <string>

namespace platform {

// Starts a program file directly (no shell), in a session of its own with input from /dev/null,
// and does not wait for it. Once it has ended, a watcher left behind for it deletes the file and
// then its folder (the folder holds nothing else). False when it could not be started.
bool StartDetachedThenRemove(const std::string& program);

}  // namespace platform
