#include "session/UpgradeCheck.h"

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
    pending = true;
    platform::LogInfo("upgrade", "setup program of version " + offer.version +
                                     " verified; it runs at the next start");
    return UpgradeCheckEnd::Downloaded;
}

UpgradeCheckEnd RunSetup(const UpgradeContext& context, const UpgradeOffer& offer) {
    const SetupStartOutcome outcome =
        StartVerifiedSetup(SetupPath(VersionFolder(context.programFile), offer.version),
                           offer.version, context.keys, PrivateFolderRoot());
    platform::LogInfo("upgrade",
                      outcome.result == SetupStartResult::Started
                          ? "setup program of version " + offer.version + " started"
                          : "setup program of version " + offer.version + " not started");
    if (outcome.result != SetupStartResult::Started) {
        platform::DebugOutput(kLogCategory, std::string("setup program not started: ") +
                                                platform::SetupCheckName(outcome.check));
    }
    app::WriteConfigString(app::kVersionSection, app::kUpdateKey, "0");
    return UpgradeCheckEnd::SetupHandled;
}

}  // namespace

std::filesystem::path VersionFolder(const std::filesystem::path& programFile) {
    return platform::DownloadFolder(programFile.parent_path()) / "version";
}

std::optional<UpgradeOffer> AskForUpgrade(const UpgradeContext& context, PortalClient& portal) {
    std::string answer;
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
            return Download(context, offer, pending, cancel);
        case UpgradeStep::RunSetup:
            return RunSetup(context, offer);
        case UpgradeStep::Nothing:
            break;
    }
    return UpgradeCheckEnd::Nothing;
}

void StoppableWorker::Start(std::function<void(const std::atomic<bool>& cancel)> job) {
    if (thread_.joinable()) {
        return;
    }
    cancel_ = false;
    thread_ = std::thread([this, job = std::move(job)] { job(cancel_); });
}

void StoppableWorker::Stop() {
    cancel_ = true;
    if (thread_.joinable()) {
        thread_.join();
    }
}

}  // namespace session
