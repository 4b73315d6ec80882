#include <json/json.h>

#include <exception>
#include <memory>

#include "session/ServerEntry.h"

namespace session {
namespace {

// Text as the feed means it; numbers are accepted as their decimal text, anything else is empty.
std::string Text(const Json::Value& object, const char* key) {
    const Json::Value* value = object.find(key, key + std::char_traits<char>::length(key));
    if (value == nullptr) {
        return {};
    }
    switch (value->type()) {
        case Json::stringValue:
            return value->asString();
        case Json::intValue:
            return std::to_string(value->asLargestInt());
        case Json::uintValue:
            return std::to_string(value->asLargestUInt());
        default:
            return {};
    }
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
    Json::CharReaderBuilder builder;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    try {
        if (!reader->parse(answer.data(), answer.data() + answer.size(), &root, &errors) ||
            !root.isObject()) {
            return false;
        }
    } catch (const std::exception&) {
        return false;  // nesting deeper than the reader's limit
    }
    // Only an array is a list of servers; an element that is no object names no server.
    const Json::Value* res = root.find("res", "res" + 3);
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

}  // namespace session
