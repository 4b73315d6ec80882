#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace testsupport {

// Starts a program (looked up in PATH) with exactly this environment, as the leader of a process
// group of its own, so that a test can end it together with everything it started. 0 when it
// could not be started.
pid_t SpawnGroup(std::vector<std::string> args, std::vector<std::string> env);

}  // namespace testsupport
