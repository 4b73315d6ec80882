/*
 * Makes names that do not collide within a run and signs accounts up through the client's own
 * registration call.
 */
#include "tests/support/PortalAccounts.h"

#include <atomic>

#include "api/Answer.h"
#include "api/CommonUtils.h"

namespace testsupport {

std::string UniqueName(const std::string& stem) {
    static std::atomic<int> counter{0};
    // With the stem "kim" at time 1700000000, the first call gives "kim1700000000_1".
    return stem + std::to_string(CCommonUtils::GetCurrentUnixTime()) + "_" +
           std::to_string(++counter);
}

std::string RegisterAccount(const std::string& name, const std::string& password) {
    std::string answer;
    if (CCommonUtils::Register(name, password, answer) != 1) {
        return {};
    }
    const std::optional<Json::Value> root = api::ParseAnswer(answer);
    if (!root || !api::IsSuccess(*root, api::TextRule::kString)) {
        return {};
    }
    // An answer that reports success but lacks "res" or "ssid" also gives an empty token.
    const Json::Value* res = api::Member(*root, "res");
    return res ? api::MemberText(*res, "ssid", api::TextRule::kString).value_or("") : "";
}

}  // namespace testsupport
