#pragma once

#include <string_view>

namespace app {

// The number at the start of a text as atoi reads it: optional white space and sign, then
// decimal digits; 0 when there are none. Out-of-range numbers stop at the int limits.
int AtoiText(std::string_view text);

}  // namespace app
