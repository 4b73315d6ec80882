/*
 * Turns the raw text of an answer into a JSON tree and reads members and the verdict out of it.
 * ParseAnswer bounds size and nesting before the recursive reader sees the text. From the tree,
 * Member picks a value and ReadText converts it under the caller's rule; MemberText chains the
 * two, ErrorNumber makes an int of the "error" text, and IsSuccess compares that with 0. A step
 * that cannot read gives an empty optional or a null pointer, which the next one passes on. The
 * functions keep no state between calls.
 */
#include "api/Answer.h"

#include <climits>
#include <cstdlib>
#include <memory>

namespace api {
namespace {

// The deepest nesting of arrays and objects outside strings. Stops counting once past the limit,
// so the walk costs one pass at most.
bool NestsWithin(std::string_view text, int limit) {
    // Never drops below 0, so surplus closing brackets at the front cannot make room for deeper
    // nesting later on.
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            // An escape covers exactly one character: in "a\"[" the inner quote does not end the
            // string, and the bracket after it is not counted.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With a limit of 64, the 64th open bracket passes and the 65th ends the walk. The two
            // kinds are not matched against each other; syntax is left to the reader.
            if (++depth > limit) {
                return false;
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return true;
}

}  // namespace

std::optional<Json::Value> ParseAnswer(std::string_view text) {
    if (text.size() > kMaxAnswerBytes || !NestsWithin(text, kMaxAnswerDepth)) {
        return std::nullopt;
    }
    // jsoncpp throws when its stackLimit is passed instead of reporting a failed parse; the catch
    // turns that into the same empty result.
    try {
        Json::CharReaderBuilder builder;
        // A second bound inside the reader, in case its idea of nesting differs from ours.
        builder["stackLimit"] = kMaxAnswerDepth * 2;
        const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        Json::Value root;
        if (!reader->parse(text.data(), text.data() + text.size(), &root, nullptr)) {
            return std::nullopt;
        }
        return root;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<std::string> ReadText(const Json::Value& value, TextRule rule) {
    switch (value.type()) {
        case Json::nullValue:
            return std::string();
        case Json::stringValue:
            return value.asString();
        case Json::booleanValue:
            if (rule == TextRule::kString) {
                return std::nullopt;
            }
            return std::string(value.asBool() ? "true" : "false");
        case Json::intValue:
        case Json::uintValue:
        case Json::realValue:
            if (rule != TextRule::kScalar) {
                return std::nullopt;
            }
            return value.asString();
        default:
            return std::nullopt;
    }
}

// The pointer leads into the given object or to jsoncpp's shared null value, so it is valid only
// while the object lives and is not changed.
const Json::Value* Member(const Json::Value& object, std::string_view name) {
    if (object.isNull()) {
        return &Json::Value::nullSingleton();
    }
    if (!object.isObject()) {
        return nullptr;
    }
    const Json::Value* member = object.find(name.data(), name.data() + name.size());
    return member != nullptr ? member : &Json::Value::nullSingleton();
}

std::optional<std::string> MemberText(const Json::Value& object, std::string_view name,
                                      TextRule rule) {
    const Json::Value* member = Member(object, name);
    return member != nullptr ? ReadText(*member, rule) : std::nullopt;
}

std::optional<int> ErrorNumber(const Json::Value& root, TextRule rule) {
    const std::optional<std::string> text = MemberText(root, "error", rule);
    if (!text) {
        return std::nullopt;
    }
    // atoi's reading, with out-of-range numbers held at the int limits.
    const long number = std::strtol(text->c_str(), nullptr, 10);
    // Narrowing without the clamp could turn an error into success: with a 64-bit long,
    // "4294967296" would become 0. Here it gives 2147483647.
    if (number > INT_MAX) {
        return INT_MAX;
    }
    if (number < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(number);
}

// An empty object and a bare null both lead to the empty text, then to 0, and so count as success.
// A top-level array has no readable members and gives false.
bool IsSuccess(const Json::Value& root, TextRule rule) {
    const std::optional<int> error = ErrorNumber(root, rule);
    return error && *error == 0;
}

}  // namespace api
