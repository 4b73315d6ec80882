#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/SetupSignature.h"
#include "session/UpgradeDecision.h"

namespace session {

struct SetupDownloadLimits {
    // Far above any setup program; the signed size bounds each download further.
    std::uint64_t maxBytes = 1ull << 30;
    // The transfer ends when no byte arrives for this long.
    long stallSeconds = 30;
    long totalSeconds = 30 * 60;
};

enum class SetupDownloadResult {
    Saved,        // verified and in place: the update is pending
    Refused,      // an address other than http(s), or an unsafe version text
    NoSignature,  // the signature file could not be fetched
    Rejected,     // the signature or the file did not pass the check
    Failed,       // the transfer or the disk failed
    Cancelled,
};

struct SetupDownloadOutcome {
    SetupDownloadResult result = SetupDownloadResult::Failed;
    platform::SetupCheck check = platform::SetupCheck::Passed;
    std::string detail;
};

// The setup program's place: "<versionFolder>/OrvixSetup_<version>", its signature file beside.
std::filesystem::path SetupPath(const std::filesystem::path& versionFolder,
                                const std::string& version);
std::filesystem::path SignaturePath(const std::filesystem::path& setupPath);

// Fetches "<file_path>.sig", checks it against the pinned keys and the announced version, then
// fetches the setup program under a temporary name in versionFolder, bounded by the signed size.
// Only a complete status-200 body of the signed size and SHA-256 is renamed to the setup path,
// with its signature file. Blocking: run it on a worker; setting cancel ends it within a second.
SetupDownloadOutcome DownloadSetup(const UpgradeOffer& offer,
                                   const std::filesystem::path& versionFolder,
                                   const std::vector<platform::PublicKey>& keys,
                                   const std::atomic<bool>& cancel,
                                   const SetupDownloadLimits& limits = {});

}  // namespace session
