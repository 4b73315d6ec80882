// The desktop's protector: the token key lives in the Secret Service; the key file serves where
// none answers, and keeps opening the tokens it protected before the keyring was there.
#include <algorithm>
#include <mutex>

#include "platform/DebugLog.h"
#include "platform/KeyFile.h"
#include "platform/SecretServiceKey.h"
#include "platform/TokenCipher.h"
#include "platform/TokenProtector.h"

namespace platform {
namespace {

using secretservice::StoredKey;
using tokencipher::KeyId;

// Blobs sealed with the key of a keyring item made before keys had ids; the key file's carry
// their own tag.
constexpr tokencipher::Tag kKeyringTag = {'v', '2'};
// Blobs sealed with a keyring key they name by its id: several keys may live in the keyring,
// and each blob still finds its own.
constexpr tokencipher::Tag kKeyringIdTag = {'v', '3'};

std::string IdText(const KeyId& id) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (const std::uint8_t byte : id) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0f];
    }
    return text;
}

std::optional<KeyId> IdFromText(const std::string& text) {
    KeyId id{};
    if (text.size() != id.size() * 2) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < id.size(); ++i) {
        unsigned value = 0;
        for (const char c : text.substr(2 * i, 2)) {
            const bool digit = c >= '0' && c <= '9';
            const bool letter = c >= 'a' && c <= 'f';
            if (!digit && !letter) {
                return std::nullopt;
            }
            value = value * 16 + static_cast<unsigned>(digit ? c - '0' : c - 'a' + 10);
        }
        id[i] = static_cast<std::uint8_t>(value);
    }
    return id;
}

std::optional<Blob> SealWith(const StoredKey& key, std::string_view token) {
    if (key.id.empty()) {
        return tokencipher::Seal(kKeyringTag, key.key, token);
    }
    const std::optional<KeyId> id = IdFromText(key.id);
    return id ? tokencipher::SealWithId(kKeyringIdTag, *id, key.key, token) : std::nullopt;
}

bool IsKeyringBlob(std::span<const std::uint8_t> blob) {
    return tokencipher::HasTag(kKeyringTag, blob) || tokencipher::HasTag(kKeyringIdTag, blob);
}

class DesktopProtector final : public TokenProtector {
public:
    explicit DesktopProtector(std::unique_ptr<TokenProtector> keyFile)
        : keyFile_(std::move(keyFile)) {}

    std::optional<Blob> Protect(std::string_view token) override {
        if (const std::optional<StoredKey> key = KeyForProtecting()) {
            return SealWith(*key, token);
        }
        return keyFile_->Protect(token);
    }

    std::optional<std::string> Unprotect(std::span<const std::uint8_t> blob) override {
        if (!IsKeyringBlob(blob)) {
            return keyFile_->Unprotect(blob);
        }
        // A blob names its key; one sealed before keys had ids opens with such a key.
        const std::optional<KeyId> id = tokencipher::IdOf(kKeyringIdTag, blob);
        for (const StoredKey& key : KeyringKeys()) {
            std::optional<std::string> token;
            if (id && key.id == IdText(*id)) {
                token = tokencipher::OpenWithId(kKeyringIdTag, key.key, blob);
            } else if (!id && key.id.empty()) {
                token = tokencipher::Open(kKeyringTag, key.key, blob);
            }
            if (token) {
                return token;
            }
        }
        return std::nullopt;
    }

    std::optional<Blob> Reprotect(std::span<const std::uint8_t> blob) override {
        if (IsKeyringBlob(blob)) {
            return std::nullopt;
        }
        const std::optional<std::string> token = keyFile_->Unprotect(blob);
        const std::optional<StoredKey> key = token ? KeyForProtecting() : std::nullopt;
        return key ? SealWith(*key, *token) : std::nullopt;
    }

    void Prepare() override {
        std::lock_guard lock(mutex_);
        Ask();
    }

    std::string Describe() override {
        std::unique_lock lock(mutex_, std::try_to_lock);
        if (!lock.owns_lock()) {
            return "Secret Service being asked";
        }
        switch (state_) {
            case State::NotAsked:
                return "not asked yet";
            case State::NoService:
                return "key file (no Secret Service)";
            case State::NoKey:
                return "Secret Service, no key stored yet";
            case State::HasKey:
                return "Secret Service";
        }
        return "unknown";
    }

private:
    enum class State { NotAsked, NoService, NoKey, HasKey };

    // The keyring is asked once a run: a player who refused to unlock it is not asked again.
    std::vector<StoredKey> KeyringKeys() {
        std::lock_guard lock(mutex_);
        Ask();
        return keys_;
    }

    // A keyring that answers but holds no key gets a new one, under an id of its own, beside
    // whatever the keyring may hold unlisted. One that holds a key it cannot give (locked) is
    // never given another.
    std::optional<StoredKey> KeyForProtecting() {
        std::lock_guard lock(mutex_);
        Ask();
        if (state_ == State::NoKey) {
            const std::optional<StoredKey> fresh = FreshKey();
            const std::string problem =
                fresh ? secretservice::StoreTokenKey(*fresh) : "no random key";
            if (problem.empty()) {
                keys_ = {*fresh};
                state_ = State::HasKey;
            } else {
                FallBack(problem);
            }
        }
        return state_ == State::HasKey ? std::optional(keys_.front()) : std::nullopt;
    }

    static std::optional<StoredKey> FreshKey() {
        const std::optional<keyfile::Key> key = keyfile::RandomKey();
        const std::optional<keyfile::Key> idBytes = keyfile::RandomKey();
        if (!key || !idBytes) {
            return std::nullopt;
        }
        KeyId id{};
        std::copy_n(idBytes->begin(), id.size(), id.begin());
        return StoredKey{IdText(id), *key};
    }

    void Ask() {
        if (state_ != State::NotAsked) {
            return;
        }
        secretservice::Lookup lookup = secretservice::LookupTokenKeys();
        switch (lookup.status) {
            case secretservice::Status::Found:
                keys_ = std::move(lookup.keys);
                state_ = State::HasKey;
                break;
            case secretservice::Status::Missing:
                state_ = State::NoKey;
                break;
            case secretservice::Status::NoService:
                FallBack(lookup.problem);
                break;
        }
    }

    void FallBack(const std::string& problem) {
        state_ = State::NoService;
        DebugOutput("token", "no Secret Service keeps the token key (" + problem +
                                 "): the key file protects new tokens in this run");
    }

    std::unique_ptr<TokenProtector> keyFile_;
    std::mutex mutex_;
    State state_ = State::NotAsked;
    std::vector<StoredKey> keys_;
};

}  // namespace

TokenProtector& UserTokenProtector() {
    static const std::unique_ptr<TokenProtector> protector =
        std::make_unique<DesktopProtector>(MakeKeyFileProtector());
    return *protector;
}

}  // namespace platform
