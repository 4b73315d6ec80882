/*
 * Checks the signature file of a setup and offers the hash for its content. CheckSignatureFile
 * cuts the text into a manifest and a last line with an Ed25519 signature, parses both strictly,
 * tries the given keys and then compares the version. Only when all of that passes does the caller
 * get the manifest with its size and SHA-256 digest. The setup's bytes are not looked at there;
 * Sha256 takes them in pieces, and FinishHex ends the calculation.
 */
#include "platform/SetupSignature.h"

#include <openssl/evp.h>

#include <charconv>

#include "platform/HexText.h"

namespace platform {
namespace {

constexpr std::string_view kHeaderLine = "orvix-setup 1\n";
constexpr std::string_view kSignaturePrefix = "ed25519 ";
constexpr std::size_t kMaxKeys = 2;
constexpr std::size_t kMaxVersionLength = 64;

struct KeyDeleter {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct MdContextDeleter {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

// Takes "<name> <value>\n" off the front of text.
std::optional<std::string_view> TakeLine(std::string_view& text, std::string_view name) {
    // For "version 1.2\n" and the name "version", end is 11 and the value is the 3 characters from
    // position 8. On a mismatch text stays as it was.
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos || text.substr(0, name.size()) != name ||
        end <= name.size() || text[name.size()] != ' ') {
        return std::nullopt;
    }
    const std::string_view value = text.substr(name.size() + 1, end - name.size() - 1);
    text.remove_prefix(end + 1);
    return value;
}

std::optional<SetupManifest> ParseManifest(std::string_view text) {
    if (text.substr(0, kHeaderLine.size()) != kHeaderLine) {
        return std::nullopt;
    }
    text.remove_prefix(kHeaderLine.size());
    // Each call takes its line off the front, so the three must stand in exactly this order, the
    // one ManifestText prints.
    const auto version = TakeLine(text, "version");
    const auto size = TakeLine(text, "size");
    const auto sha = TakeLine(text, "sha256");
    if (!version || !size || !sha || !text.empty() || version->size() > kMaxVersionLength ||
        sha->size() != 64 || !platform::HexToBytes(*sha, platform::HexCase::LowerOnly)) {
        return std::nullopt;
    }
    SetupManifest manifest{std::string(*version), 0, std::string(*sha)};
    const auto [end, error] =
        std::from_chars(size->data(), size->data() + size->size(), manifest.size);
    // from_chars stops at the first character that is no digit, so "12x" is caught by end and a
    // number too large by error. "0" passes, while "007" is refused for its leading zero.
    if (error != std::errc() || end != size->data() + size->size() ||
        (size->size() > 1 && size->front() == '0')) {
        return std::nullopt;
    }
    return manifest;
}

bool Verifies(const PublicKey& key, std::string_view message, const std::string& signature) {
    const std::unique_ptr<EVP_PKEY, KeyDeleter> pkey(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key.data(), key.size()));
    const std::unique_ptr<EVP_MD_CTX, MdContextDeleter> context(EVP_MD_CTX_new());
    // Ed25519 does its own hashing, so no digest is named, and the message must be verified in one
    // call.
    if (!pkey || !context ||
        EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, pkey.get()) != 1) {
        return false;
    }
    // Errors give values other than 1 too, and count as not verified.
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                            signature.size(),
                            reinterpret_cast<const unsigned char*>(message.data()),
                            message.size()) == 1;
}

}  // namespace

std::vector<PublicKey> ParsePublicKeys(std::string_view text) {
    std::vector<PublicKey> keys;
    // Only accepted keys count towards kMaxKeys: a malformed piece is skipped and does not use up
    // a place.
    while (!text.empty() && keys.size() < kMaxKeys) {
        const std::size_t comma = text.find(',');
        std::string_view piece = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        while (!piece.empty() && piece.front() == ' ') {
            piece.remove_prefix(1);
        }
        while (!piece.empty() && piece.back() == ' ') {
            piece.remove_suffix(1);
        }
        // 64 digits make 32 bytes, the length of a raw Ed25519 public key.
        const auto bytes = piece.size() == 64 ? platform::HexToBytes(piece) : std::nullopt;
        if (bytes) {
            PublicKey key;
            std::copy(bytes->begin(), bytes->end(), key.begin());
            keys.push_back(key);
        }
    }
    return keys;
}

// Must print exactly what ParseManifest accepts, byte for byte, or CheckSignatureFile refuses
// every manifest as malformed.
std::string ManifestText(const SetupManifest& manifest) {
    return std::string(kHeaderLine) + "version " + manifest.version + "\nsize " +
           std::to_string(manifest.size) + "\nsha256 " + manifest.sha256 + "\n";
}

const char* SetupCheckName(SetupCheck check) {
    switch (check) {
        case SetupCheck::Passed:
            return "passed";
        case SetupCheck::NoKey:
            return "no publisher key pinned";
        case SetupCheck::Malformed:
            return "malformed signature file";
        case SetupCheck::BadSignature:
            return "signature not made by a pinned key";
        case SetupCheck::OtherVersion:
            return "signed for another version";
        case SetupCheck::ContentDiffers:
            return "file differs from the signed one";
    }
    return "unknown";
}

SetupCheck CheckSignatureFile(std::string_view signatureFile, std::string_view announcedVersion,
                              const std::vector<PublicKey>& keys, SetupManifest& manifest) {
    if (keys.empty()) {
        return SetupCheck::NoKey;
    }
    // The shortest cut below needs two bytes: a line break and one before it.
    if (signatureFile.size() > kMaxSignatureFileBytes || signatureFile.size() < 2 ||
        signatureFile.back() != '\n') {
        return SetupCheck::Malformed;
    }
    // The search starts before the final line break. In "a\nb\n" it starts at 2 and finds 1, so
    // split is 2: "a\n" is signed and "b" is the signature line. With a single line the signed
    // text is empty, which ParseManifest refuses.
    const std::size_t lastLine = signatureFile.rfind('\n', signatureFile.size() - 2);
    const std::size_t split = lastLine == std::string_view::npos ? 0 : lastLine + 1;
    const std::string_view signedText = signatureFile.substr(0, split);
    std::string_view signatureLine = signatureFile.substr(split);
    signatureLine.remove_suffix(1);
    if (signatureLine.substr(0, kSignaturePrefix.size()) != kSignaturePrefix) {
        return SetupCheck::Malformed;
    }
    const std::string_view signatureHex = signatureLine.substr(kSignaturePrefix.size());
    // An Ed25519 signature has 64 bytes, hence 128 digits.
    const auto signature = signatureHex.size() == 128
                               ? platform::HexToBytes(signatureHex, platform::HexCase::LowerOnly)
                               : std::nullopt;
    const auto parsed = ParseManifest(signedText);
    // Reprinting must give the same bytes: one manifest, one spelling.
    if (!signature || !parsed || ManifestText(*parsed) != signedText) {
        return SetupCheck::Malformed;
    }
    bool verified = false;
    for (const PublicKey& key : keys) {
        // One matching key is enough; after it Verifies is not called again.
        verified = verified || Verifies(key, signedText, *signature);
    }
    if (!verified) {
        return SetupCheck::BadSignature;
    }
    // Compared only once signed: an unsigned text decides nothing.
    if (parsed->version != announcedVersion) {
        return SetupCheck::OtherVersion;
    }
    // Written on success alone, so after any other result the caller's manifest is unchanged.
    manifest = *parsed;
    return SetupCheck::Passed;
}

struct Sha256::Context {
    std::unique_ptr<EVP_MD_CTX, MdContextDeleter> md{EVP_MD_CTX_new()};
    // Set by an OpenSSL error and also by FinishHex; once set, Add does nothing and FinishHex
    // returns an empty string.
    bool failed = false;
};

Sha256::Sha256() : context_(std::make_unique<Context>()) {
    context_->failed =
        !context_->md || EVP_DigestInit_ex(context_->md.get(), EVP_sha256(), nullptr) != 1;
}

Sha256::~Sha256() = default;

void Sha256::Add(std::string_view bytes) {
    if (!context_->failed &&
        EVP_DigestUpdate(context_->md.get(), bytes.data(), bytes.size()) != 1) {
        context_->failed = true;
    }
}

std::string Sha256::FinishHex() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (context_->failed || EVP_DigestFinal_ex(context_->md.get(), digest, &length) != 1) {
        context_->failed = true;
        // Empty text tells the caller that there is no digest; a second call ends here as well.
        return {};
    }
    context_->failed = true;  // finished: no more pieces
    return platform::BytesToHex(digest, length);
}

}  // namespace platform
