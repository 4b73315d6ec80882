// The answer reader on arbitrary bytes: it must never throw or crash, and what it gives back must
// hold to its bounds and read under every text rule.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "api/Answer.h"
#include "api/PageTable.h"

namespace {

int Depth(const Json::Value& value) {
    int deepest = 0;
    if (value.isArray() || value.isObject()) {
        for (const Json::Value& child : value) {
            const int depth = Depth(child);
            deepest = depth > deepest ? depth : deepest;
        }
        return deepest + 1;
    }
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<Json::Value> root = api::ParseAnswer(text);
    api::ReadPageAddresses(text);
    if (!root) {
        return 0;
    }
    if (Depth(*root) > api::kMaxAnswerDepth) {
        std::abort();
    }
    for (const api::TextRule rule :
         {api::TextRule::kString, api::TextRule::kStringOrBoolean, api::TextRule::kScalar}) {
        api::IsSuccess(*root, rule);
        api::MemberText(*root, "code", rule);
        if (const Json::Value* res = api::Member(*root, "res")) {
            api::MemberText(*res, "ssid", rule);
        }
    }
    return 0;
}
