/*
 * Keeps a mutex-guarded flag that ends timed waits early; a Stop made before WaitFor counts too,
 * since the predicate is tested first.
 */
#include "portal/Stopper.h"

namespace portal {

void Stopper::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    wake_.notify_all();
}

bool Stopper::Stopped() const {
    std::lock_guard lock(mutex_);
    return stopped_;
}

bool Stopper::WaitFor(std::chrono::milliseconds duration) {
    std::unique_lock lock(mutex_);
    return !wake_.wait_for(lock, duration, [this] { return stopped_; });
}

}  // namespace portal
