/*
 * Reads the portal's privilege list and works out where its icon buttons go. The two halves meet
 * only in the caller: ReadPrivilegeList turns an answer into entries, and LayOutPrivilegeIcons
 * needs just their number, the placeholder and whether the player is signed in. Both are bounded
 * by kPrivilegeButtonCount, so an entry's index is also the index of its place. Neither keeps
 * state between calls.
 */
#include "session/PrivilegeIcons.h"

#include <json/json.h>

#include "api/Answer.h"
#include "config/TextNumber.h"

namespace session {
namespace {

constexpr int kGrow = 7;
constexpr int kGap = 2;
constexpr int kButtonWidth = 28;

// Strings, and numbers and booleans in their JSON spelling; anything else is empty.
std::string Text(const Json::Value& object, const char* key) {
    return api::MemberText(object, key, api::TextRule::kScalar).value_or(std::string());
}

// An element that is not an object still yields an entry, with empty texts and zero sizes, so the
// entries after it keep their positions.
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
    const std::optional<Json::Value> root = api::ParseAnswer(answer);
    if (!root) {
        return std::nullopt;
    }
    std::vector<PrivilegeEntry> entries;
    const Json::Value* res = root->isObject() ? api::Member(*root, "res") : nullptr;
    if (res == nullptr || (!res->isArray() && !res->isObject())) {
        return entries;
    }
    // "res" may also be an object; its member values are then read like array elements and their
    // keys are dropped.
    for (const Json::Value& element : *res) {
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
    // With five icons, three show when signed out and five when signed in. A count above six shows
    // all six places, since the loop ends there.
    const std::size_t shown = signedIn ? iconCount : std::min(iconCount, kSignedOutIconCount);
    IconRect rect{placeholder.left + shift, placeholder.top, placeholder.width + kGrow,
                  placeholder.height + kGrow};
    for (std::size_t i = 0; i < places.size(); ++i) {
        places[i] = {rect, i < shown};
        // Only the first place has the grown width; the later ones keep its top and grown height.
        // A placeholder at left 10 and 28 wide gives a first place 35 wide, the second at 10 + 35
        // + 2 = 47 and the third at 47 + 28 + 2 = 77. Hidden places are laid out too, so showing
        // one later moves nothing.
        rect = {rect.left + rect.width + kGap, rect.top, kButtonWidth, rect.height};
    }
    return places;
}

}  // namespace session
