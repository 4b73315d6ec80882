#include "session/PrivilegeIcons.h"

#include <json/json.h>

#include <memory>

#include "config/TextNumber.h"

namespace session {
namespace {

constexpr int kGrow = 7;
constexpr int kGap = 2;
constexpr int kButtonWidth = 28;

std::string Text(const Json::Value& object, const char* key) {
    const Json::Value& value = object[key];
    if (value.isString()) {
        return value.asString();
    }
    if (value.isNumeric() || value.isBool()) {
        return value.asString();  // jsoncpp writes these as text without throwing
    }
    return {};
}

PrivilegeEntry ReadEntry(const Json::Value& element) {
    PrivilegeEntry entry;
    if (!element.isObject()) {
        return entry;
    }
    entry.type = Text(element, "type");
    entry.img = Text(element, "img");
    entry.hover_img = Text(element, "hover_img");
    entry.url = Text(element, "url");
    entry.title = Text(element, "title");
    entry.width = app::AtoiText(Text(element, "width"));
    entry.height = app::AtoiText(Text(element, "height"));
    return entry;
}

}  // namespace

std::optional<std::vector<PrivilegeEntry>> ReadPrivilegeList(const std::string& answer) {
    Json::CharReaderBuilder builder;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    if (!reader->parse(answer.data(), answer.data() + answer.size(), &root, &errors)) {
        return std::nullopt;
    }
    std::vector<PrivilegeEntry> entries;
    if (!root.isObject()) {
        return entries;
    }
    const Json::Value& res = root["res"];
    if (!res.isArray() && !res.isObject()) {
        return entries;
    }
    for (const Json::Value& element : res) {
        if (entries.size() == kPrivilegeButtonCount) {
            break;
        }
        entries.push_back(ReadEntry(element));
    }
    return entries;
}

std::array<IconPlace, kPrivilegeButtonCount> LayOutPrivilegeIcons(const IconRect& placeholder,
                                                                  bool signedIn,
                                                                  std::size_t iconCount) {
    std::array<IconPlace, kPrivilegeButtonCount> places;
    const int shift = signedIn ? kSignedInShift : 0;
    const std::size_t shown = signedIn ? iconCount : std::min(iconCount, kSignedOutIconCount);
    IconRect rect{placeholder.left + shift, placeholder.top, placeholder.width + kGrow,
                  placeholder.height + kGrow};
    for (std::size_t i = 0; i < places.size(); ++i) {
        places[i] = {rect, i < shown};
        rect = {rect.left + rect.width + kGap, rect.top, kButtonWidth, rect.height};
    }
    return places;
}

}  // namespace session
