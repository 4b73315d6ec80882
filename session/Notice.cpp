#include "session/Notice.h"

#include <json/json.h>

#include <memory>
#include <optional>

#include "config/TextNumber.h"

namespace session {
namespace {

// Strings as they are, integers as their decimal text, null or missing as empty text; any other
// kind of member makes the element unreadable.
std::optional<std::string> TextMember(const Json::Value& object, const char* name) {
    const Json::Value* member = object.find(name, name + std::char_traits<char>::length(name));
    if (member == nullptr || member->isNull()) {
        return std::string();
    }
    if (member->isString()) {
        return member->asString();
    }
    if (member->isInt64()) {
        return std::to_string(member->asInt64());
    }
    if (member->isUInt64()) {
        return std::to_string(member->asUInt64());
    }
    return std::nullopt;
}

// The elements of the answer's "res" array that are objects; nothing for any other answer.
std::vector<const Json::Value*> FeedElements(const std::string& answer, Json::Value& root) {
    Json::CharReaderBuilder builder;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    try {
        if (!reader->parse(answer.data(), answer.data() + answer.size(), &root, &errors) ||
            !root.isObject()) {
            return {};
        }
    } catch (const std::exception&) {  // the reader throws on nesting too deep
        return {};
    }
    const Json::Value* res = root.find("res", "res" + 3);
    if (res == nullptr || !res->isArray()) {
        return {};
    }
    std::vector<const Json::Value*> elements;
    for (const Json::Value& element : *res) {
        if (element.isObject()) {
            elements.push_back(&element);
        }
    }
    return elements;
}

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
    Json::Value root;
    std::vector<Record> records;
    for (const Json::Value* element : FeedElements(answer, root)) {
        if (auto record = ReadRecord(*element, texts, numberName, number)) {
            records.push_back(std::move(*record));
        }
    }
    return records;
}

const std::pair<const char*, std::string Notice::*> kNoticeTexts[] = {
    {"alert_title", &Notice::alert_title}, {"title", &Notice::title},
    {"content", &Notice::content},         {"source_url", &Notice::source_url},
    {"jump_url", &Notice::jump_url},
};

const std::pair<const char*, std::string Ad::*> kAdTexts[] = {
    {"img_url", &Ad::img_url}, {"img_url2", &Ad::img_url2}, {"over_img_url", &Ad::over_img_url},
    {"title", &Ad::title},     {"jump_url", &Ad::jump_url},
};

}  // namespace

std::vector<Notice> ReadNotices(const std::string& answer) {
    return ReadFeed(answer, kNoticeTexts, "type", &Notice::type);
}

std::vector<Ad> ReadAds(const std::string& answer) {
    return ReadFeed(answer, kAdTexts, "id", &Ad::id);
}

bool IsShownNotice(const Notice& notice) {
    return notice.type != 1 && notice.type != 2;
}

}  // namespace session
