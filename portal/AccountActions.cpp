/*
 * Answers the account requests of the web API: registration, login, profile, daily check-in,
 * online time and the close report. A handler reads the request fields, checks the session or
 * credentials where it needs them, calls the store and builds a JSON answer. Refusals made here go
 * out as HTTP 200 with error "1", while ErrorAnswer reports hashing and storage failures as a 500.
 * Accounts and sessions live in the store; the handlers themselves keep only one cached dummy hash
 * between requests.
 */
#include <cctype>
#include <ctime>

#include "portal/Actions.h"

namespace portal {
namespace {

// Counted in bytes, not characters: a name of three-byte UTF-8 characters can hold 21 of them.
constexpr std::size_t kMaxNameBytes = 64;
// Checked before hashing in both Register and Login, so the hash does not run over arbitrarily
// long input.
constexpr std::size_t kMaxPasswordBytes = 256;
// The most online time one report can add: the launcher reports far more often than this.
constexpr std::int64_t kMaxOnlineStep = 600;
// In field order: coin 0, integral 5, experience 10. Sign does not use the last number; it adds 1
// to sign_num itself.
constexpr StartingNumbers kSignBonus{0, 5, 10, 0};

bool HasControlBytes(const std::string& text) {
    for (const char c : text) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would count as below
        // 0x20 without the cast.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            return true;
        }
    }
    return false;
}

HttpAnswer Refuse(const std::string& code, const std::string& msg) {
    return JsonAnswer(Refusal("1", code, msg));
}

HttpAnswer LoginError() {
    return Refuse("login_error", "wrong user name or password");
}

// A fresh session and the profile that carries it.
HttpAnswer SignedIn(const ActionContext& context, const Account& account) {
    const auto token = context.store.StartSession(account.id, context.now);
    if (!token) {
        return ErrorAnswer(500, "server_error", "could not start a session");
    }
    return JsonAnswer(Success(ProfileJson(account, *token, context.settings.origin)));
}

// The day turns at midnight in the server's local time zone. The store compares this text as it
// stands with the day of the last check-in.
std::string Today(std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    char day[16];
    std::strftime(day, sizeof day, "%Y-%m-%d", &local);
    return day;
}

// Whatever the name, a login costs one password hash, so timing does not tell names apart.
void SpendOneHash(const ActionContext& context, const std::string& password) {
    // Hashed once, on first use, with the iteration count that new accounts get, so that verifying
    // against it takes comparable work. The result of that check is dropped.
    static const auto dummy = HashPassword("orvix", context.settings.passwordIterations);
    if (dummy) {
        VerifyPassword(password, *dummy);
    }
}

}  // namespace

HttpAnswer Register(const ActionContext& context) {
    const std::string name = context.fields.Get("userName");
    const std::string password = context.fields.Get("password");
    if (name.empty() || password.empty()) {
        return Refuse("reg_error", name.empty() ? "empty user name" : "empty password");
    }
    if (name.size() > kMaxNameBytes || HasControlBytes(name) ||
        password.size() > kMaxPasswordBytes) {
        return Refuse("reg_error", "user name or password not allowed");
    }
    // Spares the costly hash for a name already taken. It does not reserve the name: Create looks
    // again under its lock, and a request that lost the race gets the same answer from there.
    if (context.store.Exists(name)) {
        return Refuse("username_exists", "username_exists");
    }
    const auto record = HashPassword(password, context.settings.passwordIterations);
    if (!record) {
        return ErrorAnswer(500, "server_error", "could not hash the password");
    }
    switch (context.store.Create(name, *record, {})) {
        case CreateResult::NameTaken:
            return Refuse("username_exists", "username_exists");
        case CreateResult::Failed:
            return ErrorAnswer(500, "server_error", "could not store the account");
        case CreateResult::Created:
            break;
    }
    // Create returns no id, so the account is read back to open its session.
    const auto created = context.store.FindForLogin(name);
    if (!created) {
        return ErrorAnswer(500, "server_error", "could not read the account");
    }
    return SignedIn(context, created->first);
}

// A non-empty ssid takes precedence: it is checked and handed back unchanged with no new session,
// and a failed check does not fall back to the name and password.
HttpAnswer Login(const ActionContext& context) {
    const std::string ssid = context.fields.Get("ssid");
    if (!ssid.empty()) {
        const auto check = CheckSession(context, true);
        if (check.refusal) {
            return *check.refusal;
        }
        return JsonAnswer(Success(ProfileJson(*check.account, ssid, context.settings.origin)));
    }
    const std::string name = context.fields.Get("userName");
    const std::string password = context.fields.Get("password");
    if (name.empty() || password.empty() || password.size() > kMaxPasswordBytes) {
        return LoginError();
    }
    const auto found = context.store.FindForLogin(name);
    if (!found) {
        SpendOneHash(context, password);
        return LoginError();
    }
    if (!VerifyPassword(password, found->second)) {
        return LoginError();
    }
    return SignedIn(context, found->first);
}

HttpAnswer UserExist(const ActionContext& context) {
    const std::string name = context.fields.Get("userName");
    Json::Value res(Json::objectValue);
    res["userName"] = name;
    // An empty name gives "0" without a query.
    res["exist"] = !name.empty() && context.store.Exists(name) ? "1" : "0";
    return JsonAnswer(Success(res));
}

HttpAnswer UserInfo(const ActionContext& context) {
    const auto check = CheckSession(context, true);
    if (check.refusal) {
        return *check.refusal;
    }
    const std::string ssid = context.fields.Get("ssid");
    return JsonAnswer(Success(ProfileJson(*check.account, ssid, context.settings.origin)));
}

HttpAnswer UserSign(const ActionContext& context) {
    const auto check = CheckSession(context, true);
    if (check.refusal) {
        return *check.refusal;
    }
    switch (context.store.Sign(check.account->id, Today(context.now), kSignBonus)) {
        case SignResult::AlreadySigned:
            return Refuse("already_signed", "already signed in today");
        case SignResult::Failed:
            return ErrorAnswer(500, "server_error", "could not store the check-in");
        case SignResult::Signed:
            break;
    }
    // check.account was read before the bonus was added, so the profile needs a fresh read.
    const auto account = context.store.FindById(check.account->id);
    if (!account) {
        return ErrorAnswer(500, "server_error", "could not read the account");
    }
    const std::string ssid = context.fields.Get("ssid");
    return JsonAnswer(Success(ProfileJson(*account, ssid, context.settings.origin)));
}

HttpAnswer UpdateOnlineTime(const ActionContext& context) {
    const auto check = CheckSession(context, true);
    if (check.refusal) {
        return *check.refusal;
    }
    const auto id = check.account->id;
    if (!context.store.AddOnlineTime(id, context.now, kMaxOnlineStep)) {
        return ErrorAnswer(500, "server_error", "could not store the online time");
    }
    const auto account = context.store.FindById(id);
    Json::Value res(Json::objectValue);
    res["online_time"] = std::to_string(account ? account->onlineSeconds : 0);
    return JsonAnswer(Success(res));
}

// The session is optional: without an ssid the report is stored with an empty name, but an unknown
// ssid is refused and nothing is stored.
HttpAnswer CloseBox(const ActionContext& context) {
    const auto check = CheckSession(context, false);
    if (check.refusal) {
        return *check.refusal;
    }
    context.store.RecordReport("user.closeBox", context.fields.Get("uuid"),
                               check.account ? check.account->name : "", context.now);
    return JsonAnswer(Success(Json::Value(Json::objectValue)));
}

}  // namespace portal
