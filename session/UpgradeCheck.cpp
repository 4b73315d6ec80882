/*
 * Asks the portal about another version and acts on the offer by downloading its setup program or
 * running one downloaded earlier. The two actions usually belong to different runs: a verified
 * download sets the pending flag, and a later run starts the program from the version folder.
 * Between runs the state lives in that folder and in the configuration's version section, which
 * holds the update flag and the version that would not start. StoppableWorker supplies the thread
 * and the cancel flag for work that must end with its owner.
 */
#include "session/UpgradeCheck.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>
#include <system_error>

#include "api/Settings.h"
#include "config/ConfigFile.h"
#include "platform/DebugLog.h"
#include "platform/InstallLayout.h"
#include "platform/Log.h"
#include "session/SetupInstall.h"
#include "session/UpgradeDecision.h"

namespace session {
namespace {

constexpr char kLogCategory[] = "orvix.upgrade";

UpgradeCheckEnd Download(const UpgradeContext& context, const UpgradeOffer& offer,
                         std::atomic<bool>& pending, const std::atomic<bool>& cancel) {
    const SetupDownloadOutcome outcome = DownloadSetup(offer, VersionFolder(context.programFile),
                                                       context.keys, cancel, context.limits);
    if (outcome.result != SetupDownloadResult::Saved) {
        platform::DebugOutput(kLogCategory, "setup program not taken: " + outcome.detail + " " +
                                                platform::SetupCheckName(outcome.check));
        return UpgradeCheckEnd::NotDownloaded;
    }
    // Set only after the download reports Saved, so whoever sees the flag can count on the files
    // having been put in place.
    pending = true;
    platform::LogInfo("upgrade", "setup program of version " + offer.version +
                                     " verified; it runs at the next start");
    return UpgradeCheckEnd::Downloaded;
}

// [Version] NotStarted: the version whose setup program this system would not run. It is not
// fetched again; another version is.
constexpr std::string_view kNotStartedKey = "NotStarted";

// Compares without regard to ASCII case, so "2.0-RC1" equals "2.0-rc1". The sizes are compared
// first because std::equal with three iterators would read past a shorter b. The casts are needed
// because tolower() is undefined for negative char values.
bool SameVersion(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool KnownNotToStart(const std::string& version) {
    return SameVersion(app::ReadConfigString(app::kVersionSection, kNotStartedKey), version);
}

void Remove(const std::filesystem::path& setupPath) {
    std::error_code ignored;
    std::filesystem::remove(setupPath, ignored);
    std::filesystem::remove(SignaturePath(setupPath), ignored);
}

// Starts the setup program, then cleans up whatever the outcome: the downloaded pair goes and the
// update flag is cleared, so a failed start is not repeated from the same download.
UpgradeCheckEnd RunSetup(const UpgradeContext& context, const UpgradeOffer& offer) {
    const std::filesystem::path setupPath =
        SetupPath(VersionFolder(context.programFile), offer.version);
    const SetupStartOutcome outcome =
        StartVerifiedSetup(setupPath, offer.version, context.keys, PrivateFolderRoot());
    platform::LogInfo("upgrade",
                      outcome.result == SetupStartResult::Started
                          ? "setup program of version " + offer.version + " started"
                          : "setup program of version " + offer.version + " not started");
    // It runs from its private copy, or it never will: the version folder keeps none.
    Remove(setupPath);
    app::WriteConfigString(app::kVersionSection, app::kUpdateKey, "0");
    if (outcome.result == SetupStartResult::NotStartable) {
        platform::DebugOutput(kLogCategory, "the setup program of version " + offer.version +
                                                " cannot be started here (" +
                                                std::strerror(outcome.startError) +
                                                "); it is not fetched again");
        // Recorded only for NotStartable, where another try would end the same way. After a
        // rejection or a local failure the same version may be downloaded again.
        app::WriteConfigString(app::kVersionSection, kNotStartedKey, offer.version);
        return UpgradeCheckEnd::SetupNotStarted;
    }
    if (outcome.result != SetupStartResult::Started) {
        platform::DebugOutput(kLogCategory, std::string("setup program not started: ") +
                                                platform::SetupCheckName(outcome.check));
    }
    // Covers rejected and failed starts as well as a started program; the log tells them apart.
    return UpgradeCheckEnd::SetupHandled;
}

}  // namespace

std::filesystem::path VersionFolder(const std::filesystem::path& programFile) {
    return platform::DownloadFolder(programFile.parent_path()) / "version";
}

std::optional<UpgradeOffer> AskForUpgrade(const UpgradeContext& context, PortalClient& portal) {
    std::string answer;
    // A failed exchange and an answer without an offer both give the caller nullopt; only the log
    // distinguishes them.
    if (!portal.UpgradeBox(context.runningVersion, answer)) {
        platform::LogInfo("upgrade", "no answer to the upgrade question");
        return std::nullopt;
    }
    std::optional<UpgradeOffer> offer = ReadUpgradeAnswer(answer);
    platform::LogInfo("upgrade",
                      "running " + context.runningVersion + "; the portal " +
                          (offer ? "announces version " + offer->version : "announces no version"));
    return offer;
}

UpgradeCheckEnd ActOnUpgradeOffer(const UpgradeContext& context, const UpgradeOffer& offer,
                                  std::atomic<bool>& pending, const std::atomic<bool>& cancel) {
    // The package manager alone puts programs into a package install.
    if (cancel.load() || platform::InstallKindOf(context.programFile.parent_path()) ==
                             platform::InstallKind::Package) {
        return UpgradeCheckEnd::Nothing;
    }
    const int updateFlag = app::ReadConfigFlag(app::kVersionSection, app::kUpdateKey);
    switch (DecideUpgrade(context.runningVersion, offer, updateFlag,
                          context.programFile.filename().string())) {
        case UpgradeStep::Download:
            // If NotStarted holds "2.1", an offer of 2.1 ends here without a transfer, while 2.2
            // is downloaded.
            return KnownNotToStart(offer.version) ? UpgradeCheckEnd::Nothing
                                                  : Download(context, offer, pending, cancel);
        case UpgradeStep::RunSetup:
            return RunSetup(context, offer);
        case UpgradeStep::Nothing:
            break;
    }
    return UpgradeCheckEnd::Nothing;
}

void StoppableWorker::Start(std::function<void(const std::atomic<bool>& cancel)> job) {
    // A thread stays joinable after its job has returned, so a new job needs a Stop() first.
    // Assigning over a joinable std::thread would end the process.
    if (thread_.joinable()) {
        return;
    }
    // Clears what an earlier Stop() left behind; otherwise the new job would see itself cancelled
    // at once.
    cancel_ = false;
    // The job uses cancel_ by reference, so this object must outlive the thread; the destructor's
    // Stop() sees to that.
    thread_ = std::thread([this, job = std::move(job)] { job(cancel_); });
}

void StoppableWorker::Stop() {
    // Set before the join, so that the job can end early instead of being waited out. The job must
    // not call Stop() itself, as a thread cannot join itself.
    cancel_ = true;
    if (thread_.joinable()) {
        thread_.join();
    }
}

// The empty braces leave the download limits at their defaults.
UpgradeContext ProgramContext(std::string runningVersion, std::filesystem::path programFile) {
    return {std::move(runningVersion),
            std::move(programFile),
            platform::ParsePublicKeys(api::UpdateKeys()),
            {}};
}

}  // namespace session
