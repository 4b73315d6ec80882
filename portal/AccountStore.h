#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "portal/Secrets.h"
#include "portal/Sqlite.h"

namespace portal {

// The numbers of an account as the profile answers show them.
struct Account {
    std::int64_t id = 0;
    std::string name;
    std::string nickName;
    std::int64_t coin = 0;
    std::int64_t integral = 0;
    std::int64_t experience = 0;
    std::int64_t signNum = 0;
    std::string lastSignDay;  // "YYYY-MM-DD" of the last daily check-in
    std::int64_t onlineSeconds = 0;
};

struct StartingNumbers {
    std::int64_t coin = 0;
    std::int64_t integral = 0;
    std::int64_t experience = 0;
    std::int64_t signNum = 0;
};

enum class CreateResult { Created, NameTaken, Failed };
enum class SignResult { Signed, AlreadySigned, Failed };

// Accounts, session tokens and reports in one SQLite file. Safe to call from any thread: one
// connection, one lock. Password hashing happens outside, so the lock is never held for long.
class AccountStore {
    struct Key {
        explicit Key() = default;
    };

public:
    AccountStore(Key, SqliteDb db) : db_(std::move(db)) {}
    static std::unique_ptr<AccountStore> Open(const std::string& path, std::string& error);

    CreateResult Create(const std::string& name, const PasswordRecord& password,
                        const StartingNumbers& numbers);
    bool Exists(const std::string& name);
    // The account and its password record, by name (letter case ignored).
    std::optional<std::pair<Account, PasswordRecord>> FindForLogin(const std::string& name);

    // A new token for the account; only its SHA-256 is stored.
    std::optional<std::string> StartSession(std::int64_t accountId, std::int64_t now);
    std::optional<Account> FindByToken(const std::string& token);
    // Revokes every token of the account; the number revoked.
    int RevokeSessions(const std::string& name);

    // The daily check-in: once per day, with its bonus.
    SignResult Sign(std::int64_t accountId, const std::string& day, const StartingNumbers& bonus);
    // Counts the time since the previous report, at most maxStep seconds of it.
    bool AddOnlineTime(std::int64_t accountId, std::int64_t now, std::int64_t maxStep);
    std::optional<Account> FindById(std::int64_t accountId);

    bool AddServer(std::int64_t accountId, const std::string& serverId, std::int64_t now);
    bool RecordPlay(std::int64_t accountId, const std::string& serverId, std::int64_t now);
    // Server ids of the account: added or played, most recently played first.
    std::vector<std::string> Servers(std::int64_t accountId, bool playedOnly);

    bool RecordReport(const std::string& action, const std::string& uuid, const std::string& detail,
                      std::int64_t now);

private:
    bool Migrate(std::string& error);

    std::mutex mutex_;
    SqliteDb db_;
};

}  // namespace portal
