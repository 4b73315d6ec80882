#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace session {

// What "stat.update" announces: the setup program's address and version.
struct UpgradeOffer {
    std::string filePath;
    std::string version;
};

// The announcement of a "stat.update" answer; none when the answer is empty, not JSON, refused
// ("error" not 0) or without a "res" object. Members that are not texts read as empty text.
std::optional<UpgradeOffer> ReadUpgradeAnswer(const std::string& answer);

// A version text that may become part of a file name: 1 to 64 letters, digits, dots, hyphens and
// underscores, and not only dots.
bool IsSafeVersionText(std::string_view version);

enum class UpgradeStep {
    Nothing,
    Download,  // fetch and verify the announced setup program
    RunSetup,  // the update copy: verify and start the fetched setup program, then end
};

// The decision of the upgrade check. Any other version counts, higher or lower; letter case
// does not. A pending update under the regular program name is the start-up's business.
UpgradeStep DecideUpgrade(std::string_view runningVersion, const UpgradeOffer& offer,
                          int updateFlag, std::string_view programFileName);

// "OrvixSetup_<version>", in the program's data/version folder.
std::string SetupFileName(std::string_view version);

}  // namespace session
