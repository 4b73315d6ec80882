#pragma once

#include <string>

namespace platform {

// Why a program did not start: an errno value (0: it started), and whether the system refused to
// run the file itself (exec failed: a folder mounted noexec, a file that is no program) rather
// than the start around it failing.
struct StartError {
    int number = 0;
    bool atExec = false;
};

// Starts a program file directly (no shell), in a session of its own with input from /dev/null,
// and does not wait for it. Once it has ended, a watcher left behind for it deletes the file and
// then its folder (the folder holds nothing else).
StartError StartDetachedThenRemove(const std::string& program);

}  // namespace platform
