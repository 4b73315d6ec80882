#pragma once

#include <string>
#include <string_view>

#include "portal/QueryString.h"

namespace portal {

// Which way of building the signed text matched the request's "sign".
enum class SignVariant {
    None,    // missing or wrong
    Each,    // trailing white space removed after each value (the launcher)
    Joined,  // trailing white space removed once from the joined values (the statistics library)
    Both,    // both texts are the same, so both match
};

const char* SignVariantName(SignVariant variant);

// 32 lower-case hexadecimal digits of the MD5 digest.
std::string Md5Hex(std::string_view data);

// The two candidate signatures over every field but "sign", values in byte-wise name order.
std::string SignEach(const QueryFields& fields, std::string_view key);
std::string SignJoined(const QueryFields& fields, std::string_view key);

SignVariant CheckSignature(const QueryFields& fields, std::string_view key);

}  // namespace portal
