#include "config/TokenText.h"

#include <optional>

#include "platform/TokenProtector.h"

namespace app {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

std::string ToHex(const platform::Blob& blob) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(blob.size() * 2);
    for (const std::uint8_t byte : blob) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0f];
    }
    return text;
}

std::optional<platform::Blob> FromHex(std::string_view text) {
    if (text.size() % 2 != 0) {
        return std::nullopt;
    }
    platform::Blob blob;
    blob.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = HexDigit(text[i]);
        const int low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        blob.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return blob;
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
    const std::optional<platform::Blob> fresh =
        blob ? platform::UserTokenProtector().Reprotect(*blob) : std::nullopt;
    return fresh ? ToHex(*fresh) : std::string(value);
}

}  // namespace app
