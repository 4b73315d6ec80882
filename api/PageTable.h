#pragma once

#include <string>

#include "api/RequestTypes.h"

namespace api {

// The process-wide table of configured pages. An address once stored stays for the life of the
// process: storing a second one for the same page is refused (false).
bool StorePageAddress(URL_TYPE type, const std::string& address);
std::string StoredPageAddress(URL_TYPE type);

}  // namespace api
