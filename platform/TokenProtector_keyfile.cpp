/*
 * Protects tokens with a key looked up in a file, falling back to one held in memory. Protect gets
 * its key from KeyForProtecting, which may create or replace the file; Unprotect only reads,
 * trying the file's key and then the memory key kept for the same path. One mutex covers the
 * lookups and the map of memory keys.
 */
#include <cstdlib>
#include <map>
#include <mutex>

#include "platform/DebugLog.h"
#include "platform/InstallLayout.h"
#include "platform/KeyFile.h"
#include "platform/TokenCipher.h"
#include "platform/TokenProtector.h"

namespace platform {
namespace {

using keyfile::Key;

// Blobs sealed with the key file's key.
constexpr tokencipher::Tag kKeyFileTag = {'v', '1'};

class KeyFileProtector final : public TokenProtector {
public:
    explicit KeyFileProtector(std::function<std::filesystem::path()> keyPath)
        : keyPath_(std::move(keyPath)) {}

    std::optional<Blob> Protect(std::string_view token) override {
        // Works on a copy of the key, so sealing runs after the lock is released.
        const std::optional<Key> key = KeyForProtecting();
        if (!key) {
            return std::nullopt;
        }
        return tokencipher::Seal(kKeyFileTag, *key, token);
    }

    std::optional<std::string> Unprotect(std::span<const std::uint8_t> blob) override {
        if (!tokencipher::HasTag(kKeyFileTag, blob)) {
            return std::nullopt;
        }
        std::lock_guard lock(mutex_);
        const std::filesystem::path file = keyPath_();
        if (!file.empty()) {
            const keyfile::LoadResult stored = keyfile::LoadKey(file);
            if (stored.status == keyfile::LoadStatus::Ok) {
                // A key that loads but does not open the blob is not the end: the blob may have
                // been sealed under the memory key while the file was unreadable.
                if (auto token = tokencipher::Open(kKeyFileTag, stored.key, blob)) {
                    return token;
                }
            }
        }
        const auto kept = memoryKeys_.find(file);
        if (kept != memoryKeys_.end()) {
            return tokencipher::Open(kKeyFileTag, kept->second, blob);
        }
        return std::nullopt;
    }

private:
    std::optional<Key> KeyForProtecting() {
        // Held from loading to storing, so that two threads sharing this protector cannot each
        // make a new key.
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
            // The flag is set for a damaged file alone. If storing fails, the memory key below
            // takes over.
            if (auto fresh = keyfile::StoreNewKey(file, replace)) {
                return fresh;
            }
            DebugOutput("token", "key file cannot be written, using a key for this run only");
        }
        return MemoryKey(file);
    }

    // The caller holds mutex_, which must not be locked again here. The same path gets the same
    // key back, so tokens sealed earlier in the run still open; empty when no random key could be
    // made.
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
    // Kept per path, so a changed path gets a key of its own; the empty path is an entry like the
    // others.
    std::map<std::filesystem::path, Key> memoryKeys_;
};

}  // namespace

std::filesystem::path DefaultKeyFilePath() {
    const std::filesystem::path folder = UserConfigFolder();
    // An empty folder is returned as it is, since appending would give the relative path "key".
    return folder.empty() ? folder : folder / "key";
}

std::unique_ptr<TokenProtector> MakeKeyFileProtector(
    std::function<std::filesystem::path()> keyPath) {
    return std::make_unique<KeyFileProtector>(std::move(keyPath));
}

}  // namespace platform
