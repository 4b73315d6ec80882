#pragma once

#include <chrono>
#include <functional>

// Threads that run on their own, never joined by whoever started them (an exchange, a report, a
// fetch). The program's end waits for them, so that none of them still runs while static objects
// and the libraries' own clean-up go away.
namespace platform {

// Runs job on a thread of its own. The thread counts as running until its thread-local objects
// (such as its HTTP handle) are gone too.
void StartWorker(std::function<void()> job);

// Threads started by StartWorker that have not ended.
int RunningWorkers();

// Waits until no such thread runs, at most `bound`; false when some still run.
bool WaitForWorkers(std::chrono::milliseconds bound);

}  // namespace platform
