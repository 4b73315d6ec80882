#include "session/StartReport.h"

#include <chrono>
#include <memory>
#include <string>

#include "platform/StartupMarks.h"
#include "platform/Workers.h"

namespace session {

void StartReport::Send(PortalClient& portal) {
    std::lock_guard lock(mutex_);
    if (answered_.valid()) {
        return;
    }
    auto done = std::make_shared<std::promise<void>>();
    answered_ = done->get_future().share();
    // Not waited for, like all the launcher's exchanges: it is bounded by the transport's
    // time-outs and uses only the client, which outlives every worker.
    platform::StartWorker([&portal, done] {
        try {
            std::string answer;
            portal.StartBox(answer);
        } catch (...) {
        }
        platform::StartupMark("start-report-answered");
        done->set_value();
    });
}

void StartReport::Wait() const {
    std::shared_future<void> answered;
    {
        std::lock_guard lock(mutex_);
        answered = answered_;
    }
    if (answered.valid()) {
        answered.wait_for(std::chrono::milliseconds(kWaitMs));
    }
}

bool StartReport::Answered() const {
    std::lock_guard lock(mutex_);
    return answered_.valid() &&
           answered_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

StartReport& StartReport::Process() {
    static StartReport report;
    return report;
}

}  // namespace session
