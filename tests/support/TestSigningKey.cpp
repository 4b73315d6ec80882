/*
 * Makes an Ed25519 key pair with OpenSSL and signs setup manifests with it. The pair lives in
 * memory from construction to destruction, and PublicHex and WritePrivatePem give out its two
 * halves. SignatureFile hashes the program, builds the manifest from the hash and passes that text
 * to Sign.
 */
#include "tests/support/TestSigningKey.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cstdio>
#include <stdexcept>

#include "platform/SetupSignature.h"

namespace testsupport {
namespace {

std::string Hex(const std::string& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    // The unsigned type keeps bytes from 0x80 up from turning into negative indexes.
    for (const unsigned char c : bytes) {
        hex.push_back(kDigits[c >> 4]);
        hex.push_back(kDigits[c & 0xF]);
    }
    return hex;
}

}  // namespace

// Keeps OpenSSL out of the header. EVP_PKEY_free accepts null, which is what it gets when key
// generation fails.
struct TestSigningKey::Pair {
    EVP_PKEY* key = nullptr;
    ~Pair() { EVP_PKEY_free(key); }
};

TestSigningKey::TestSigningKey() : pair_(std::make_unique<Pair>()) {
    pair_->key = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
    if (pair_->key == nullptr) {
        throw std::runtime_error("no Ed25519 key");
    }
}

// Defaulted here because unique_ptr needs the complete Pair to delete it.
TestSigningKey::~TestSigningKey() = default;

std::string TestSigningKey::PublicHex() const {
    unsigned char raw[32];
    std::size_t length = sizeof raw;
    EVP_PKEY_get_raw_public_key(pair_->key, raw, &length);
    return Hex(std::string(reinterpret_cast<char*>(raw), length));
}

std::string TestSigningKey::Sign(std::string_view message) const {
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    unsigned char signature[64];
    std::size_t length = sizeof signature;
    // No digest is named, as Ed25519 does its own hashing and takes the whole message in one call.
    EVP_DigestSignInit(context, nullptr, nullptr, nullptr, pair_->key);
    EVP_DigestSign(context, signature, &length,
                   reinterpret_cast<const unsigned char*>(message.data()), message.size());
    EVP_MD_CTX_free(context);
    return std::string(reinterpret_cast<char*>(signature), length);
}

std::string TestSigningKey::SignatureFile(const std::string& version,
                                          std::string_view fileBytes) const {
    platform::Sha256 sha;
    sha.Add(fileBytes);
    const std::string manifest =
        platform::ManifestText({version, fileBytes.size(), sha.FinishHex()});
    // The signature covers exactly the manifest text in front of it, not the line it stands on.
    return manifest + "ed25519 " + Hex(Sign(manifest)) + "\n";
}

bool TestSigningKey::WritePrivatePem(const std::filesystem::path& file) const {
    FILE* out = std::fopen(file.c_str(), "w");
    if (out == nullptr) {
        return false;
    }
    const bool written =
        PEM_write_PrivateKey(out, pair_->key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    // fclose comes first so that the file is closed even after a failed write; an error while
    // closing counts as failure too.
    return std::fclose(out) == 0 && written;
}

}  // namespace testsupport
