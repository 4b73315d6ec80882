#pragma once

#include <map>
#include <string>
#include <string_view>

namespace api {

// One request's fields, ordered by byte-wise ascending name.
using ParamMap = std::map<std::string, std::string>;

// MD5 of the bytes, as 32 lower-case hexadecimal digits.
std::string Md5Hex(std::string_view bytes);

// The launcher's signature: the values in name order, each without its trailing white space,
// then the signing constant.
std::string SignTrimmingEachValue(const ParamMap& params, std::string_view signKey);

// The statistics library's signature: the values joined in name order with trailing white space
// removed once from the end of the whole, then the signing constant.
std::string SignTrimmingJoined(const ParamMap& params, std::string_view signKey);

}  // namespace api
