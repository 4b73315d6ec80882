/*
 * Converts tokens between their plain text and the hexadecimal text that is stored, with the
 * platform's protector working on the raw bytes in between. Protecting fails to an empty string,
 * while opening and refreshing fall back to the value they were given.
 */
#include "config/TokenText.h"

#include <optional>

#include "platform/HexText.h"
#include "platform/TokenProtector.h"

namespace app {
namespace {

std::string ToHex(const platform::Blob& blob) {
    return platform::BytesToHex(blob.data(), blob.size());
}

std::optional<platform::Blob> FromHex(std::string_view text) {
    const std::optional<std::string> bytes = platform::HexToBytes(text);
    if (!bytes) {
        return std::nullopt;
    }
    return platform::Blob(bytes->begin(), bytes->end());
}

}  // namespace

std::string ProtectToken(std::string_view token) {
    const std::optional<platform::Blob> blob = platform::UserTokenProtector().Protect(token);
    return blob ? ToHex(*blob) : std::string();
}

std::string UnprotectToken(std::string_view value) {
    if (value.empty()) {
        return {};
    }
    // A plain token that happens to be valid hexadecimal passes this step; it is kept as it is
    // only when Unprotect gives nothing.
    const std::optional<platform::Blob> blob = FromHex(value);
    if (!blob) {
        return std::string(value);
    }
    std::optional<std::string> token = platform::UserTokenProtector().Unprotect(*blob);
    return token ? std::move(*token) : std::string(value);
}

void PrepareTokenKey() {
    platform::UserTokenProtector().Prepare();
}

std::string RefreshStoredToken(std::string_view value) {
    const std::optional<platform::Blob> blob = FromHex(value);
    // Bad hexadecimal and a blob with nothing to renew both end as nullopt here.
    const std::optional<platform::Blob> fresh =
        blob ? platform::UserTokenProtector().Reprotect(*blob) : std::nullopt;
    return fresh ? ToHex(*fresh) : std::string(value);
}

}  // namespace app
