/*
 * Turns the portal's update announcement into one of three steps, without touching network or disk
 * itself. ReadUpgradeAnswer reduces the JSON answer to an address and a version, DecideUpgrade
 * weighs these against the running version, the update flag and the program's file name, and
 * SetupFileName builds the name of the setup file. SetupFileName checks nothing, so a version has
 * to pass IsSafeVersionText first, as it has whenever DecideUpgrade returns Download or RunSetup.
 */
#include "session/UpgradeDecision.h"

#include "api/Answer.h"

namespace session {
namespace {

constexpr std::string_view kRegularProgramName = "Orvix";
constexpr std::size_t kMaxVersionLength = 64;

// ASCII only and independent of the locale: the bytes of a UTF-8 character beyond ASCII stay as
// they are.
char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}

// Only texts: an address or a version of another type reads as empty, which does nothing.
std::string TextOf(const Json::Value& object, const char* name) {
    return api::MemberText(object, name, api::TextRule::kString).value_or(std::string());
}

}  // namespace

std::optional<UpgradeOffer> ReadUpgradeAnswer(const std::string& answer) {
    const std::optional<Json::Value> root = api::ParseAnswer(answer);
    if (!root || !api::IsSuccess(*root, api::TextRule::kScalar)) {
        return std::nullopt;
    }
    const Json::Value* res = api::Member(*root, "res");
    if (res == nullptr || !res->isObject()) {
        return std::nullopt;
    }
    // An offer with empty members is still an offer here; DecideUpgrade answers Nothing to an
    // empty version.
    return UpgradeOffer{TextOf(*res, "file_path"), TextOf(*res, "version")};
}

bool IsSafeVersionText(std::string_view version) {
    // The last test refuses "." and "..", which a path would read as folders, while "1..2" passes.
    if (version.empty() || version.size() > kMaxVersionLength ||
        version.find_first_not_of('.') == std::string_view::npos) {
        return false;
    }
    for (const char c : version) {
        const bool allowed = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
                             (c >= 'A' && c <= 'Z') || c == '.' || c == '-' || c == '_';
        if (!allowed) {
            return false;
        }
    }
    return true;
}

UpgradeStep DecideUpgrade(std::string_view runningVersion, const UpgradeOffer& offer,
                          int updateFlag, std::string_view programFileName) {
    if (SameIgnoringCase(offer.version, runningVersion) || !IsSafeVersionText(offer.version)) {
        return UpgradeStep::Nothing;
    }
    // The address counts only for a download: with any other flag RunSetup can be the answer
    // although filePath is empty.
    if (updateFlag == 0) {
        return offer.filePath.empty() ? UpgradeStep::Nothing : UpgradeStep::Download;
    }
    // The whole name is compared, so "orvix" matches but "Orvix2" does not and runs the setup.
    return SameIgnoringCase(programFileName, kRegularProgramName) ? UpgradeStep::Nothing
                                                                  : UpgradeStep::RunSetup;
}

std::string SetupFileName(std::string_view version) {
    return "OrvixSetup_" + std::string(version);
}

}  // namespace session
