#pragma once

#include <string>
#include <string_view>

namespace api {

// Percent-encodes a query value: RFC 3986 unreserved bytes stay, every other byte becomes %XX
// (so a space is %20, never "+").
std::string EncodeQueryValue(std::string_view value);

}  // namespace api
