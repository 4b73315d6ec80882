/*
 * Decides whether an offered version deserves a notice, and words that notice. Both versions are
 * split at the dots and compared part by part, first against the running version and then against
 * the one last recorded. Choosing a version does not record it: until RememberToldVersion is
 * called, the same offer is returned again.
 */
#include "session/NewerVersion.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "config/ConfigFile.h"

namespace session {
namespace {

// In Orvix.ini's [Version]: the newest version a package install has told the player of.
constexpr std::string_view kToldVersionKey = "Told";

std::vector<std::string> Parts(std::string_view version) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The `<=` keeps an empty last part: "1." gives "1" and "". After the last part, start becomes
    // size + 1 and the loop ends.
    while (start <= version.size()) {
        const std::size_t dot = std::min(version.find('.', start), version.size());
        std::string part(version.substr(start, dot - start));
        std::transform(part.begin(), part.end(), part.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        parts.push_back(std::move(part));
        start = dot + 1;
    }
    return parts;
}

bool IsNumber(const std::string& part) {
    return !part.empty() &&
           std::all_of(part.begin(), part.end(), [](unsigned char c) { return std::isdigit(c); });
}

// Negative, zero or positive as a is below, equal to or above b.
int CompareParts(const std::string& a, const std::string& b) {
    if (IsNumber(a) && IsNumber(b)) {
        // Leading zeros go first, then the longer digit run wins, so no conversion can overflow:
        // "010" against "9" compares "10" with "9", two digits to one. A part of zeros becomes
        // empty, which makes "0" equal "000".
        const std::size_t aStart = std::min(a.find_first_not_of('0'), a.size());
        const std::size_t bStart = std::min(b.find_first_not_of('0'), b.size());
        const std::string_view aDigits = std::string_view(a).substr(aStart);
        const std::string_view bDigits = std::string_view(b).substr(bStart);
        if (aDigits.size() != bDigits.size()) {
            return aDigits.size() < bDigits.size() ? -1 : 1;
        }
        return aDigits.compare(bDigits);
    }
    return a.compare(b);
}

}  // namespace

bool IsNewerVersion(std::string_view announced, std::string_view running) {
    const std::vector<std::string> a = Parts(announced);
    const std::vector<std::string> b = Parts(running);
    static const std::string kMissing = "0";
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const std::string& left = i < a.size() ? a[i] : kMissing;
        const std::string& right = i < b.size() ? b[i] : kMissing;
        // The first unequal part decides: 1.10 against 1.9.5 ends at 10 over 9, and the 5 is never
        // looked at.
        if (const int order = CompareParts(left, right); order != 0) {
            return order > 0;
        }
    }
    return false;
}

std::optional<std::string> VersionToTell(std::string_view runningVersion,
                                         const UpgradeOffer& offer) {
    if (!IsSafeVersionText(offer.version) || !IsNewerVersion(offer.version, runningVersion)) {
        return std::nullopt;
    }
    const std::string told = app::ReadConfigString(app::kVersionSection, kToldVersionKey);
    // An empty record means no version was told yet. Otherwise the offer must be above the
    // recorded one; an equal or lower offer stays quiet.
    if (!told.empty() && !IsNewerVersion(offer.version, told)) {
        return std::nullopt;
    }
    return offer.version;
}

bool RememberToldVersion(std::string_view version) {
    return app::WriteConfigString(app::kVersionSection, kToldVersionKey, version);
}

Notice NewerVersionNotice(std::string_view version, std::string_view repository) {
    Notice notice;
    notice.title = "发现新版本";
    notice.content = "Orvix " + std::string(version) +
                     " 已发布。本机的 Orvix 由系统的软件包管理器安装，请通过系统的软件更新升级";
    if (!repository.empty()) {
        notice.content += "（软件源：" + std::string(repository) + "）";
    }
    notice.content += "。";
    return notice;
}

}  // namespace session
