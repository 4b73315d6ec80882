/*
 * Derives and checks password records, and produces random bytes and digests with OpenSSL.
 * HashPassword draws a new salt and stores it with the digest and the iteration count;
 * VerifyPassword repeats the derivation from those stored values and compares. Where OpenSSL
 * fails, callers get an empty result or a failed check.
 */
#include "portal/Secrets.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace portal {
namespace {

// Can change without touching stored records, since the salt's length is taken from each record.
constexpr std::size_t kSaltBytes = 16;
// VerifyPassword refuses a stored digest of another length, so changing this invalidates existing
// records.
constexpr std::size_t kHashBytes = 32;

std::optional<std::string> Pbkdf2(std::string_view password, std::string_view salt,
                                  int iterations) {
    std::string out(kHashBytes, '\0');
    const int ok = PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                                     reinterpret_cast<const unsigned char*>(salt.data()),
                                     static_cast<int>(salt.size()), iterations, EVP_sha256(),
                                     static_cast<int>(out.size()),
                                     reinterpret_cast<unsigned char*>(out.data()));
    if (ok != 1) {
        return std::nullopt;
    }
    return out;
}

}  // namespace

std::string HexEncode(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // High half first, always two digits: byte 0x0A becomes "0a".
        hex.push_back(kHex[byte >> 4]);
        hex.push_back(kHex[byte & 0x0F]);
    }
    return hex;
}

std::optional<std::string> RandomBytes(std::size_t count) {
    std::string bytes(count, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(count)) != 1) {
        return std::nullopt;
    }
    return bytes;
}

std::optional<PasswordRecord> HashPassword(std::string_view password, int iterations) {
    // Refuses a low count here, because VerifyPassword would reject the record it produced.
    if (iterations < kMinPasswordIterations) {
        return std::nullopt;
    }
    auto salt = RandomBytes(kSaltBytes);
    if (!salt) {
        return std::nullopt;
    }
    auto hash = Pbkdf2(password, *salt, iterations);
    if (!hash) {
        return std::nullopt;
    }
    return PasswordRecord{std::move(*salt), std::move(*hash), iterations};
}

bool VerifyPassword(std::string_view password, const PasswordRecord& record) {
    // The size check must come before CRYPTO_memcmp, which reads kHashBytes bytes from both
    // digests.
    if (record.iterations < kMinPasswordIterations || record.hash.size() != kHashBytes) {
        return false;
    }
    const auto hash = Pbkdf2(password, record.salt, record.iterations);
    return hash && CRYPTO_memcmp(hash->data(), record.hash.data(), kHashBytes) == 0;
}

// Gives 64 lowercase digits, or empty text when the digest fails.
std::string Sha256Hex(std::string_view data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
        return {};
    }
    return HexEncode(std::string_view(reinterpret_cast<const char*>(digest), length));
}

std::optional<std::string> NewSessionToken() {
    auto bytes = RandomBytes(32);
    if (!bytes) {
        return std::nullopt;
    }
    return HexEncode(*bytes);
}

}  // namespace portal
