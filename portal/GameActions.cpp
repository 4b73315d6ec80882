/*
 * Answers the requests about game servers: adding and playing one, listing servers and games, and
 * redirecting to a portal address. Every handler checks the session first and returns its refusal
 * unchanged. Those that take a server id go through CheckServerRequest, write to the store, and
 * only then describe the server from the current feed. A stored id can outlive its feed entry, so
 * DescribeServer and PlayGame both have a fallback.
 */
#include "portal/Actions.h"
#include "portal/Feeds.h"

namespace portal {
namespace {

constexpr std::size_t kMaxServerIdBytes = 32;

// PlayUrl puts the id into an address without encoding it, so only characters that need no
// escaping there may pass.
bool IsServerId(const std::string& id) {
    if (id.empty() || id.size() > kMaxServerIdBytes) {
        return false;
    }
    for (const char c : id) {
        const bool allowed = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
                             (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
        if (!allowed) {
            return false;
        }
    }
    return true;
}

std::string PlayUrl(const ActionContext& context, const std::string& id) {
    return context.settings.origin + "/pages/play?server_id=" + id;
}

// The server as the feed describes it; one that left the feed keeps its id and play page.
Json::Value DescribeServer(const ActionContext& context, const Json::Value& feed,
                           const std::string& id) {
    Json::Value server = FindServer(feed, id);
    if (server.isObject()) {
        return server;
    }
    server = Json::Value(Json::objectValue);
    // The members are present but blank, so the entry has the same shape as one built by
    // ServerEntry.
    for (const char* member : {"gamename", "site", "open_time", "name", "quhao", "fuwuqi"}) {
        server[member] = "";
    }
    server["play_url"] = PlayUrl(context, id);
    server["id"] = id;
    return server;
}

// The signed-in account and a well-formed server id, or the refusal.
std::optional<HttpAnswer> CheckServerRequest(const ActionContext& context, SessionCheck& check) {
    check = CheckSession(context, true);
    if (check.refusal) {
        return check.refusal;
    }
    if (!IsServerId(context.fields.Get("server_id"))) {
        return JsonAnswer(Refusal("1", "server_error", "unknown server"));
    }
    return std::nullopt;
}

bool IsOwnAddress(const std::string& url, const std::string& origin) {
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        // Refuses spaces, control characters and non-ASCII bytes, since the text becomes the
        // redirect's location, where a line break could end the header. The cast matters because a
        // plain char may be negative for bytes from 0x80 up.
        if (byte <= 0x20 || byte >= 0x7F) {
            return false;
        }
    }
    if (url.compare(0, origin.size(), origin) != 0) {
        return false;
    }
    // "http://127.0.0.1:80@elsewhere/" shares the prefix but not the host.
    return url.size() == origin.size() || url[origin.size()] == '/' || url[origin.size()] == '?';
}

}  // namespace

HttpAnswer AddGameServer(const ActionContext& context) {
    SessionCheck check;
    if (auto refusal = CheckServerRequest(context, check)) {
        return *refusal;
    }
    const std::string id = context.fields.Get("server_id");
    if (!context.store.AddServer(check.account->id, id, context.now)) {
        return ErrorAnswer(500, "server_error", "could not store the server");
    }
    return JsonAnswer(Success(DescribeServer(context, ServersOf(context), id)));
}

HttpAnswer PlayGame(const ActionContext& context) {
    SessionCheck check;
    if (auto refusal = CheckServerRequest(context, check)) {
        return *refusal;
    }
    const std::string id = context.fields.Get("server_id");
    // Stored before the answer is built, so a client gets a play address only for a play that was
    // recorded.
    if (!context.store.RecordPlay(check.account->id, id, context.now)) {
        return ErrorAnswer(500, "server_error", "could not store the play");
    }
    // When the feed lacks the server, FindServer gives null and TextMember reads that as empty,
    // which selects the portal's own play page below.
    const std::string playUrl = TextMember(FindServer(ServersOf(context), id), "play_url");
    Json::Value res(Json::objectValue);
    res["server_id"] = id;
    res["play_url"] = playUrl.empty() ? PlayUrl(context, id) : playUrl;
    return JsonAnswer(Success(res));
}

HttpAnswer PlayedServers(const ActionContext& context) {
    const auto check = CheckSession(context, true);
    if (check.refusal) {
        return *check.refusal;
    }
    // Read once, so all the ids are described from the same feed.
    const Json::Value feed = ServersOf(context);
    Json::Value res(Json::arrayValue);
    for (const auto& id : context.store.Servers(check.account->id, true)) {
        res.append(DescribeServer(context, feed, id));
    }
    return JsonAnswer(Success(res));
}

HttpAnswer GameList(const ActionContext& context) {
    const auto check = CheckSession(context, true);
    if (check.refusal) {
        return *check.refusal;
    }
    return JsonAnswer(Success(GamesOf(ServersOf(context))));
}

HttpAnswer ServerList(const ActionContext& context) {
    const auto check = CheckSession(context, false);
    if (check.refusal) {
        return *check.refusal;
    }
    return JsonAnswer(Success(ServersOf(context)));
}

HttpAnswer OpenUrl(const ActionContext& context) {
    const auto check = CheckSession(context, false);
    if (check.refusal) {
        return *check.refusal;
    }
    std::string target = context.fields.Get("url");
    if (!IsOwnAddress(target, context.settings.origin)) {
        return ErrorAnswer(400, "bad_url", "only addresses of this portal are opened");
    }
    const std::string ssid = context.fields.Get("ssid");
    if (!ssid.empty()) {
        // For an address ending in "/pages/news?id=1" and the ssid "abc" the result ends in
        // "?id=1&ssid=abc"; without a query it would end in "?ssid=abc".
        target += target.find('?') == std::string::npos ? "?ssid=" : "&ssid=";
        target += PercentEncode(ssid);
    }
    HttpAnswer answer;
    answer.status = 302;
    answer.location = target;
    answer.contentType = "text/plain; charset=utf-8";
    return answer;
}

}  // namespace portal
