#include "platform/LogMask.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <deque>
#include <mutex>

namespace platform {
namespace {

constexpr std::string_view kMask = "***";
constexpr std::size_t kShortestKnownSecret = 6;
constexpr std::size_t kKnownSecretsKept = 64;

std::mutex knownMutex;
std::deque<std::string> knownSecrets;

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

bool EndsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// Errs on the side of masking: a harmless field whose name merely looks secret loses its value.
bool IsSecretName(std::string_view name) {
    const std::string lower = Lower(name);
    static constexpr std::array<std::string_view, 10> kParts = {
        "pass", "pwd",    "ssid", "token",   "secret",
        "sign", "cookie", "auth", "session", "credential"};
    for (const std::string_view part : kParts) {
        if (lower.find(part) != std::string::npos) {
            return true;
        }
    }
    return lower == "sid" || lower == "sig" || EndsWith(lower, "key");
}

bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-' || c == '.';
}

bool EndsValue(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0 ||
           std::string_view("&\"'#;,<>)]}").find(c) != std::string_view::npos;
}

bool StartsWithNoCase(std::string_view text, std::size_t at, std::string_view prefix) {
    return text.size() - at >= prefix.size() && Lower(text.substr(at, prefix.size())) == prefix;
}

// The name that ends where the "=" (plain or percent-encoded) begins; inside an encoded address
// the name follows an encoded "&" or "?", whose hex digits are not part of it.
std::string_view NameBefore(std::string_view line, std::size_t end) {
    std::size_t start = end;
    while (start > 0 && IsNameChar(line[start - 1])) {
        --start;
    }
    if (start > 0 && line[start - 1] == '%' && end - start > 2) {
        start += 2;
    }
    return line.substr(start, end - start);
}

// Query and form fields: name=value, and name%3Dvalue inside an encoded address, whose value
// ends at the encoded "&".
void MaskFields(std::string& line) {
    for (std::size_t at = 0; at < line.size(); ++at) {
        const bool encoded = StartsWithNoCase(line, at, "%3d");
        if (line[at] != '=' && !encoded) {
            continue;
        }
        std::size_t valueStart = at + (encoded ? 3 : 1);
        if (!IsSecretName(NameBefore(line, at))) {
            at = valueStart - 1;
            continue;
        }
        std::size_t valueEnd = valueStart;
        if (valueStart < line.size() && (line[valueStart] == '"' || line[valueStart] == '\'')) {
            // name="value" in a script or a header: up to the closing quote
            ++valueStart;
            valueEnd = std::min(line.find(line[valueStart - 1], valueStart), line.size());
        }
        while (valueEnd < line.size() && !EndsValue(line[valueEnd]) &&
               !(encoded && StartsWithNoCase(line, valueEnd, "%26"))) {
            ++valueEnd;
        }
        if (valueEnd > valueStart) {
            line.replace(valueStart, valueEnd - valueStart, kMask);
        }
        at = valueStart + (valueEnd > valueStart ? kMask.size() : 0) - 1;
    }
}

// The extent of a JSON value starting at `start`: a string with its quotes, or a bare word.
std::size_t JsonValueEnd(std::string_view line, std::size_t start) {
    if (start < line.size() && line[start] == '"') {
        std::size_t end = start + 1;
        while (end < line.size() && line[end] != '"') {
            end += line[end] == '\\' ? 2 : 1;
        }
        return std::min(end + 1, line.size());
    }
    std::size_t end = start;
    while (end < line.size() && line[end] != ',' && line[end] != '}' && line[end] != ']' &&
           std::isspace(static_cast<unsigned char>(line[end])) == 0) {
        ++end;
    }
    return end;
}

// JSON members: "name": value.
void MaskJsonMembers(std::string& line) {
    for (std::size_t colon = line.find(':'); colon != std::string::npos;
         colon = line.find(':', colon + 1)) {
        std::size_t close = colon;
        while (close > 0 && line[close - 1] == ' ') {
            --close;
        }
        if (close < 2 || line[close - 1] != '"') {
            continue;
        }
        const std::size_t open = line.rfind('"', close - 2);
        if (open == std::string::npos ||
            !IsSecretName(std::string_view(line).substr(open + 1, close - open - 2))) {
            continue;
        }
        std::size_t start = colon + 1;
        while (start < line.size() && line[start] == ' ') {
            ++start;
        }
        const std::size_t end = JsonValueEnd(line, start);
        if (end > start) {
            line.replace(start, end - start, "\"***\"");
        }
    }
}

// Cookie and authorisation headers give all they carry after the colon.
void MaskHeaders(std::string& line) {
    // Set-Cookie and Proxy-Authorization end in these names too.
    static constexpr std::array<std::string_view, 2> kHeaders = {"cookie:", "authorization:"};
    const std::string lower = Lower(line);
    std::size_t first = std::string::npos;
    for (const std::string_view header : kHeaders) {
        for (std::size_t at = lower.find(header); at != std::string::npos;
             at = lower.find(header, at + 1)) {
            if (at == 0 || std::isalnum(static_cast<unsigned char>(lower[at - 1])) == 0) {
                first = std::min(first, at + header.size());
                break;
            }
        }
    }
    if (first != std::string::npos) {
        line.replace(first, std::string::npos, " ***");
    }
}

// scheme://user:password@host
void MaskUserInfo(std::string& line) {
    for (std::size_t scheme = line.find("://"); scheme != std::string::npos;
         scheme = line.find("://", scheme + 3)) {
        const std::size_t start = scheme + 3;
        std::size_t end = start;
        while (end < line.size() && !EndsValue(line[end]) && line[end] != '/' && line[end] != '?') {
            ++end;
        }
        const std::size_t at = line.rfind('@', end == 0 ? 0 : end - 1);
        if (at == std::string::npos || at < start) {
            continue;
        }
        const std::size_t colon = line.find(':', start);
        if (colon != std::string::npos && colon < at && at > colon + 1) {
            line.replace(colon + 1, at - colon - 1, kMask);
        }
    }
}

void MaskKnown(std::string& line) {
    std::lock_guard lock(knownMutex);
    for (const std::string& secret : knownSecrets) {
        for (std::size_t at = line.find(secret); at != std::string::npos;
             at = line.find(secret, at + kMask.size())) {
            line.replace(at, secret.size(), kMask);
        }
    }
}

}  // namespace

std::string MaskSecrets(std::string_view text) {
    std::string line(text);
    MaskKnown(line);
    MaskHeaders(line);
    MaskUserInfo(line);
    MaskFields(line);
    MaskJsonMembers(line);
    return line;
}

void AddLogSecret(std::string_view value) {
    if (value.size() < kShortestKnownSecret) {
        return;
    }
    std::lock_guard lock(knownMutex);
    if (std::find(knownSecrets.begin(), knownSecrets.end(), value) != knownSecrets.end()) {
        return;
    }
    knownSecrets.emplace_back(value);
    if (knownSecrets.size() > kKnownSecretsKept) {
        knownSecrets.pop_front();
    }
}

}  // namespace platform
