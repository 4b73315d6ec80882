#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/SetupSignature.h"

namespace session {

enum class SetupStartResult {
    Started,
    Rejected,  // missing, unsigned or changed: deleted, nothing started
    Failed,    // verified, but it could not be copied or started
    // Verified and copied, but the system will not run the copy (a folder on a file system
    // mounted noexec, a file that is no program): trying again would fail the same way.
    NotStartable,
};

struct SetupStartOutcome {
    SetupStartResult result = SetupStartResult::Failed;
    platform::SetupCheck check = platform::SetupCheck::Passed;
    std::filesystem::path started;  // the private copy that runs
    int startError = 0;             // why the copy did not start (an errno value)
};

// Where private copies go: the user's private runtime folder, checked as the single-instance
// lock's folder is (platform/PrivateFolder.h); empty when there is none.
std::filesystem::path PrivateFolderRoot();

// The update copy's step: copies the setup program at setupPath into a fresh folder under
// privateRoot that only this user can write, hashing exactly the bytes it writes, checks them
// and the signature file beside setupPath against the pinned keys and the announced version, and
// starts that copy detached; the copy and its folder are removed once it has ended. What was
// checked is what runs: the copy cannot be swapped by anyone but this user. A setup program that
// does not pass is deleted with its signature file.
SetupStartOutcome StartVerifiedSetup(const std::filesystem::path& setupPath,
                                     const std::string& version,
                                     const std::vector<platform::PublicKey>& keys,
                                     const std::filesystem::path& privateRoot);

}  // namespace session
