#pragma once

#include <json/json.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Reading the portal's answers. An answer is one JSON object; its verdict is "error" (text
// holding a decimal integer, 0 or missing for success), "code" and "msg", and its payload "res".
// Everything here is total: odd input gives an empty result, never an exception, so an answer
// can be read on any thread, the window's included.
//
//   const std::optional<Json::Value> root = api::ParseAnswer(answer);
//   if (!root || !api::IsSuccess(*root, api::TextRule::kScalar)) return;   // failed or refused
//   const Json::Value* res = api::Member(*root, "res");                     // null pointer: odd
//   std::optional<std::string> name = api::MemberText(*res, "name", api::TextRule::kString);
namespace api {

// Real answers are a few kilobytes and a few levels deep; the bounds keep a hostile answer from
// exhausting memory or the stack. The size bound is the transport's.
inline constexpr std::size_t kMaxAnswerBytes = 8 * 1024 * 1024;
inline constexpr int kMaxAnswerDepth = 64;

// The answer's JSON value; empty when the text is not JSON, is larger than kMaxAnswerBytes or
// nests arrays and objects deeper than kMaxAnswerDepth. The top level may be of any type.
std::optional<Json::Value> ParseAnswer(std::string_view text);

// How a caller turns a member into text. Null (and so a missing member) always reads as the empty
// text; arrays and objects never read.
enum class TextRule {
    kString,           // strings only (configured page addresses)
    kStringOrBoolean,  // strings, and booleans as "true" / "false" (the profile)
    kScalar,           // strings, and numbers and booleans in their JSON spelling (verdicts)
};

std::optional<std::string> ReadText(const Json::Value& value, TextRule rule);

// A member of an object. A null value reads as an object without members, and a missing member
// as null. Null pointer when the value is neither an object nor null.
const Json::Value* Member(const Json::Value& object, std::string_view name);

// Member, then ReadText; empty when either does not read.
std::optional<std::string> MemberText(const Json::Value& object, std::string_view name,
                                      TextRule rule);

// The verdict "error" of an answer as atoi reads its text (0 when it has no leading number);
// empty when it does not read as text under the rule. A missing "error" is 0.
std::optional<int> ErrorNumber(const Json::Value& root, TextRule rule);

// True when the answer's "error" reads under the rule and is 0.
bool IsSuccess(const Json::Value& root, TextRule rule);

}  // namespace api
