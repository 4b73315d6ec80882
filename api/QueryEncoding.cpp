/*
 * Writes arbitrary bytes so that they can stand as a value inside a URL's query, working byte by
 * byte without regard to the text's character set.
 */
#include "api/QueryEncoding.h"

namespace api {
namespace {

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

}  // namespace

std::string EncodeQueryValue(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(value.size());
    // Taking each byte as unsigned keeps the shift below within 0 to 15: 0xE9 gives "%E9", while a
    // negative char would index outside kHex.
    for (unsigned char c : value) {
        if (IsUnreserved(c)) {
            encoded.push_back(static_cast<char>(c));
        } else {
            encoded.push_back('%');
            encoded.push_back(kHex[c >> 4]);
            encoded.push_back(kHex[c & 0x0F]);
        }
    }
    return encoded;
}

}  // namespace api
