/*
 * Turns what pages and feeds supply into values a popup can use: a size in pixels, a verdict on an
 * address, a timer period, an address carrying the session token, and the text for a failed load.
 * The functions keep no state and do not call one another, so the order is the caller's.
 * AddressWithToken does not check the address it extends; that question belongs to IsWebAddress.
 */
#include "session/PopupRules.h"

#include <algorithm>
#include <climits>

#include "api/QueryEncoding.h"
#include "api/WebAddress.h"

namespace session {
namespace {

// Works in long long so that a huge side is cut before the cast to int: with a fallback of 400 and
// a screen of 1920, 0 gives 400 and 5000000000 gives 1920. The screen counts as at least 1 because
// std::clamp needs an upper bound no lower than its lower one.
int ClampSide(long long side, int fallback, int screen) {
    const long long wanted = side > 0 ? side : fallback;
    return static_cast<int>(std::clamp<long long>(wanted, 1, std::max(screen, 1)));
}

}  // namespace

PopupSize ClampPopupSize(long long width, long long height, PopupSize fallback, PopupSize screen) {
    return {ClampSide(width, fallback.width, screen.width),
            ClampSide(height, fallback.height, screen.height)};
}

bool IsWebAddress(std::string_view address) {
    return api::CheckWebAddress(address) == api::AddressCheck::Allowed;
}

int TimerPeriodMs(long long seconds) {
    if (seconds <= 0) {
        return 0;
    }
    // Comparing before multiplying keeps the product inside int: with a 32-bit int, 2147483
    // seconds give 2147483000 and 2147484 give INT_MAX.
    return seconds > INT_MAX / 1000 ? INT_MAX : static_cast<int>(seconds * 1000);
}

std::string AddressWithToken(const std::string& address, const std::string& token) {
    if (token.empty()) {
        return address;
    }
    // An address that already has a query is continued with '&'; a second '?' would become part of
    // the last field's value.
    const char joiner = address.find('?') == std::string::npos ? '?' : '&';
    return address + joiner + "ssid=" + api::EncodeQueryValue(token);
}

// httpStatus is read only for HttpStatus; the title is the same for each kind of failure.
PageFailureText DescribePageFailure(PageFailure failure, int httpStatus, std::string_view host) {
    const std::string name(host);
    PageFailureText text{"页面无法打开", {}};
    switch (failure) {
        case PageFailure::Unreachable:
            text.detail = "无法连接到 " + name + "，请检查网络后重试。";
            break;
        case PageFailure::NoSuchHost:
            text.detail = "找不到服务器 " + name + "，请检查网络后重试。";
            break;
        case PageFailure::Insecure:
            text.detail = "与 " + name + " 的安全连接失败。";
            break;
        case PageFailure::HttpStatus:
            text.detail = name + " 返回了错误（" + std::to_string(httpStatus) + "）。";
            break;
        case PageFailure::Cleartext:
            text.detail = name + " 的页面未加密（http），为保护账号，Orvix助手不打开它。";
            break;
        case PageFailure::Other:
            text.detail = "无法打开 " + name + " 上的页面。";
            break;
    }
    return text;
}

}  // namespace session
