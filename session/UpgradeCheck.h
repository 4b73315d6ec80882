#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/SetupSignature.h"
#include "session/PortalClient.h"
#include "session/SetupDownload.h"
#include "session/UpgradeDecision.h"

namespace session {

struct UpgradeContext {
    std::string runningVersion;
    std::filesystem::path programFile;  // the running program: its folder and its name
    std::vector<platform::PublicKey> keys;
    SetupDownloadLimits limits;
};

// The running program's context: the pinned publisher keys from the settings.
UpgradeContext ProgramContext(std::string runningVersion, std::filesystem::path programFile);

enum class UpgradeCheckEnd {
    Nothing,     // no answer, no other version, or nothing to do
    Downloaded,  // a verified setup program waits: the pending flag is set
    NotDownloaded,
    SetupHandled,        // the update copy started the setup program or deleted it; the run ends
    SetupNotStarted,     // this system will not run the setup program: the launcher runs on
    ToldOfNewerVersion,  // a package install showed the player that a newer version is out
};

// "version" in the download folder: "<program folder>/data/version" in a per-user install
std::filesystem::path VersionFolder(const std::filesystem::path& programFile);

// The upgrade check runs in two steps, each off the window's thread. The question may outlast the
// window (its answer is then dropped); the step that acts can be stopped and waited for.

// Asks the portal whether another version is published ("stat.update"); the offer when the
// answer reads as one. Blocking, within the exchange's time-out.
std::optional<UpgradeOffer> AskForUpgrade(const UpgradeContext& context, PortalClient& portal);

// Decides on an offer (nothing at all in a package install), then either downloads and verifies the
// setup program (setting pending only when it is in place) or, on the update copy with an update
// pending, starts the verified setup program (or deletes it) and writes "Update" = "0". Setting
// cancel ends a download within a second.
UpgradeCheckEnd ActOnUpgradeOffer(const UpgradeContext& context, const UpgradeOffer& offer,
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
