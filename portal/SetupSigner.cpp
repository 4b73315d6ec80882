/*
 * Loads an Ed25519 private key and writes signed manifests for setup programs. Load is the way to
 * get a signer and hands one out only once the key type is checked, so SignatureFile can rely on
 * key_. The manifest names the version, size and SHA-256 of the bytes, and the signature covers
 * that text, not the program itself.
 */
#include "portal/SetupSigner.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cstdio>

namespace portal {
namespace {

std::string Hex(const unsigned char* bytes, std::size_t length) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (std::size_t i = 0; i < length; ++i) {
        hex.push_back(kDigits[bytes[i] >> 4]);
        hex.push_back(kDigits[bytes[i] & 0xF]);
    }
    return hex;
}

// Local to this file; including portal/Secrets.h here would make calls to this name ambiguous.
std::string Sha256Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
        return {};
    }
    return Hex(digest, length);
}

}  // namespace

// Owns the OpenSSL key. EVP_PKEY_free accepts null, so a Key whose load failed can still be
// destroyed.
struct SetupSigner::Key {
    EVP_PKEY* pkey = nullptr;
    ~Key() { EVP_PKEY_free(pkey); }
};

SetupSigner::SetupSigner(std::unique_ptr<Key> key) : key_(std::move(key)) {}
// Defined here because the header only declares Key, and unique_ptr needs the complete type to
// delete it.
SetupSigner::~SetupSigner() = default;

std::unique_ptr<SetupSigner> SetupSigner::Load(const std::string& pemFile, std::string& error) {
    FILE* in = std::fopen(pemFile.c_str(), "r");
    if (in == nullptr) {
        error = "cannot read " + pemFile;
        return nullptr;
    }
    auto key = std::make_unique<Key>();
    key->pkey = PEM_read_PrivateKey(in, nullptr, nullptr, nullptr);
    std::fclose(in);
    if (key->pkey == nullptr || EVP_PKEY_get_id(key->pkey) != EVP_PKEY_ED25519) {
        error = pemFile + " holds no Ed25519 private key";
        return nullptr;
    }
    // The constructor is private, so make_unique cannot call it.
    return std::unique_ptr<SetupSigner>(new SetupSigner(std::move(key)));
}

// The manifest as the launcher reads it: these four lines exactly.
std::string SetupSigner::SignatureFile(const std::string& version, std::string_view bytes) const {
    const std::string manifest = "orvix-setup 1\nversion " + version + "\nsize " +
                                 std::to_string(bytes.size()) + "\nsha256 " + Sha256Hex(bytes) +
                                 "\n";
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    unsigned char signature[64];
    std::size_t length = sizeof signature;
    const bool signed_ = context != nullptr &&
                         EVP_DigestSignInit(context, nullptr, nullptr, nullptr, key_->pkey) == 1 &&
                         EVP_DigestSign(context, signature, &length,
                                        reinterpret_cast<const unsigned char*>(manifest.data()),
                                        manifest.size()) == 1;
    EVP_MD_CTX_free(context);
    // The signature is 64 bytes, so the last line carries 128 hexadecimal digits. It covers the
    // manifest up to and including its final line feed; a failed signing returns empty text.
    return signed_ ? manifest + "ed25519 " + Hex(signature, length) + "\n" : std::string();
}

}  // namespace portal
