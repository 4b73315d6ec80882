#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

using Blob = std::vector<std::uint8_t>;

// Per-user protection of session tokens kept on disk. Each protected blob starts with a version
// tag so that the scheme can change later without losing the meaning of old blobs.
class TokenProtector {
public:
    virtual ~TokenProtector() = default;

    // Empty when the token could not be protected.
    virtual std::optional<Blob> Protect(std::string_view token) = 0;
    // Empty when the blob is not one of ours or does not authenticate under the current key.
    virtual std::optional<std::string> Unprotect(std::span<const std::uint8_t> blob) = 0;
    // The token of a blob that opens but is sealed under a key that no longer protects new
    // tokens, sealed anew; empty when the blob is current or does not open.
    virtual std::optional<Blob> Reprotect(std::span<const std::uint8_t>) { return std::nullopt; }
    // Fetches the key ahead of its first use, so that a worker can wait for a slow key store in
    // place of the window's thread.
    virtual void Prepare() {}
    // Where the key lives, in words for the diagnostic facts; never waits for the key store.
    virtual std::string Describe() { return "key file"; }
};

// "$XDG_CONFIG_HOME/orvix/key", else "$HOME/.config/orvix/key"; empty when neither is known.
std::filesystem::path DefaultKeyFilePath();

// AES-256-GCM with a random 32-byte key kept in a 0600 file (folder 0700). The key file is looked
// up through keyPath on every call, so a changed environment takes effect at once. When
// protecting, a missing key file is created and a damaged one (not a key at all) replaced; a key
// file that cannot be opened or read is left alone. When there is no key file to use, a key held
// in memory for the rest of the run protects instead (those tokens do not survive a restart).
std::unique_ptr<TokenProtector> MakeKeyFileProtector(
    std::function<std::filesystem::path()> keyPath = DefaultKeyFilePath);

// The process-wide protector used for the configuration file: the key lives in the desktop's
// Secret Service; where none answers, in the key file (TokenProtector_desktop.cpp).
TokenProtector& UserTokenProtector();

}  // namespace platform
