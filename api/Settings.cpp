/*
 * Each getter looks its environment variable up again at every call and keeps no copy, so a change
 * takes effect at the next call. Plain texts go through FromEnvironment; the sign key and the
 * time-out are checked as well, and a value that fails its check gives way to the default.
 * UrlOrigin only cuts text and reads no setting.
 */
#include "api/Settings.h"

#include <cstdlib>
#include <mutex>

#include "BuildSettings.h"
#include "platform/DebugLog.h"

namespace api {
namespace {

constexpr long kDefaultApiTimeoutMs = 15000;
constexpr std::size_t kSignKeyLength = 19;

// A variable set to the empty text counts as not set.
std::string FromEnvironment(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return (value != nullptr && *value != '\0') ? value : fallback;
}

bool IsValidSignKey(const std::string& key) {
    if (key.size() != kSignKeyLength) {
        return false;
    }
    for (unsigned char c : key) {
        if (c < 0x20 || c > 0x7E) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string ApiBaseUrl() {
    return FromEnvironment("ORVIX_API_BASE", ORVIX_DEFAULT_API_BASE);
}

std::string SignKey() {
    const std::string key = FromEnvironment("ORVIX_SIGN_KEY", ORVIX_DEFAULT_SIGN_KEY);
    if (IsValidSignKey(key)) {
        return key;
    }
    static std::once_flag reported;
    std::call_once(reported, [] {
        platform::DebugOutput("orvix.settings",
                              "ORVIX_SIGN_KEY is not 19 printable characters; using the default");
    });
    return ORVIX_DEFAULT_SIGN_KEY;
}

std::string ForumHost() {
    return FromEnvironment("ORVIX_FORUM_HOST", ORVIX_DEFAULT_FORUM_HOST);
}

std::string UpdateKeys() {
    return FromEnvironment("ORVIX_UPDATE_KEY", ORVIX_DEFAULT_UPDATE_KEY);
}

long ApiTimeoutMs() {
    const char* value = std::getenv("ORVIX_API_TIMEOUT_MS");
    if (value == nullptr) {
        return kDefaultApiTimeoutMs;
    }
    char* end = nullptr;
    // The whole value must be a number above zero: "15s" stops at the "s" and "0" is not positive,
    // so both give 15000.
    const long parsed = std::strtol(value, &end, 10);
    return (end != value && *end == '\0' && parsed > 0) ? parsed : kDefaultApiTimeoutMs;
}

std::string UrlOrigin(const std::string& url) {
    const std::size_t scheme = url.find("://");
    if (scheme == std::string::npos) {
        return url;
    }
    // The search starts behind "://", whose own slashes would otherwise end the origin. With no
    // path, npos keeps the whole text.
    const std::size_t path = url.find_first_of("/?#", scheme + 3);
    return url.substr(0, path);
}

}  // namespace api
