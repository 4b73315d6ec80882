#pragma once

#include <string>
#include <string_view>

// What pages and feeds may ask of the popups: their addresses, sizes and seconds arrive unchecked.
namespace session {

struct PopupSize {
    int width = 0;
    int height = 0;
    bool operator==(const PopupSize&) const = default;
};

// A side of zero or less takes the fallback's; a side larger than the screen's is cut to it, so
// no popup leaves the screen and none is too small to be seen (a modal one would block the
// launcher out of sight).
PopupSize ClampPopupSize(long long width, long long height, PopupSize fallback, PopupSize screen);

// Only http and https addresses with a host open in popups and are fetched as pictures;
// javascript:, data:, file: and the rest would run or read things a page must not reach. http
// only where cleartext is allowed (api/WebAddress.h): this machine, unless the build or the
// environment allows it everywhere.
bool IsWebAddress(std::string_view address);

// The period of a popup's closing timer: seconds × 1000, at most what a timer can hold; 0 for
// seconds of zero or less (no timer).
int TimerPeriodMs(long long seconds);

// The page address with the session token as its "ssid" field; the address as it is without one.
std::string AddressWithToken(const std::string& address, const std::string& token);

// Why a popup's page did not load, and what its own error page says about it.
enum class PageFailure {
    Unreachable,  // refused, reset, timed out, no route
    NoSuchHost,   // the name did not resolve
    Insecure,     // the secure connection failed (certificate, handshake)
    HttpStatus,   // the server answered with an error status
    Cleartext,    // http to another machine, refused by the launcher itself
    Other,
};

struct PageFailureText {
    std::string title;
    std::string detail;  // names the address's host
};

PageFailureText DescribePageFailure(PageFailure failure, int httpStatus, std::string_view host);

}  // namespace session
