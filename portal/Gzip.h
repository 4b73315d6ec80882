#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace portal {

// The bytes in gzip's format; empty when zlib fails.
std::optional<std::string> Gzip(std::string_view plain);

// True when an Accept-Encoding header value takes gzip (a q of 0 refuses it).
bool AcceptsGzip(std::string_view acceptEncoding);

}  // namespace portal
