#include "platform/TokenCipher.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <climits>
#include <memory>

namespace platform::tokencipher {
namespace {

constexpr std::size_t kTagSize = std::tuple_size_v<Tag>;
constexpr std::size_t kNonceSize = 12;
constexpr std::size_t kMacSize = 16;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

CipherContext NewContext() {
    return CipherContext(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
}

}  // namespace

bool HasTag(const Tag& tag, std::span<const std::uint8_t> blob) {
    return blob.size() >= kTagSize + kNonceSize + kMacSize &&
           std::equal(tag.begin(), tag.end(), blob.begin());
}

std::optional<Blob> Seal(const Tag& tag, const Key& key, std::string_view token) {
    if (token.size() > INT_MAX / 2) {
        return std::nullopt;
    }
    Blob blob(tag.begin(), tag.end());
    blob.resize(kTagSize + kNonceSize + token.size() + kMacSize);
    std::uint8_t* nonce = blob.data() + kTagSize;
    std::uint8_t* sealed = nonce + kNonceSize;
    CipherContext ctx = NewContext();
    int length = 0;
    int finalLength = 0;
    if (!ctx || RAND_bytes(nonce, static_cast<int>(kNonceSize)) != 1 ||
        EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), nonce) != 1 ||
        EVP_EncryptUpdate(ctx.get(), nullptr, &length, tag.data(), kTagSize) != 1 ||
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

std::optional<std::string> Open(const Tag& tag, const Key& key,
                                std::span<const std::uint8_t> blob) {
    if (!HasTag(tag, blob)) {
        return std::nullopt;
    }
    const std::size_t textSize = blob.size() - kTagSize - kNonceSize - kMacSize;
    const std::uint8_t* nonce = blob.data() + kTagSize;
    const std::uint8_t* sealed = nonce + kNonceSize;
    std::uint8_t mac[kMacSize];
    std::copy(sealed + textSize, sealed + textSize + kMacSize, mac);
    std::string token(textSize, '\0');
    auto* out = reinterpret_cast<unsigned char*>(token.data());
    CipherContext ctx = NewContext();
    int length = 0;
    int finalLength = 0;
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), nonce) != 1 ||
        EVP_DecryptUpdate(ctx.get(), nullptr, &length, tag.data(), kTagSize) != 1 ||
        EVP_DecryptUpdate(ctx.get(), out, &length, sealed, static_cast<int>(textSize)) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kMacSize, mac) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), out + length, &finalLength) != 1) {
        return std::nullopt;
    }
    return token;
}

}  // namespace platform::tokencipher
