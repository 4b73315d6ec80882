#pragma once

#include <future>
#include <mutex>

#include "session/PortalClient.h"

namespace session {

// The start report goes out first. It runs on a worker of its own; the exchanges the window opens
// with (the upgrade question, the configuration) wait for its answer on their own workers, so that
// they follow it on the wire, but only a moment: a portal that does not answer the report must not
// keep the launcher from its configuration, nor the player from the window.
class StartReport {
public:
    static constexpr int kWaitMs = 1000;

    // Sends the report (once; later calls do nothing). The answer is not used.
    void Send(PortalClient& portal);
    // Returns once the report has been answered or has failed, or after kWaitMs; at once when no
    // report was sent. Safe on any thread.
    void Wait() const;
    bool Answered() const;

    // The report of this process.
    static StartReport& Process();

private:
    mutable std::mutex mutex_;
    std::shared_future<void> answered_;  // valid once the report is out
};

}  // namespace session
