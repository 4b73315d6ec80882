#include "api/Answer.h"
#include "session/PortalClient.h"
#include "session/ServerEntry.h"

namespace session {
namespace {

// Texts as the feed means them; numbers read in their JSON spelling, arrays and objects as empty.
std::string Text(const Json::Value& object, const char* key) {
    return api::MemberText(object, key, api::TextRule::kScalar).value_or(std::string());
}

ServerEntry ReadEntry(const Json::Value& object) {
    ServerEntry entry;
    entry.gamename = Text(object, "gamename");
    entry.site = Text(object, "site");
    entry.open_time = Text(object, "open_time");
    entry.name = Text(object, "name");
    entry.play_url = Text(object, "play_url");
    entry.quhao = Text(object, "quhao");
    entry.id = Text(object, "id");
    entry.fuwuqi = Text(object, "fuwuqi");
    return entry;
}

}  // namespace

bool ParseServerFeed(const std::string& answer, std::vector<ServerEntry>& servers) {
    servers.clear();
    const std::optional<Json::Value> root = api::ParseAnswer(answer);
    if (!root || !root->isObject() || !api::IsSuccess(*root, api::TextRule::kScalar)) {
        return false;
    }
    // Only an array is a list of servers; an element that is no object names no server.
    const Json::Value* res = api::Member(*root, "res");
    if (res == nullptr || !res->isArray()) {
        return true;
    }
    for (const Json::Value& element : *res) {
        if (element.isObject()) {
            servers.push_back(ReadEntry(element));
        }
    }
    return true;
}

std::optional<std::vector<ServerEntry>> FetchServerList(PortalClient& portal,
                                                        const std::string& token) {
    std::string answer;
    std::vector<ServerEntry> servers;
    if (portal.GetRecentServerList(token, answer) < 0 || !ParseServerFeed(answer, servers)) {
        return std::nullopt;
    }
    return servers;
}

}  // namespace session
