/*
 * Checks a text as a web address and rebuilds it for the default browser. BrowserAddress trims the
 * text, refuses control characters and splits the rest into scheme, authority and tail. A wrong
 * scheme or authority is refused, not repaired, and a good one is only lowered; the tail is
 * percent-encoded where needed and keeps its letter case.
 */
#include "platform/BrowserAddress.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace platform {
namespace {

bool IsHex(char c) {
    // The cast is needed because isxdigit is undefined for negative values other than EOF, which a
    // char may hold for non-ASCII bytes.
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

bool IsUnreserved(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '.' || c == '_' ||
           c == '~';
}

// What a path, query or fragment may carry unencoded (RFC 3986 pchar, plus "/" and "?").
bool IsAllowedInTail(char c) {
    return IsUnreserved(c) || std::string_view("!$&'()*+,;=:@/?").find(c) != std::string_view::npos;
}

bool IsControl(unsigned char c) {
    return c < 0x20 || c == 0x7f;
}

std::string LowerCase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

bool ValidPort(std::string_view port) {
    if (port.empty()) {
        return true;  // "host:" means the default port
    }
    // The length limit keeps stoi from overflowing: "99999" is parsed and fails the range test,
    // "123456" is refused here.
    if (port.size() > 5 || !std::all_of(port.begin(), port.end(),
                                        [](unsigned char c) { return std::isdigit(c) != 0; })) {
        return false;
    }
    return std::stoi(std::string(port)) <= 65535;
}

// A registered name or an IPv4 address, or an IPv6 address in brackets, then an optional port.
bool ValidAuthority(std::string_view authority) {
    std::string_view host = authority;
    std::string_view port;
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        // A close of 1 means "[]", brackets with no address in them.
        if (close == std::string_view::npos || close == 1) {
            return false;
        }
        const std::string_view inside = authority.substr(1, close - 1);
        if (!std::all_of(inside.begin(), inside.end(),
                         [](char c) { return IsHex(c) || c == ':' || c == '.'; })) {
            return false;
        }
        const std::string_view rest = authority.substr(close + 1);
        if (!rest.empty() && rest.front() != ':') {
            return false;
        }
        return rest.empty() || ValidPort(rest.substr(1));
    }
    // The first colon splits, so "a:b:80" leaves "b:80" as the port, which fails the digit test.
    if (const std::size_t colon = authority.find(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
    }
    // "%" is not an unreserved character, so a host with escapes is refused, not decoded.
    return !host.empty() && std::all_of(host.begin(), host.end(), [](char c) {
        return IsUnreserved(c) && c != '~';
    }) && ValidPort(port);
}

void AppendEncoded(std::string& out, unsigned char c) {
    static const char digits[] = "0123456789ABCDEF";
    out += '%';
    // The byte must be unsigned for the index to stay within 0 to 15: "{" is 0x7B and gives "%7B".
    out += digits[c >> 4];
    out += digits[c & 0x0f];
}

std::string EncodeTail(std::string_view tail) {
    std::string out;
    bool inFragment = false;
    for (std::size_t i = 0; i < tail.size(); ++i) {
        const char c = tail[i];
        // Two hexadecimal digits must follow: "%20" stays, while "%zz" becomes "%25zz" and a final
        // "%2" becomes "%252".
        if (c == '%' && i + 2 < tail.size() && IsHex(tail[i + 1]) && IsHex(tail[i + 2])) {
            out += c;  // an escape the address already carries
        } else if (c == '#' && !inFragment) {
            // Only the first "#" starts the fragment; a later one falls through to the encoding
            // and becomes "%23".
            inFragment = true;
            out += c;
        } else if (IsAllowedInTail(c)) {
            out += c;
        } else {
            AppendEncoded(out, static_cast<unsigned char>(c));
        }
    }
    return out;
}

std::string_view Trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

std::optional<std::string> BrowserAddress(const std::string& text) {
    const std::string_view address = Trimmed(text);
    // Runs after the trimming, so a line break at the end of the text does no harm while one
    // inside refuses the address.
    if (std::any_of(address.begin(), address.end(),
                    [](char c) { return IsControl(static_cast<unsigned char>(c)); })) {
        return std::nullopt;
    }
    const std::size_t colon = address.find(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string scheme = LowerCase(address.substr(0, colon));
    // For "http:" the substr starts at the very end and gives an empty view, which fails here;
    // past this test colon + 3 is within the text.
    if ((scheme != "http" && scheme != "https") || address.substr(colon + 1, 2) != "//") {
        return std::nullopt;
    }
    const std::string_view rest = address.substr(colon + 3);
    // An address without path, query or fragment gives npos, and min makes the authority the whole
    // rest, with an empty tail.
    const std::size_t authorityEnd = std::min(rest.find_first_of("/?#"), rest.size());
    const std::string_view authority = rest.substr(0, authorityEnd);
    // User information before the host only serves to disguise where an address leads.
    if (authority.find('@') != std::string_view::npos || !ValidAuthority(authority)) {
        return std::nullopt;
    }
    return scheme + "://" + LowerCase(authority) + EncodeTail(rest.substr(authorityEnd));
}

}  // namespace platform
