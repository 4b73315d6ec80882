/*
 * Keeps accounts, sessions, server lists and reports in SQLite. Open connects, runs Migrate and
 * only then hands out a store, so the other methods can count on the tables being there. Those
 * methods hold mutex_ while they use the connection, which also keeps a statement together with
 * the change count read after it. Tokens are hashed both when stored and when looked up, so the
 * database does not hold the plain ones.
 */
#include "portal/AccountStore.h"

namespace portal {
namespace {

// Must equal the user_version that kSchema writes. With a higher number there, the next Open would
// refuse the file this code had just made.
constexpr int kSchemaVersion = 1;

// Runs at each Open, so its statements must be repeatable. IF NOT EXISTS leaves an existing table
// as it is: a column added here alone does not reach older files. NOCASE on name makes both the
// UNIQUE rule and the name lookups ignore ASCII letter case, so "Bob" and "bob" are one account.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS accounts(
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL UNIQUE COLLATE NOCASE,
    nick_name TEXT NOT NULL,
    salt BLOB NOT NULL,
    hash BLOB NOT NULL,
    iterations INTEGER NOT NULL,
    coin INTEGER NOT NULL DEFAULT 0,
    integral INTEGER NOT NULL DEFAULT 0,
    experience INTEGER NOT NULL DEFAULT 0,
    sign_num INTEGER NOT NULL DEFAULT 0,
    last_sign_day TEXT NOT NULL DEFAULT '',
    online_seconds INTEGER NOT NULL DEFAULT 0,
    last_online INTEGER NOT NULL DEFAULT 0,
    created INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS sessions(
    token_hash TEXT PRIMARY KEY,
    account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    created INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS sessions_by_account ON sessions(account_id);
CREATE TABLE IF NOT EXISTS account_servers(
    account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    server_id TEXT NOT NULL,
    added INTEGER NOT NULL DEFAULT 0,
    played INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY(account_id, server_id));
CREATE TABLE IF NOT EXISTS reports(
    id INTEGER PRIMARY KEY,
    action TEXT NOT NULL,
    uuid TEXT NOT NULL,
    detail TEXT NOT NULL,
    time INTEGER NOT NULL);
PRAGMA user_version = 1;
)sql";

// ReadAccount takes these nine by position, and FindForLogin appends its own columns from index 9,
// so a change here has to move both. Queries that use the list must alias accounts as a.
constexpr const char* kAccountColumns =
    "a.id, a.name, a.nick_name, a.coin, a.integral, a.experience, a.sign_num, a.last_sign_day, "
    "a.online_seconds";

Account ReadAccount(const Statement& row) {
    Account account;
    account.id = row.Int(0);
    account.name = row.Text(1);
    account.nickName = row.Text(2);
    account.coin = row.Int(3);
    account.integral = row.Int(4);
    account.experience = row.Int(5);
    account.signNum = row.Int(6);
    account.lastSignDay = row.Text(7);
    account.onlineSeconds = row.Int(8);
    return account;
}

}  // namespace

std::unique_ptr<AccountStore> AccountStore::Open(const std::string& path, std::string& error) {
    auto db = SqliteDb::Open(path, error);
    if (!db) {
        return nullptr;
    }
    // Key is private, so code outside the class has to go through Open, while make_unique can
    // still reach the public constructor.
    auto store = std::make_unique<AccountStore>(Key{}, std::move(*db));
    if (!store->Migrate(error)) {
        return nullptr;
    }
    return store;
}

// Takes no lock, since Open has not yet handed the store to anyone. SQLite keeps foreign_keys per
// connection, not in the file, so it must be set at each Open for the REFERENCES and CASCADE rules
// to hold.
bool AccountStore::Migrate(std::string& error) {
    std::int64_t found = 0;
    {
        // Finalised before the pragmas below: an open read keeps a transaction going.
        Statement version(db_.Handle(), "PRAGMA user_version");
        if (!version.Step()) {
            error = db_.LastError();
            return false;
        }
        found = version.Int(0);
    }
    // A new file reports 0 and passes, as does 1; a file at 2 is refused before its tables are
    // touched.
    if (found > kSchemaVersion) {
        error = "the database was written by a newer portal (schema " + std::to_string(found) + ")";
        return false;
    }
    // WAL keeps readers and the single writer apart; NORMAL sync is durable enough for a test
    // server and keeps each answer fast.
    if (!db_.Exec("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; "
                  "PRAGMA foreign_keys = ON;") ||
        !db_.Exec(kSchema)) {
        error = db_.LastError();
        return false;
    }
    return true;
}

CreateResult AccountStore::Create(const std::string& name, const PasswordRecord& password,
                                  const StartingNumbers& numbers) {
    // Held from the name check to the insert, so no other thread using this store can take the
    // name in between. Declared before the statements, it is released after they are destroyed.
    std::lock_guard lock(mutex_);
    Statement taken(db_.Handle(), "SELECT 1 FROM accounts WHERE name = ?1");
    if (taken.Bind(1, name).Step()) {
        return CreateResult::NameTaken;
    }
    // ?1 fills both name and nick_name, so the nick name starts out as the user name. Columns left
    // out take their defaults, such as the empty last_sign_day that lets the first check-in
    // through.
    Statement insert(
        db_.Handle(),
        "INSERT INTO accounts(name, nick_name, salt, hash, iterations, coin, integral, "
        "experience, sign_num, created) VALUES(?1, ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, "
        "strftime('%s', 'now'))");
    insert.Bind(1, name).BindBlob(2, password.salt).BindBlob(3, password.hash);
    insert.Bind(4, std::int64_t{password.iterations}).Bind(5, numbers.coin);
    insert.Bind(6, numbers.integral).Bind(7, numbers.experience).Bind(8, numbers.signNum);
    return insert.Run() ? CreateResult::Created : CreateResult::Failed;
}

bool AccountStore::Exists(const std::string& name) {
    std::lock_guard lock(mutex_);
    Statement query(db_.Handle(), "SELECT 1 FROM accounts WHERE name = ?1");
    return query.Bind(1, name).Step();
}

std::optional<std::pair<Account, PasswordRecord>> AccountStore::FindForLogin(
    const std::string& name) {
    std::lock_guard lock(mutex_);
    Statement query(db_.Handle(), std::string("SELECT ") + kAccountColumns +
                                      ", a.salt, a.hash, a.iterations FROM accounts a "
                                      "WHERE a.name = ?1");
    if (!query.Bind(1, name).Step()) {
        return std::nullopt;
    }
    PasswordRecord password{query.Text(9), query.Text(10), static_cast<int>(query.Int(11))};
    return std::make_pair(ReadAccount(query), std::move(password));
}

std::optional<std::string> AccountStore::StartSession(std::int64_t accountId, std::int64_t now) {
    auto token = NewSessionToken();
    if (!token) {
        return std::nullopt;
    }
    std::lock_guard lock(mutex_);
    Statement insert(db_.Handle(),
                     "INSERT INTO sessions(token_hash, account_id, created) VALUES(?1, ?2, ?3)");
    if (!insert.Bind(1, Sha256Hex(*token)).Bind(2, accountId).Bind(3, now).Run()) {
        return std::nullopt;
    }
    // The caller gets the plain token here; the stored row has only its hash, so it cannot be
    // fetched again later.
    return token;
}

std::optional<Account> AccountStore::FindByToken(const std::string& token) {
    // Turns away an empty token before any hashing or locking; CheckSession relies on this when an
    // ssid is required.
    if (token.empty()) {
        return std::nullopt;
    }
    std::lock_guard lock(mutex_);
    Statement query(db_.Handle(), std::string("SELECT ") + kAccountColumns +
                                      " FROM sessions s JOIN accounts a ON a.id = s.account_id "
                                      "WHERE s.token_hash = ?1");
    if (!query.Bind(1, Sha256Hex(token)).Step()) {
        return std::nullopt;
    }
    return ReadAccount(query);
}

std::optional<Account> AccountStore::FindById(std::int64_t accountId) {
    std::lock_guard lock(mutex_);
    Statement query(db_.Handle(),
                    std::string("SELECT ") + kAccountColumns + " FROM accounts a WHERE a.id = ?1");
    if (!query.Bind(1, accountId).Step()) {
        return std::nullopt;
    }
    return ReadAccount(query);
}

// An unknown name and a failed delete both give 0. The count belongs to the connection's latest
// change, so it is read under the same lock.
int AccountStore::RevokeSessions(const std::string& name) {
    std::lock_guard lock(mutex_);
    Statement remove(db_.Handle(),
                     "DELETE FROM sessions WHERE account_id IN "
                     "(SELECT id FROM accounts WHERE name = ?1)");
    return remove.Bind(1, name).Run() ? db_.Changes() : 0;
}

// The day test and the bonus are one UPDATE, so two requests for the same day cannot both be paid.
// Once last_sign_day equals day, the row no longer matches, 0 rows change and the result is
// AlreadySigned.
SignResult AccountStore::Sign(std::int64_t accountId, const std::string& day,
                              const StartingNumbers& bonus) {
    std::lock_guard lock(mutex_);
    Statement update(db_.Handle(),
                     "UPDATE accounts SET last_sign_day = ?2, sign_num = sign_num + 1, "
                     "coin = coin + ?3, integral = integral + ?4, experience = experience + ?5 "
                     "WHERE id = ?1 AND last_sign_day <> ?2");
    update.Bind(1, accountId).Bind(2, day).Bind(3, bonus.coin).Bind(4, bonus.integral);
    if (!update.Bind(5, bonus.experience).Run()) {
        return SignResult::Failed;
    }
    return db_.Changes() == 1 ? SignResult::Signed : SignResult::AlreadySigned;
}

// SQLite computes new values from the old row, so last_online in the CASE is still the previous
// report. With maxStep 600 and last_online 1000, a report at 1060 adds 60 and one at 2000 adds
// 600. A first report, or one whose time has not moved forward, adds nothing but still sets
// last_online.
bool AccountStore::AddOnlineTime(std::int64_t accountId, std::int64_t now, std::int64_t maxStep) {
    std::lock_guard lock(mutex_);
    Statement update(db_.Handle(),
                     "UPDATE accounts SET online_seconds = online_seconds + "
                     "CASE WHEN last_online > 0 AND ?2 > last_online "
                     "THEN min(?2 - last_online, ?3) ELSE 0 END, last_online = ?2 WHERE id = ?1");
    return update.Bind(1, accountId).Bind(2, now).Bind(3, maxStep).Run();
}

// Adding a server again only renews added; played keeps its value, which is 0 for a new row.
bool AccountStore::AddServer(std::int64_t accountId, const std::string& serverId,
                             std::int64_t now) {
    std::lock_guard lock(mutex_);
    Statement upsert(db_.Handle(),
                     "INSERT INTO account_servers(account_id, server_id, added) VALUES(?1, ?2, ?3) "
                     "ON CONFLICT(account_id, server_id) DO UPDATE SET added = ?3");
    return upsert.Bind(1, accountId).Bind(2, serverId).Bind(3, now).Run();
}

// A server played without having been added gets a row with added 0; for a known one only played
// changes.
bool AccountStore::RecordPlay(std::int64_t accountId, const std::string& serverId,
                              std::int64_t now) {
    std::lock_guard lock(mutex_);
    Statement upsert(
        db_.Handle(),
        "INSERT INTO account_servers(account_id, server_id, played) VALUES(?1, ?2, ?3) "
        "ON CONFLICT(account_id, server_id) DO UPDATE SET played = ?3");
    return upsert.Bind(1, accountId).Bind(2, serverId).Bind(3, now).Run();
}

// Servers never played have played 0 and so come after the played ones, latest added first;
// server_id settles ties, which keeps the order stable.
std::vector<std::string> AccountStore::Servers(std::int64_t accountId, bool playedOnly) {
    std::lock_guard lock(mutex_);
    Statement query(db_.Handle(),
                    "SELECT server_id FROM account_servers WHERE account_id = ?1 "
                    "AND (?2 = 0 OR played > 0) ORDER BY played DESC, added DESC, server_id");
    query.Bind(1, accountId).Bind(2, std::int64_t{playedOnly ? 1 : 0});
    std::vector<std::string> ids;
    while (query.Step()) {
        ids.push_back(query.Text(0));
    }
    return ids;
}

bool AccountStore::RecordReport(const std::string& action, const std::string& uuid,
                                const std::string& detail, std::int64_t now) {
    std::lock_guard lock(mutex_);
    Statement insert(db_.Handle(),
                     "INSERT INTO reports(action, uuid, detail, time) VALUES(?1, ?2, ?3, ?4)");
    return insert.Bind(1, action).Bind(2, uuid).Bind(3, detail).Bind(4, now).Run();
}

}  // namespace portal
