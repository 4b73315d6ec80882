/*
 * Finds the address that a deb822 source entry gives for binary packages. The lines are gathered
 * into a map of the current stanza's fields, and at each blank line or the end of the text
 * AddressOf judges that stanza; the first address found ends the search. Field names are lowered
 * before they are stored, so lookups must use lower-case names.
 */
#include "platform/AptSource.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <sstream>

#include "platform/FileStart.h"

namespace platform {
namespace {

using Stanza = std::map<std::string, std::string>;

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string Trim(std::string_view text) {
    // "\r" counts as blank, so in a file with CRLF line ends an empty line still closes a stanza.
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    return std::string(text.substr(first, text.find_last_not_of(" \t\r") - first + 1));
}

bool HasWord(const std::string& list, std::string_view word) {
    std::istringstream words(list);
    std::string each;
    while (words >> each) {
        // Whole words are compared: "deb deb-src" matches "deb", "deb-src" alone does not.
        if (each == word) {
            return true;
        }
    }
    return false;
}

// What apt would fetch orvix from with this stanza; field names ignore letter case, as in deb822.
std::string AddressOf(const Stanza& stanza) {
    const auto field = [&stanza](const char* name) {
        const auto it = stanza.find(name);
        return it == stanza.end() ? std::string() : it->second;
    };
    // A stanza without the "enabled" field counts as enabled.
    if (!HasWord(field("types"), "deb") || Lower(field("enabled")) == "no") {
        return {};
    }
    std::istringstream uris(field("uris"));
    std::string first;
    uris >> first;
    return first;
}

}  // namespace

std::string AptSourceAddressIn(std::string_view deb822) {
    std::istringstream lines{std::string(deb822)};
    Stanza stanza;
    std::string last;  // the field a continuation line adds to
    std::string line;
    while (true) {
        const bool more = static_cast<bool>(std::getline(lines, line));
        // The end of the text is handled like a blank line, so a last stanza with none after it is
        // still judged.
        if (!more || Trim(line).empty()) {
            if (std::string address = AddressOf(stanza); !address.empty()) {
                return address;
            }
            if (!more) {
                return {};
            }
            stanza.clear();
            last.clear();
        } else if (line[0] == '#') {
            // The field name in last stays, so a continuation line after a comment still joins its
            // field.
            continue;
        } else if ((line[0] == ' ' || line[0] == '\t') && !last.empty()) {
            // The added space keeps words of neighbouring lines apart; a leading one is skipped
            // when the words are read.
            stanza[last] += ' ' + Trim(line);
        } else if (const std::size_t colon = line.find(':'); colon != std::string::npos) {
            last = Lower(Trim(std::string_view(line).substr(0, colon)));
            stanza[last] = Trim(std::string_view(line).substr(colon + 1));
        }
    }
}

std::string AptSourceAddress(const std::filesystem::path& file) {
    // A source entry is a few lines; a longer file is not read past its start.
    const std::optional<std::string> text = ReadFileStart(file, 64 * 1024);
    return text ? AptSourceAddressIn(*text) : std::string();
}

}  // namespace platform
