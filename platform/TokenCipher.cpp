/*
 * Seals tokens into blobs and opens them again. The two schemes differ in the front they put
 * before the nonce: the tag alone, or the tag and a key id. SealAfter and OpenAfter do the
 * cryptography for both and feed the front in as additional authenticated data. HasFront must pass
 * before OpenAfter runs, since the size arithmetic there relies on it. No state is kept between
 * calls.
 */
#include "platform/TokenCipher.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <climits>
#include <memory>

namespace platform::tokencipher {
namespace {

constexpr std::size_t kTagSize = std::tuple_size_v<Tag>;
constexpr std::size_t kIdSize = std::tuple_size_v<KeyId>;
// The length OpenSSL uses for GCM by default, so no call sets it.
constexpr std::size_t kNonceSize = 12;
constexpr std::size_t kMacSize = 16;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

CipherContext NewContext() {
    return CipherContext(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
}

// The blob's front, tag and (where the scheme has one) key id, is authenticated as it is.
bool HasFront(const Tag& tag, std::size_t frontSize, std::span<const std::uint8_t> blob) {
    // The size is tested first so that the comparison never reads past a short blob. An empty
    // token still passes: behind a bare tag that is 2 + 12 + 16 = 30 bytes.
    return blob.size() >= frontSize + kNonceSize + kMacSize &&
           std::equal(tag.begin(), tag.end(), blob.begin());
}

std::optional<Blob> SealAfter(Blob blob, const Key& key, std::string_view token) {
    // OpenSSL takes lengths as int; the limit keeps the cast below in range.
    if (token.size() > INT_MAX / 2) {
        return std::nullopt;
    }
    const std::size_t front = blob.size();
    // A 10-byte token behind a 2-byte tag gives 2 + 12 + 10 + 16 = 40 bytes. The pointers are
    // taken after the resize, which may move the buffer.
    blob.resize(front + kNonceSize + token.size() + kMacSize);
    std::uint8_t* nonce = blob.data() + front;
    std::uint8_t* sealed = nonce + kNonceSize;
    CipherContext ctx = NewContext();
    int length = 0;
    int finalLength = 0;
    // Each seal draws a new nonce, because repeating one under the same key breaks GCM. The update
    // without an output buffer adds the front as authenticated data and has to precede the text;
    // the authentication tag can be fetched only after the final step.
    if (!ctx || RAND_bytes(nonce, static_cast<int>(kNonceSize)) != 1 ||
        EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), nonce) != 1 ||
        EVP_EncryptUpdate(ctx.get(), nullptr, &length, blob.data(), static_cast<int>(front)) != 1 ||
        EVP_EncryptUpdate(ctx.get(), sealed, &length,
                          reinterpret_cast<const unsigned char*>(token.data()),
                          static_cast<int>(token.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), sealed + length, &finalLength) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kMacSize, sealed + token.size()) !=
            1) {
        return std::nullopt;
    }
    return blob;
}

std::optional<std::string> OpenAfter(std::size_t front, const Key& key,
                                     std::span<const std::uint8_t> blob) {
    // Unsigned arithmetic: a blob shorter than these parts would wrap around to a huge size.
    const std::size_t textSize = blob.size() - front - kNonceSize - kMacSize;
    const std::uint8_t* nonce = blob.data() + front;
    const std::uint8_t* sealed = nonce + kNonceSize;
    // The control call takes a non-const pointer, so the authentication tag is copied out of the
    // read-only blob.
    std::uint8_t mac[kMacSize];
    std::copy(sealed + textSize, sealed + textSize + kMacSize, mac);
    std::string token(textSize, '\0');
    auto* out = reinterpret_cast<unsigned char*>(token.data());
    CipherContext ctx = NewContext();
    int length = 0;
    int finalLength = 0;
    // The expected authentication tag must be set before the final step, which compares it. Until
    // that succeeds the decrypted text is unproven, and a failure discards it.
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), nonce) != 1 ||
        EVP_DecryptUpdate(ctx.get(), nullptr, &length, blob.data(), static_cast<int>(front)) != 1 ||
        EVP_DecryptUpdate(ctx.get(), out, &length, sealed, static_cast<int>(textSize)) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kMacSize, mac) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), out + length, &finalLength) != 1) {
        return std::nullopt;
    }
    return token;
}

}  // namespace

// Measures against the shorter front, so a blob with an id can pass here and still be too short
// for OpenWithId.
bool HasTag(const Tag& tag, std::span<const std::uint8_t> blob) {
    return HasFront(tag, kTagSize, blob);
}

std::optional<Blob> Seal(const Tag& tag, const Key& key, std::string_view token) {
    return SealAfter(Blob(tag.begin(), tag.end()), key, token);
}

std::optional<std::string> Open(const Tag& tag, const Key& key,
                                std::span<const std::uint8_t> blob) {
    return HasFront(tag, kTagSize, blob) ? OpenAfter(kTagSize, key, blob) : std::nullopt;
}

std::optional<Blob> SealWithId(const Tag& tag, const KeyId& id, const Key& key,
                               std::string_view token) {
    Blob front(tag.begin(), tag.end());
    front.insert(front.end(), id.begin(), id.end());
    return SealAfter(std::move(front), key, token);
}

std::optional<std::string> OpenWithId(const Tag& tag, const Key& key,
                                      std::span<const std::uint8_t> blob) {
    return HasFront(tag, kTagSize + kIdSize, blob) ? OpenAfter(kTagSize + kIdSize, key, blob)
                                                   : std::nullopt;
}

// Reads the id without authenticating it; that happens when OpenWithId opens the blob.
std::optional<KeyId> IdOf(const Tag& tag, std::span<const std::uint8_t> blob) {
    if (!HasFront(tag, kTagSize + kIdSize, blob)) {
        return std::nullopt;
    }
    KeyId id;
    std::copy_n(blob.begin() + kTagSize, kIdSize, id.begin());
    return id;
}

}  // namespace platform::tokencipher
