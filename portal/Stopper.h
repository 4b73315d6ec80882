#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace portal {

// Lets waits end early when the server shuts down.
class Stopper {
public:
    void Stop();
    bool Stopped() const;
    // Waits the given time; false when the wait was cut short by Stop.
    bool WaitFor(std::chrono::milliseconds duration);

private:
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stopped_ = false;
};

}  // namespace portal
