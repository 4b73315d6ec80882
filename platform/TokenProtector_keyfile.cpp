#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <map>
#include <mutex>

#include "platform/DebugLog.h"
#include "platform/KeyFile.h"
#include "platform/TokenProtector.h"

namespace platform {
namespace {

using keyfile::Key;

// Blob layout: version tag, nonce, cipher text, authentication tag. The version tag is also
// authenticated, so a blob cannot be relabelled as another scheme.
constexpr std::uint8_t kVersionTag[] = {'v', '1'};
constexpr std::size_t kTagSize = sizeof(kVersionTag);
constexpr std::size_t kNonceSize = 12;
constexpr std::size_t kMacSize = 16;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

CipherContext NewContext() {
    return CipherContext(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
}

std::optional<Blob> Seal(const Key& key, std::string_view token) {
    if (token.size() > INT_MAX / 2) {
        return std::nullopt;
    }
    Blob blob(kVersionTag, kVersionTag + kTagSize);
    blob.resize(kTagSize + kNonceSize + token.size() + kMacSize);
    std::uint8_t* nonce = blob.data() + kTagSize;
    std::uint8_t* sealed = nonce + kNonceSize;
    CipherContext ctx = NewContext();
    int length = 0;
    int finalLength = 0;
    if (!ctx || RAND_bytes(nonce, static_cast<int>(kNonceSize)) != 1 ||
        EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), nonce) != 1 ||
        EVP_EncryptUpdate(ctx.get(), nullptr, &length, kVersionTag, kTagSize) != 1 ||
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

std::optional<std::string> Open(const Key& key, std::span<const std::uint8_t> blob) {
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
        EVP_DecryptUpdate(ctx.get(), nullptr, &length, kVersionTag, kTagSize) != 1 ||
        EVP_DecryptUpdate(ctx.get(), out, &length, sealed, static_cast<int>(textSize)) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kMacSize, mac) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), out + length, &finalLength) != 1) {
        return std::nullopt;
    }
    return token;
}

bool HasOurShape(std::span<const std::uint8_t> blob) {
    return blob.size() >= kTagSize + kNonceSize + kMacSize &&
           std::equal(kVersionTag, kVersionTag + kTagSize, blob.begin());
}

class KeyFileProtector final : public TokenProtector {
public:
    explicit KeyFileProtector(std::function<std::filesystem::path()> keyPath)
        : keyPath_(std::move(keyPath)) {}

    std::optional<Blob> Protect(std::string_view token) override {
        const std::optional<Key> key = KeyForProtecting();
        if (!key) {
            return std::nullopt;
        }
        return Seal(*key, token);
    }

    std::optional<std::string> Unprotect(std::span<const std::uint8_t> blob) override {
        if (!HasOurShape(blob)) {
            return std::nullopt;
        }
        std::lock_guard lock(mutex_);
        const std::filesystem::path file = keyPath_();
        if (!file.empty()) {
            const keyfile::LoadResult stored = keyfile::LoadKey(file);
            if (stored.status == keyfile::LoadStatus::Ok) {
                if (auto token = Open(stored.key, blob)) {
                    return token;
                }
            }
        }
        const auto kept = memoryKeys_.find(file);
        if (kept != memoryKeys_.end()) {
            return Open(kept->second, blob);
        }
        return std::nullopt;
    }

private:
    std::optional<Key> KeyForProtecting() {
        std::lock_guard lock(mutex_);
        const std::filesystem::path file = keyPath_();
        if (!file.empty()) {
            const keyfile::LoadResult stored = keyfile::LoadKey(file);
            if (stored.status == keyfile::LoadStatus::Ok) {
                return stored.key;
            }
            // A key file that cannot be read now may be fine on the next run: replacing it would
            // make every stored token unreadable for good.
            if (stored.status == keyfile::LoadStatus::Unreadable) {
                DebugOutput("token", "key file cannot be read, using a key for this run only");
                return MemoryKey(file);
            }
            const bool replace = stored.status == keyfile::LoadStatus::Damaged;
            if (replace) {
                DebugOutput("token", "key file damaged, a new key replaces it");
            }
            if (auto fresh = keyfile::StoreNewKey(file, replace)) {
                return fresh;
            }
            DebugOutput("token", "key file cannot be written, using a key for this run only");
        }
        return MemoryKey(file);
    }

    std::optional<Key> MemoryKey(const std::filesystem::path& file) {
        const auto kept = memoryKeys_.find(file);
        if (kept != memoryKeys_.end()) {
            return kept->second;
        }
        std::optional<Key> key = keyfile::RandomKey();
        if (key) {
            memoryKeys_.emplace(file, *key);
        }
        return key;
    }

    std::function<std::filesystem::path()> keyPath_;
    std::mutex mutex_;
    std::map<std::filesystem::path, Key> memoryKeys_;
};

}  // namespace

std::filesystem::path DefaultKeyFilePath() {
    // A relative XDG_CONFIG_HOME is invalid by the base-directory rules and is ignored.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/') {
        return std::filesystem::path(config) / "orvix" / "key";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return std::filesystem::path(home) / ".config" / "orvix" / "key";
    }
    return {};
}

std::unique_ptr<TokenProtector> MakeKeyFileProtector(
    std::function<std::filesystem::path()> keyPath) {
    return std::make_unique<KeyFileProtector>(std::move(keyPath));
}

TokenProtector& UserTokenProtector() {
    static const std::unique_ptr<TokenProtector> protector = MakeKeyFileProtector();
    return *protector;
}

}  // namespace platform
