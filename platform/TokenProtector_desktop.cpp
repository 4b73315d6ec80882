// The desktop's protector: the token key lives in the Secret Service; the key file serves where
// none answers, and keeps opening the tokens it protected before the keyring was there.
#include <mutex>

#include "platform/DebugLog.h"
#include "platform/KeyFile.h"
#include "platform/SecretServiceKey.h"
#include "platform/TokenCipher.h"
#include "platform/TokenProtector.h"

namespace platform {
namespace {

// Blobs sealed with the keyring's key; the key file's carry their own tag.
constexpr tokencipher::Tag kKeyringTag = {'v', '2'};

class DesktopProtector final : public TokenProtector {
public:
    explicit DesktopProtector(std::unique_ptr<TokenProtector> keyFile)
        : keyFile_(std::move(keyFile)) {}

    std::optional<Blob> Protect(std::string_view token) override {
        if (const std::optional<keyfile::Key> key = KeyForProtecting()) {
            return tokencipher::Seal(kKeyringTag, *key, token);
        }
        return keyFile_->Protect(token);
    }

    std::optional<std::string> Unprotect(std::span<const std::uint8_t> blob) override {
        if (!tokencipher::HasTag(kKeyringTag, blob)) {
            return keyFile_->Unprotect(blob);
        }
        const std::optional<keyfile::Key> key = KeyringKey();
        return key ? tokencipher::Open(kKeyringTag, *key, blob) : std::nullopt;
    }

    std::optional<Blob> Reprotect(std::span<const std::uint8_t> blob) override {
        if (tokencipher::HasTag(kKeyringTag, blob)) {
            return std::nullopt;
        }
        const std::optional<std::string> token = keyFile_->Unprotect(blob);
        const std::optional<keyfile::Key> key = token ? KeyForProtecting() : std::nullopt;
        return key ? tokencipher::Seal(kKeyringTag, *key, *token) : std::nullopt;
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
    std::optional<keyfile::Key> KeyringKey() {
        std::lock_guard lock(mutex_);
        Ask();
        return state_ == State::HasKey ? std::optional(key_) : std::nullopt;
    }

    // A keyring that answers but holds no key gets a new one; one that holds a key it cannot
    // give (locked) is never given another, which would make its tokens unreadable for good.
    std::optional<keyfile::Key> KeyForProtecting() {
        std::lock_guard lock(mutex_);
        Ask();
        if (state_ == State::NoKey) {
            const std::optional<keyfile::Key> fresh = keyfile::RandomKey();
            const std::string problem =
                fresh ? secretservice::StoreTokenKey(*fresh) : "no random key";
            if (problem.empty()) {
                key_ = *fresh;
                state_ = State::HasKey;
            } else {
                FallBack(problem);
            }
        }
        return state_ == State::HasKey ? std::optional(key_) : std::nullopt;
    }

    void Ask() {
        if (state_ != State::NotAsked) {
            return;
        }
        const secretservice::Lookup lookup = secretservice::LookupTokenKey();
        switch (lookup.status) {
            case secretservice::Status::Found:
                key_ = lookup.key;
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
    keyfile::Key key_{};
};

}  // namespace

TokenProtector& UserTokenProtector() {
    static const std::unique_ptr<TokenProtector> protector =
        std::make_unique<DesktopProtector>(MakeKeyFileProtector());
    return *protector;
}

}  // namespace platform
