#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/SetupSignature.h"
#include "session/PortalClient.h"
#include "session/SetupDownload.h"

namespace session {

struct UpgradeContext {
    std::string runningVersion;
    std::filesystem::path programFile;  // the running program: its folder and its name
    std::vector<platform::PublicKey> keys;
    SetupDownloadLimits limits;
};

enum class UpgradeCheckEnd {
    Nothing,     // no answer, no other version, or nothing to do
    Downloaded,  // a verified setup program waits: the pending flag is set
    NotDownloaded,
    SetupHandled,  // the update copy started the setup program or deleted it; the run ends
};

// "<program folder>/data/version"
std::filesystem::path VersionFolder(const std::filesystem::path& programFile);

// The whole upgrade check, on a worker: asks the portal ("stat.update"), decides, then either
// downloads and verifies the setup program (setting pending only when it is in place) or, on the
// update copy with an update pending, starts the verified setup program (or deletes it) and
// writes "Update" = "0". Setting cancel ends a download within a second.
UpgradeCheckEnd RunUpgradeCheck(const UpgradeContext& context, PortalClient& portal,
                                std::atomic<bool>& pending, const std::atomic<bool>& cancel);

// One background job that the owner can stop and wait for: its end never outlives the owner.
class StoppableWorker {
public:
    StoppableWorker() = default;
    ~StoppableWorker() { Stop(); }
    StoppableWorker(const StoppableWorker&) = delete;
    StoppableWorker& operator=(const StoppableWorker&) = delete;

    // Runs job(cancel) on a thread of its own; a second start while one runs is ignored.
    void Start(std::function<void(const std::atomic<bool>& cancel)> job);
    // Asks the job to end and waits for it.
    void Stop();

private:
    std::atomic<bool> cancel_{false};
    std::thread thread_;
};

}  // namespace session
