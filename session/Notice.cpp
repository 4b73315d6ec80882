/*
 * Turns the portal's feed answers into notices and ads. ForEachElement parses the answer and hands
 * over its objects, and ReadRecord fills one record from a table that pairs JSON names with
 * fields. The list readers keep every readable record, while FirstShownNotice stops at the first
 * one fit for display and shortens its texts. The Fetch functions add the portal request in front,
 * and a failed request reads as an empty result.
 */
#include "session/Notice.h"

#include <json/json.h>

#include <optional>

#include "api/Answer.h"
#include "api/ExchangeHolds.h"
#include "config/TextNumber.h"
#include "session/NoticeRules.h"
#include "session/PortalClient.h"

namespace session {
namespace {

// Strings, and numbers and booleans in their JSON spelling; null or missing reads as empty text.
// An array or an object makes the element unreadable.
std::optional<std::string> TextMember(const Json::Value& object, const char* name) {
    return api::MemberText(object, name, api::TextRule::kScalar);
}

// Visits the elements of the answer's "res" array that are objects, in order, until `visit`
// returns false; nothing for any other answer.
template <typename Visit>
void ForEachElement(const std::string& answer, Visit visit) {
    // The parsed root must outlive the loop, since `res` points into it.
    const std::optional<Json::Value> root = api::ParseAnswer(answer);
    const Json::Value* res = root && root->isObject() ? api::Member(*root, "res") : nullptr;
    if (res == nullptr || !res->isArray()) {
        return;
    }
    for (const Json::Value& element : *res) {
        if (element.isObject() && !visit(element)) {
            return;
        }
    }
}

// Reads one element all or nothing: the number member goes through text first, then each table row
// is stored through its member pointer. A single unreadable member drops the whole record, so
// callers never see one half filled.
template <typename Record, std::size_t N>
std::optional<Record> ReadRecord(const Json::Value& element,
                                 const std::pair<const char*, std::string Record::*> (&texts)[N],
                                 const char* numberName, int Record::*number) {
    Record record;
    const std::optional<std::string> numberText = TextMember(element, numberName);
    if (!numberText) {
        return std::nullopt;
    }
    record.*number = app::AtoiText(*numberText);
    for (const auto& [name, field] : texts) {
        std::optional<std::string> text = TextMember(element, name);
        if (!text) {
            return std::nullopt;
        }
        record.*field = std::move(*text);
    }
    return record;
}

template <typename Record, std::size_t N>
std::vector<Record> ReadFeed(const std::string& answer,
                             const std::pair<const char*, std::string Record::*> (&texts)[N],
                             const char* numberName, int Record::*number) {
    std::vector<Record> records;
    ForEachElement(answer, [&](const Json::Value& element) {
        if (auto record = ReadRecord(element, texts, numberName, number)) {
            records.push_back(std::move(*record));
        }
        // An unreadable element is skipped and the walk goes on, so it does not cost the feed its
        // later elements.
        return true;
    });
    return records;
}

// The array length is deduced as N by the readers, so a new text field needs just a row here and
// its member in the struct.
const std::pair<const char*, std::string Notice::*> kNoticeTexts[] = {
    {"alert_title", &Notice::alert_title}, {"title", &Notice::title},
    {"content", &Notice::content},         {"source_url", &Notice::source_url},
    {"jump_url", &Notice::jump_url},
};

const std::pair<const char*, std::string Ad::*> kAdTexts[] = {
    {"img_url", &Ad::img_url}, {"img_url2", &Ad::img_url2}, {"over_img_url", &Ad::over_img_url},
    {"title", &Ad::title},     {"jump_url", &Ad::jump_url},
};

// Bytes of the form 10xxxxxx continue a character; any other byte starts one.
bool IsUtf8Continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

std::string BoundText(std::string text, std::size_t maxChars) {
    std::size_t chars = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        // Counts character starts and cuts at the start of the one past the limit, so no character
        // is split. With a limit of 2, "abc" stops at index 2 and becomes "ab" plus the ellipsis,
        // while "ab" ends the loop and returns unchanged.
        if (!IsUtf8Continuation(text[at]) && chars++ == maxChars) {
            text.resize(at);
            return text + "\xE2\x80\xA6";  // U+2026
        }
    }
    return text;
}

std::optional<Notice> FirstShownNotice(const std::string& answer) {
    std::optional<Notice> first;
    ForEachElement(answer, [&](const Json::Value& element) {
        first = ReadRecord(element, kNoticeTexts, "type", &Notice::type);
        if (first && !IsShownNotice(*first)) {
            first.reset();
        }
        // Returning false ends the walk, so a later element cannot overwrite the notice found; an
        // unreadable or unshown one leaves `first` empty and the search continues.
        return !first;
    });
    if (first) {
        first->title = BoundText(std::move(first->title), kNoticeTitleChars);
        first->content = BoundText(std::move(first->content), kNoticeBodyChars);
    }
    return first;
}

std::optional<Notice> FetchShownNotice(PortalClient& client) {
    std::string answer;
    return client.GetRemindInfo(answer) ? FirstShownNotice(answer) : std::nullopt;
}

std::vector<Notice> ReadNotices(const std::string& answer) {
    return ReadFeed(answer, kNoticeTexts, "type", &Notice::type);
}

std::vector<Ad> ReadAds(const std::string& answer) {
    return ReadFeed(answer, kAdTexts, "id", &Ad::id);
}

std::vector<Ad> FetchAds(PortalClient& client) {
    std::string answer;
    return client.GetADinfo(answer) ? ReadAds(answer) : std::vector<Ad>();
}

bool IsShownNotice(const Notice& notice) {
    return notice.type != 1 && notice.type != 2;
}

std::chrono::milliseconds NoticeFeedHeld() {
    return api::PortalHolds().Remaining({REQUEST_REMIND});
}

}  // namespace session
