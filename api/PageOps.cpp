// The table of configured portal pages, and the feeds without fields of their own.
#include <map>
#include <mutex>

#include "api/CommonUtils.h"
#include "api/PageTable.h"
#include "api/QueryEncoding.h"
#include "api/WebAddress.h"
#include "platform/DebugLog.h"
#include "platform/Shell.h"

namespace api {

namespace {
// Guards pageTable; both functions below take it for their whole body.
std::mutex tableMutex;
std::map<URL_TYPE, std::string> pageTable;
}  // namespace

bool StorePageAddress(URL_TYPE type, const std::string& address) {
    std::lock_guard lock(tableMutex);
    // emplace leaves an existing entry untouched and reports false in `second`, which is how the
    // first address stored for a page is kept.
    return pageTable.emplace(type, address).second;
}

std::string StoredPageAddress(URL_TYPE type) {
    std::lock_guard lock(tableMutex);
    const auto found = pageTable.find(type);
    // The text is copied while the lock is still held, so the caller's string does not depend on
    // the table afterwards.
    return found == pageTable.end() ? std::string() : found->second;
}

}  // namespace api

std::string CCommonUtils::GetSpecURL(URL_TYPE type) {
    return api::StoredPageAddress(type);
}

void CCommonUtils::JumpSpecURL(URL_TYPE type, std::string ssid) {
    const std::string address = GetSpecURL(type);
    if (address.empty()) {
        return;
    }
    // The cleartext test applies when there is a token to protect; without one, the same address
    // is opened as it is. The log line names the address but not the token.
    if (!ssid.empty() && api::CheckWebAddress(address) == api::AddressCheck::Cleartext) {
        platform::DebugOutput("orvix.api", "not opening " + address +
                                               " with the session token: "
                                               "it would cross the network in clear");
        return;
    }
    // The token is encoded so that its bytes cannot end or split the query: "a&b" goes out as
    // "?ssid=a%26b".
    platform::OpenUrl(ssid.empty() ? address : address + "?ssid=" + api::EncodeQueryValue(ssid));
}

bool CCommonUtils::GetRelateURL(std::string& answer) {
    return Exchange(REQUEST_CONFIG, SignedQuery("user.getConfig", {}), answer);
}

bool CCommonUtils::GetADinfo(std::string& answer) {
    return Exchange(REQUEST_ADS, SignedQuery("stat.getAds", {}), answer);
}

bool CCommonUtils::GetRemindInfo(std::string& answer) {
    return Exchange(REQUEST_REMIND, SignedQuery("stat.remind", {}), answer);
}
