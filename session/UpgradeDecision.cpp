#include "session/UpgradeDecision.h"

#include <json/json.h>

#include <memory>

#include "config/TextNumber.h"

namespace session {
namespace {

constexpr std::string_view kRegularProgramName = "Orvix";
constexpr std::size_t kMaxVersionLength = 64;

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

std::string TextOf(const Json::Value& object, const char* name) {
    const Json::Value& value = object[name];
    return value.isString() ? value.asString() : std::string();
}

}  // namespace

std::optional<UpgradeOffer> ReadUpgradeAnswer(const std::string& answer) {
    Json::CharReaderBuilder builder;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    if (answer.empty() ||
        !reader->parse(answer.data(), answer.data() + answer.size(), &root, nullptr) ||
        !root.isObject()) {
        return std::nullopt;
    }
    const Json::Value& error = root["error"];
    // A missing "error" reads as the empty text, which is 0.
    const bool refused = error.isString() ? app::AtoiText(error.asString()) != 0
                         : error.isNull() ? false
                                          : !(error.isIntegral() && error.asLargestInt() == 0);
    const Json::Value& res = root["res"];
    if (refused || !res.isObject()) {
        return std::nullopt;
    }
    return UpgradeOffer{TextOf(res, "file_path"), TextOf(res, "version")};
}

bool IsSafeVersionText(std::string_view version) {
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
    if (updateFlag == 0) {
        return offer.filePath.empty() ? UpgradeStep::Nothing : UpgradeStep::Download;
    }
    return SameIgnoringCase(programFileName, kRegularProgramName) ? UpgradeStep::Nothing
                                                                  : UpgradeStep::RunSetup;
}

std::string SetupFileName(std::string_view version) {
    return "OrvixSetup_" + std::string(version);
}

}  // namespace session
