/*
 * Produces the date and entity tag that describe a resource and decides from a request's
 * conditions whether the client's copy is still current. A tag condition that is not blank decides
 * alone, even when it fails to match; the date is looked at only without one.
 */
#include "portal/Validators.h"

#include <iomanip>
#include <locale>
#include <sstream>

#include "portal/Secrets.h"

namespace portal {
namespace {

std::string Trim(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// W/"x" and "x" match for a GET (the weak comparison).
std::string Opaque(std::string tag) {
    tag = Trim(tag);
    return tag.rfind("W/", 0) == 0 ? tag.substr(2) : tag;
}

bool MatchesAny(const std::string& etag, const std::string& list) {
    if (Trim(list) == "*") {
        return true;
    }
    // The list is split at each comma, and Opaque trims the pieces: W/"a", "b" is compared as "a"
    // and then "b".
    std::istringstream tags(list);
    std::string tag;
    while (std::getline(tags, tag, ',')) {
        if (Opaque(tag) == Opaque(etag)) {
            return true;
        }
    }
    return false;
}

bool ReadHttpDate(const std::string& text, std::time_t& at) {
    std::istringstream in(Trim(text));
    // Day and month names must be read in English whatever the global locale is.
    in.imbue(std::locale::classic());
    std::tm date{};
    in >> std::get_time(&date, "%a, %d %b %Y %H:%M:%S GMT");
    if (in.fail()) {
        return false;
    }
    // timegm takes the fields as UTC. Its error value is -1, so the last second before 1970 is
    // refused as well.
    at = timegm(&date);
    return at != static_cast<std::time_t>(-1);
}

}  // namespace

std::string HttpDate(std::time_t at) {
    std::tm date{};
    gmtime_r(&at, &date);
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::put_time(&date, "%a, %d %b %Y %H:%M:%S GMT");
    return out.str();
}

std::string EntityTag(const std::string& bytes) {
    return "\"" + Sha256Hex(bytes).substr(0, 32) + "\"";
}

bool NotModified(const std::string& etag, std::time_t lastModified, const std::string& ifNoneMatch,
                 const std::string& ifModifiedSince) {
    if (!Trim(ifNoneMatch).empty()) {
        return MatchesAny(etag, ifNoneMatch);
    }
    std::time_t since = 0;
    // Equal times count as unchanged, since the header's date has whole seconds only.
    return !Trim(ifModifiedSince).empty() && ReadHttpDate(ifModifiedSince, since) &&
           lastModified <= since;
}

}  // namespace portal
