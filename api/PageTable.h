#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "api/RequestTypes.h"

namespace api {

// The process-wide table of configured pages. An address once stored stays for the life of the
// process: storing a second one for the same page is refused (false).
bool StorePageAddress(URL_TYPE type, const std::string& address);
std::string StoredPageAddress(URL_TYPE type);

struct PageAddress {
    URL_TYPE type;
    std::string address;
    bool operator==(const PageAddress&) const = default;
};

// The addresses of a "user.getConfig" answer in reading order (find_pwd, change_face_log,
// change_pwd, privile_help, bbs_url, pay_url, exchange_url), a missing or null one as the empty
// text. Reading stops at the first member that is not a string. Nothing when the answer does not
// parse or its "res" is not an object with members.
std::vector<PageAddress> ReadPageAddresses(std::string_view answer);

// Stores the addresses of a configuration answer, keeping any already stored.
void StorePageAddresses(std::string_view answer);

}  // namespace api
