#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The publisher's signature of a setup program. Beside each setup program lies "<file>.sig": a
// short manifest naming the version, the size and the SHA-256 of the file, then one line with an
// Ed25519 signature over the manifest's exact bytes:
//
//   orvix-setup 1
//   version 1.2.0.0
//   size 48213
//   sha256 <64 lower-case hex digits>
//   ed25519 <128 lower-case hex digits>
//
// Every line ends with "\n"; nothing else is accepted, so one manifest has one spelling.

using PublicKey = std::array<std::uint8_t, 32>;

// Publisher keys as the setting spells them: 64 hex digits each, "," between two (rotation).
// Pieces that are not a key are dropped; at most two keys are kept.
std::vector<PublicKey> ParsePublicKeys(std::string_view text);

inline constexpr std::size_t kMaxSignatureFileBytes = 1024;

struct SetupManifest {
    std::string version;
    std::uint64_t size = 0;
    std::string sha256;  // lower-case hex
};

// The signed bytes of a manifest.
std::string ManifestText(const SetupManifest& manifest);

enum class SetupCheck {
    Passed,
    NoKey,           // no publisher key is pinned
    Malformed,       // not a signature file
    BadSignature,    // no pinned key verifies it
    OtherVersion,    // signed for another version than the announced one
    ContentDiffers,  // the file's size or SHA-256 is not the signed one
};

const char* SetupCheckName(SetupCheck check);

// Checks the signature file against the pinned keys and the announced version; on Passed the
// manifest is filled in for the content check.
SetupCheck CheckSignatureFile(std::string_view signatureFile, std::string_view announcedVersion,
                              const std::vector<PublicKey>& keys, SetupManifest& manifest);

// SHA-256 over bytes that arrive in pieces.
class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void Add(std::string_view bytes);
    // Lower-case hex; empty when the digest could not be made.
    std::string FinishHex();

private:
    struct Context;
    std::unique_ptr<Context> context_;
};

}  // namespace platform
