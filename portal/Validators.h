#pragma once

#include <ctime>
#include <string>

namespace portal {

// "Sun, 06 Nov 1994 08:49:37 GMT": the date form the portal sends.
std::string HttpDate(std::time_t at);

// A strong entity tag of the bytes: a quoted digest.
std::string EntityTag(const std::string& bytes);

// Whether a conditional GET is answered 304: by If-None-Match when the request has it (a list of
// tags, or "*"; weak tags compare by their opaque part), otherwise by If-Modified-Since when it
// reads as a date no earlier than the last change. Anything unreadable means "send it".
bool NotModified(const std::string& etag, std::time_t lastModified, const std::string& ifNoneMatch,
                 const std::string& ifModifiedSince);

}  // namespace portal
