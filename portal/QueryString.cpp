/*
 * Turns a raw query string into decoded name and value pairs and percent-encodes text. ParseQuery
 * cuts the text at "&" and then at the first "=", and runs both halves through PercentDecode, so
 * an escaped "&" or "=" inside a value never acts as a separator. Lookups in QueryFields are
 * linear scans in arrival order.
 */
#include "portal/QueryString.h"

#include <set>

namespace portal {
namespace {

// The value 0 to 15 of a hexadecimal digit in either case, or -1, which PercentDecode takes as a
// malformed escape.
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

}  // namespace

bool QueryFields::Has(std::string_view name) const {
    return Find(name).has_value();
}

// Returns a copy, so the result stays valid after the fields are gone. A field sent without a
// value is found and holds empty text, which only Has and Find can tell from a missing one.
std::optional<std::string> QueryFields::Find(std::string_view name) const {
    for (const auto& [fieldName, value] : fields_) {
        if (fieldName == name) {
            return value;
        }
    }
    return std::nullopt;
}

std::string QueryFields::Get(std::string_view name) const {
    return Find(name).value_or("");
}

std::optional<std::string> PercentDecode(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            decoded.push_back(text[i]);
            continue;
        }
        // Both digits must lie inside the text: "%2" has size 2, and 0 + 2 >= 2 rejects it before
        // anything past the end is read.
        if (i + 2 >= text.size()) {
            return std::nullopt;
        }
        const int high = HexDigit(text[i + 1]);
        const int low = HexDigit(text[i + 2]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        // "%2F" gives 2 * 16 + 15 = 47, the slash. The loop's own ++i steps over the percent sign,
        // so only the two digits are added to i here.
        decoded.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return decoded;
}

std::string PercentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : text) {
        // Through a signed char, a byte above 0x7F would shift to a negative index into kHex.
        const auto byte = static_cast<unsigned char>(c);
        if (IsUnreserved(byte)) {
            encoded.push_back(c);
        } else {
            encoded.push_back('%');
            encoded.push_back(kHex[byte >> 4]);
            encoded.push_back(kHex[byte & 0x0F]);
        }
    }
    return encoded;
}

QueryParse ParseQuery(std::string_view rawQuery) {
    std::vector<QueryFields::Field> fields;
    std::set<std::string> seen;
    std::size_t start = 0;
    // With "<=" an empty query or a trailing "&" gives one last empty piece, which is skipped. The
    // last piece sets start to size + 1, and that ends the loop.
    while (start <= rawQuery.size()) {
        std::size_t end = rawQuery.find('&', start);
        if (end == std::string_view::npos) {
            end = rawQuery.size();
        }
        const std::string_view piece = rawQuery.substr(start, end - start);
        start = end + 1;
        if (piece.empty()) {
            continue;
        }
        const std::size_t equals = piece.find('=');
        auto name = PercentDecode(piece.substr(0, equals));
        // Only the first "=" splits, so "a=b=c" has the value "b=c"; a piece without "=" is a name
        // with an empty value.
        auto value = PercentDecode(equals == std::string_view::npos ? std::string_view{}
                                                                    : piece.substr(equals + 1));
        if (!name || !value) {
            return {{}, "malformed percent escape"};
        }
        // Compares decoded names, so "a=1&%61=2" counts as a duplicate.
        if (!seen.insert(*name).second) {
            return {{}, "field named twice: " + *name};
        }
        fields.emplace_back(std::move(*name), std::move(*value));
    }
    return {QueryFields(std::move(fields)), ""};
}

}  // namespace portal
