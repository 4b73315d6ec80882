#include "platform/Workers.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace platform {
namespace {

struct Count {
    std::mutex mutex;
    std::condition_variable ended;
    int running = 0;
};

// Never destroyed: a worker that outlives the program's wait still finds it while the program
// ends.
Count& Workers() {
    static Count* const count = new Count;
    return *count;
}

void Add(int change) {
    Count& count = Workers();
    std::lock_guard lock(count.mutex);
    count.running += change;
    if (count.running == 0) {
        count.ended.notify_all();
    }
}

// Made first on its thread, so destroyed after every other thread-local object of it: the thread
// counts as ended only once they are gone.
struct EndMark {
    ~EndMark() { Add(-1); }
};

}  // namespace

void StartWorker(std::function<void()> job) {
    Add(1);
    try {
        std::thread([job = std::move(job)]() mutable {
            thread_local EndMark mark;
            job();
        }).detach();
    } catch (...) {
        Add(-1);
        throw;
    }
}

int RunningWorkers() {
    Count& count = Workers();
    std::lock_guard lock(count.mutex);
    return count.running;
}

bool WaitForWorkers(std::chrono::milliseconds bound) {
    Count& count = Workers();
    std::unique_lock lock(count.mutex);
    return count.ended.wait_for(lock, bound, [&count] { return count.running == 0; });
}

}  // namespace platform
