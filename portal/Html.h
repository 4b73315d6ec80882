#pragma once

#include <string>
#include <string_view>

#include "portal/Answers.h"

namespace portal {

std::string HtmlEscape(std::string_view text);

// A whole page in the portal's look (blue header, light grey background). The body and the
// script are inserted as they are: callers escape what they put in.
std::string HtmlPage(std::string_view title, std::string_view body, std::string_view script = {});

HttpAnswer HtmlAnswer(std::string page, int status = 200);

}  // namespace portal
