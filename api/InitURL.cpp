// Loads the configured page addresses from the portal, once per run.
#include "api/Answer.h"
#include "api/CommonUtils.h"
#include "api/PageTable.h"

namespace api {

// The row order in kKeys decides what survives an odd member, because the loop stops there. If
// "bbs_url" holds a number, the four addresses before it are returned and "pay_url" and
// "exchange_url" are not read. Moving a row therefore changes the result for such an answer.
std::vector<PageAddress> ReadPageAddresses(std::string_view answer) {
    static constexpr std::pair<URL_TYPE, const char*> kKeys[] = {
        {URL_FIND_PWD, "find_pwd"},     {URL_CHANGE_FACE_LOG, "change_face_log"},
        {URL_CHANGE_PWD, "change_pwd"}, {URL_PRIVILE_HELP, "privile_help"},
        {URL_BBS, "bbs_url"},           {URL_PAY, "pay_url"},
        {URL_EXCHANGE, "exchange_url"},
    };
    std::vector<PageAddress> addresses;
    const std::optional<Json::Value> root = ParseAnswer(answer);
    const Json::Value* res = root ? Member(*root, "res") : nullptr;
    if (res == nullptr || !res->isObject() || res->empty()) {
        return addresses;
    }
    for (const auto& [type, key] : kKeys) {
        std::optional<std::string> address = MemberText(*res, key, TextRule::kString);
        if (!address) {
            break;  // what was read before the odd member stays
        }
        addresses.push_back({type, std::move(*address)});
    }
    return addresses;
}

void StorePageAddresses(std::string_view answer) {
    for (const PageAddress& page : ReadPageAddresses(answer)) {
        StorePageAddress(page.type, page.address);
    }
}

}  // namespace api

// Fetches the configuration through GetRelateURL and hands the answer to the page table, which
// GetSpecURL and JumpSpecURL read. When the fetch fails, the table stays as it was.
void CCommonUtils::InitURL() {
    std::string answer;
    if (GetRelateURL(answer)) {
        api::StorePageAddresses(answer);
    }
}
