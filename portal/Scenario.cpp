/*
 * Reads a test's JSON scenario into a ScenarioPatch and keeps the scenario in force. ParseScenario
 * hands each top-level member to ParseMember, which picks a parser by name; the parsers return an
 * error text, empty on success, and the first error discards what was read so far. ScenarioState
 * then merges accepted changes under its mutex and gives out copies, so readers never hold a
 * reference into shared state.
 */
#include "portal/Scenario.h"

#include <cctype>
#include <memory>

namespace portal {
namespace {

// The six-bit value of a base64 character, or -1. "=" also gives -1, so DecodeBase64 has to deal
// with padding before it calls this.
int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

bool ParseJson(const std::string& text, Json::Value& root) {
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    // A repeated key is an error instead of the last one winning unnoticed, and failIfExtra
    // likewise refuses text after the closing brace.
    builder["rejectDupKeys"] = true;
    builder["failIfExtra"] = true;
    std::string errors;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    return reader->parse(text.data(), text.data() + text.size(), &root, &errors);
}

// The type is tested first because asInt throws on values that do not fit an int, such as text
// that is not a number.
bool IsIntIn(const Json::Value& value, int low, int high) {
    return value.isInt() && value.asInt() >= low && value.asInt() <= high;
}

// Fills out member by member and returns an error text, empty on success. An unknown member is an
// error, so a misspelt name cannot pass as a scenario without effect.
std::string ParseOverride(const Json::Value& rule, ActionOverride& out) {
    if (!rule.isObject()) {
        return "an action's scenario must be an object";
    }
    for (const auto& member : rule.getMemberNames()) {
        const Json::Value& value = rule[member];
        if (member == "status") {
            if (!IsIntIn(value, 100, 599))
                return "status must be an integer from 100 to 599";
            out.status = value.asInt();
        } else if (member == "delay_ms") {
            if (!IsIntIn(value, 0, kMaxDelayMs))
                return "delay_ms must be 0 to 600000";
            out.delayMs = value.asInt();
        } else if (member == "body") {
            if (!value.isString())
                return "body must be a string";
            out.body = value.asString();
        } else if (member == "body_base64") {
            // JsonCpp lists member names in sorted order, so "body" is read before "body_base64",
            // and the latter wins when both are given.
            const auto bytes = value.isString() ? DecodeBase64(value.asString()) : std::nullopt;
            if (!bytes)
                return "body_base64 must be base64 text";
            out.body = *bytes;
        } else if (member == "retry_after") {
            // The text becomes a header value, where a line break would end the header early.
            if (!value.isString() || value.asString().find_first_of("\r\n") != std::string::npos)
                return "retry_after must be one line of text";
            out.retryAfter = value.asString();
        } else {
            return "unknown member of an action's scenario: " + member;
        }
    }
    return {};
}

std::string ParseActions(const Json::Value& actions, Scenario& out) {
    if (!actions.isObject()) {
        return "actions must be an object";
    }
    for (const auto& name : actions.getMemberNames()) {
        ActionOverride action;
        // Puts the action's name before the message, so the sender can tell which override was
        // refused.
        if (auto error = ParseOverride(actions[name], action); !error.empty()) {
            return name + ": " + error;
        }
        out.actions[name] = action;
    }
    return {};
}

// {"day": days after today, "time": "HH:MM" or "HH:MM:SS"} on the portal's local clock.
std::optional<std::time_t> OpenAt(const Json::Value& at, std::time_t now) {
    if (!at.isObject() || at.size() != 2 || !IsIntIn(at["day"], -366, 366) ||
        !at["time"].isString()) {
        return std::nullopt;
    }
    const std::string clock = at["time"].asString();
    int parts[3] = {0, 0, 0};
    // "10:00" gives (5 + 1) / 3 = 2 parts and "10:00:30" gives (8 + 1) / 3 = 3. The result is only
    // used once the length is known to be 5 or 8.
    const std::size_t count = (clock.size() + 1) / 3;
    if (clock.size() != 5 && clock.size() != 8) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < count; ++i) {
        // Each part takes three characters, two digits and a colon, so part i starts at 3 * i. The
        // last part has no colon to check.
        const char* two = clock.c_str() + 3 * i;
        if (!std::isdigit(static_cast<unsigned char>(two[0])) ||
            !std::isdigit(static_cast<unsigned char>(two[1])) || (i + 1 < count && two[2] != ':')) {
            return std::nullopt;
        }
        parts[i] = (two[0] - '0') * 10 + (two[1] - '0');
    }
    const int hour = parts[0];
    const int minute = parts[1];
    const int second = parts[2];
    if (hour > 23 || minute > 59 || second > 59) {
        return std::nullopt;
    }
    std::tm tm{};
    localtime_r(&now, &tm);
    // May run past the month's end: day 1 on 31 January gives 32, which mktime turns into 1
    // February. Adding calendar days instead of 86400 seconds keeps the clock time right across a
    // daylight saving change.
    tm.tm_mday += at["day"].asInt();
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // Negative lets mktime work out whether daylight saving applies on the target day; the value
    // localtime_r set belongs to today.
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

// Takes servers by value because the entries are rewritten in place before they are moved into
// out.
std::string ParseServers(Json::Value servers, std::time_t now, Scenario& out) {
    if (!servers.isArray()) {
        return "servers must be an array";
    }
    for (auto& server : servers) {
        // Entries that are not objects stay in the array unchanged.
        if (!server.isObject()) {
            continue;
        }
        if (server.isMember("open_in_minutes")) {
            const Json::Value minutes = server["open_in_minutes"];
            if (!IsIntIn(minutes, -100000, 100000)) {
                return "open_in_minutes must be an integer";
            }
            // Stored as decimal text in seconds: with now at 1000 and 5 minutes, open_time is
            // "1300". The relative member is then removed, leaving just the absolute time.
            server["open_time"] =
                std::to_string(static_cast<long long>(now) + 60LL * minutes.asInt());
            server.removeMember("open_in_minutes");
        }
        // Handled second, so open_at overrides open_in_minutes when a server has both.
        if (server.isMember("open_at")) {
            const std::optional<std::time_t> at = OpenAt(server["open_at"], now);
            if (!at) {
                return "open_at must be {\"day\": days from today, \"time\": \"HH:MM[:SS]\"}";
            }
            server["open_time"] = std::to_string(static_cast<long long>(*at));
            server.removeMember("open_at");
        }
    }
    out.servers = std::move(servers);
    return {};
}

std::string ParseUpdate(const Json::Value& update, Scenario& out) {
    constexpr const char* kShape =
        "update must be {\"version\": text, \"file_path\": text, \"signed_version\": text, "
        "\"signature\": bool, \"tamper\": bool, \"extra_bytes\": count, \"cut_after\": count}";
    if (!update.isObject() || !update["version"].isString()) {
        return kShape;
    }
    // Starting values for members the body leaves out: signature is on, tamper is off, and no
    // extra bytes are asked for.
    UpdateAnnouncement announcement{update["version"].asString(), {}, {}, true, false, 0, {}};
    for (const auto& name : update.getMemberNames()) {
        const Json::Value& value = update[name];
        // Worked out for each member but used only by the two count members. The isUInt test comes
        // first so that asUInt is not called on other types; the limit is 1073741824.
        const bool count = value.isUInt() && value.asUInt() <= (1u << 30);
        if (name == "version") {
            continue;  // read above
        }
        if (name == "file_path" && value.isString()) {
            announcement.filePath = value.asString();
        } else if (name == "signed_version" && value.isString()) {
            announcement.signedVersion = value.asString();
        } else if (name == "signature" && value.isBool()) {
            announcement.signature = value.asBool();
        } else if (name == "tamper" && value.isBool()) {
            announcement.tamper = value.asBool();
        } else if (name == "extra_bytes" && count) {
            announcement.extraBytes = value.asUInt();
        } else if (name == "cut_after" && count) {
            announcement.cutAfter = value.asUInt();
        } else {
            // Reached for an unknown name and also for a known name with the wrong type, since
            // each branch tests both.
            return kShape;
        }
    }
    out.update = std::move(announcement);
    return {};
}

// Writes one top-level member into patch and returns an error text, empty on success. It may leave
// earlier members set when it fails; ParseScenario clears them.
std::string ParseMember(const std::string& name, const Json::Value& value, std::time_t now,
                        ScenarioPatch& patch) {
    Scenario& out = patch.changes;
    if (name == "actions")
        return ParseActions(value, out);
    if (name == "servers")
        return ParseServers(value, now, out);
    if (name == "update")
        return ParseUpdate(value, out);
    if (name == "revoke_tokens_of") {
        if (!value.isString())
            return "revoke_tokens_of must be a user name";
        patch.revokeTokensOf = value.asString();
        return {};
    }
    // The three feeds differ only in where they are stored, so the name selects a pointer to the
    // target member of this patch.
    const std::map<std::string, std::optional<Json::Value>*> feeds = {
        {"notices", &out.notices}, {"ads", &out.ads}, {"privileges", &out.privileges}};
    if (const auto feed = feeds.find(name); feed != feeds.end()) {
        if (!value.isArray())
            return name + " must be an array";
        *feed->second = value;
        return {};
    }
    if (name == "config") {
        if (!value.isObject())
            return "config must be an object";
        out.config = value;
        return {};
    }
    return "unknown scenario member: " + name;
}

}  // namespace

// The caller passes now, so relative times in one body share the same base. Nothing takes effect
// here: the caller has to merge changes and act on revokeTokensOf.
ScenarioPatch ParseScenario(const std::string& body, std::time_t now) {
    ScenarioPatch patch;
    Json::Value root;
    if (!ParseJson(body, root) || !root.isObject()) {
        patch.error = "the scenario must be a JSON object";
        return patch;
    }
    for (const auto& name : root.getMemberNames()) {
        patch.error = ParseMember(name, root[name], now, patch);
        if (!patch.error.empty()) {
            // Members parsed before the bad one are dropped, so a refused patch carries nothing
            // but its error.
            patch.changes = {};
            patch.revokeTokensOf.reset();
            return patch;
        }
    }
    return patch;
}

// Members that are not set leave the current value alone, while a set one replaces it whole, even
// with an empty array. An action's override is also replaced whole: sending only a status for an
// action drops its earlier delay.
void ScenarioState::Merge(const Scenario& changes) {
    std::lock_guard lock(mutex_);
    for (const auto& [name, action] : changes.actions) {
        current_.actions[name] = action;
    }
    if (changes.servers)
        current_.servers = changes.servers;
    if (changes.notices)
        current_.notices = changes.notices;
    if (changes.ads)
        current_.ads = changes.ads;
    if (changes.privileges)
        current_.privileges = changes.privileges;
    if (changes.config)
        current_.config = changes.config;
    if (changes.update)
        current_.update = changes.update;
}

void ScenarioState::Reset() {
    std::lock_guard lock(mutex_);
    current_ = {};
}

// Copies the whole scenario under the lock, so the caller sees one consistent state even if a
// Merge follows.
Scenario ScenarioState::Snapshot() const {
    std::lock_guard lock(mutex_);
    return current_;
}

std::optional<ActionOverride> ScenarioState::OverrideFor(const std::string& action) const {
    std::lock_guard lock(mutex_);
    const auto found = current_.actions.find(action);
    if (found == current_.actions.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::optional<std::string> DecodeBase64(const std::string& text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        // Counts 0, 1 or 2 trailing "=" and only in the last group. Anywhere else "=" reaches
        // Base64Value and fails the decode.
        const int padding =
            last ? (text[i + 3] == '=') + (text[i + 2] == '=' && text[i + 3] == '=') : 0;
        unsigned int group = 0;
        for (int k = 0; k < 4; ++k) {
            const int value = k >= 4 - padding ? 0 : Base64Value(text[i + k]);
            if (value < 0) {
                return std::nullopt;
            }
            // Four six-bit values make 24 bits. "TWE=" has 19, 22, 4 and a padding 0, giving
            // 0x4D6100; with one padding character the first two bytes are kept, "Ma".
            group = group << 6 | static_cast<unsigned int>(value);
        }
        bytes.push_back(static_cast<char>(group >> 16));
        if (padding < 2)
            bytes.push_back(static_cast<char>(group >> 8 & 0xFF));
        if (padding < 1)
            bytes.push_back(static_cast<char>(group & 0xFF));
    }
    return bytes;
}

}  // namespace portal
