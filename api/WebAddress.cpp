/*
 * Judges an address by its text alone; no name is resolved. Split finds the scheme and the
 * authority, HostOf takes the host out of the authority, and CheckWebAddress weighs both, which
 * ApiBaseRefusal turns into a message for the configured base. The views passed between these
 * helpers point into the caller's text and must not outlive it.
 */
#include "api/WebAddress.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "BuildSettings.h"
#include "api/Settings.h"

namespace api {
namespace {

// The prefix must be given in lower case, as only the text's characters are lowered before
// comparing.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char lower, char c) {
               return std::tolower(static_cast<unsigned char>(c)) == lower;
           });
}

struct Parts {
    bool secure = false;
    std::string_view authority;  // empty when the address is not http(s)://
};

Parts Split(std::string_view address) {
    Parts parts;
    std::size_t start = 0;
    if (StartsWithNoCase(address, "https://")) {
        parts.secure = true;
        start = 8;
    } else if (StartsWithNoCase(address, "http://")) {
        start = 7;
    } else {
        return parts;
    }
    const std::string_view rest = address.substr(start);
    parts.authority = rest.substr(0, rest.find_first_of("/?#"));
    return parts;
}

// The host of an authority ("user@host:port"); browsers and libcurl agree on it only for clean
// ones, which is why a backslash, a blank or a control character is refused outright.
std::string_view HostOf(std::string_view authority) {
    const std::size_t at = authority.rfind('@');
    if (at != std::string_view::npos) {
        authority.remove_prefix(at + 1);
    }
    // An IPv6 address has colons of its own, so the brackets are looked at before the port:
    // "[::1]:8080" gives "::1". Without the closing bracket the host is empty, which
    // CheckWebAddress answers with NotWeb.
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        return close == std::string_view::npos ? std::string_view()
                                               : authority.substr(1, close - 1);
    }
    return authority.substr(0, authority.find(':'));
}

bool IsClean(std::string_view address) {
    return std::none_of(address.begin(), address.end(), [](char c) {
        // The cast keeps bytes above 0x7F from turning negative where char is signed; they would
        // then count as control characters.
        return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f || c == '\\';
    });
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

}  // namespace

bool IsLoopbackHost(std::string_view host) {
    const std::string name = Lower(host);
    if (name == "localhost") {
        return true;
    }
    in_addr v4{};
    if (inet_pton(AF_INET, name.c_str(), &v4) == 1) {
        return (ntohl(v4.s_addr) >> 24) == 127;
    }
    in6_addr v6{};
    return inet_pton(AF_INET6, name.c_str(), &v6) == 1 &&
           std::memcmp(&v6, &in6addr_loopback, sizeof v6) == 0;
}

std::string WebAddressHost(std::string_view address) {
    return Lower(HostOf(Split(address).authority));
}

bool CleartextAllowedEverywhere() {
    if (ORVIX_ALLOW_CLEARTEXT_PORTAL) {
        return true;
    }
    // The variable can only add permission, never take back what the build grants, and only the
    // exact text "1" counts.
    const char* allowed = std::getenv("ORVIX_ALLOW_CLEARTEXT");
    return allowed != nullptr && std::strcmp(allowed, "1") == 0;
}

AddressCheck CheckWebAddress(std::string_view address) {
    const Parts parts = Split(address);
    const std::string_view host = HostOf(parts.authority);
    // Checked over the whole address, path and query included, and before the scheme: a blank
    // anywhere gives NotWeb even for https or localhost.
    if (host.empty() || !IsClean(address)) {
        return AddressCheck::NotWeb;
    }
    if (!parts.secure && !IsLoopbackHost(host) && !CleartextAllowedEverywhere()) {
        return AddressCheck::Cleartext;
    }
    return AddressCheck::Allowed;
}

std::string ApiBaseRefusal() {
    const std::string base = ApiBaseUrl();
    switch (CheckWebAddress(base)) {
        case AddressCheck::Allowed:
            return {};
        case AddressCheck::NotWeb:
            return "the API base " + base + " is not an http or https address; nothing is sent";
        case AddressCheck::Cleartext:
            break;
    }
    return "the API base " + base +
           " is http to a host other than this machine: passwords and session tokens would "
           "cross the network in clear, so nothing is sent. Use https, or set "
           "ORVIX_ALLOW_CLEARTEXT=1 for a test set-up";
}

}  // namespace api
