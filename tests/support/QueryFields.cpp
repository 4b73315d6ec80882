/*
 * Turns raw query strings into ordered name and value pairs and looks fields up in them.
 * LastFields picks a logged request and passes its query to ParseQuery.
 */
#include "tests/support/QueryFields.h"

#include "portal/QueryString.h"

namespace testsupport {
namespace {

std::string Decoded(const std::string& text) {
    return portal::PercentDecode(text).value_or(text);
}

}  // namespace

QueryFields ParseQuery(const std::string& query) {
    QueryFields fields;
    std::size_t start = 0;
    // The <= admits one last empty piece after a trailing '&', which is then skipped. "a=1&&b"
    // gives a with "1" and b with an empty value.
    while (start <= query.size()) {
        std::size_t end = query.find('&', start);
        if (end == std::string::npos) {
            end = query.size();
        }
        const std::string piece = query.substr(start, end - start);
        // Splitting comes before decoding, so an escaped '&' or '=' stays part of its name or
        // value. Only the first '=' separates.
        const std::size_t equals = piece.find('=');
        if (!piece.empty()) {
            fields.emplace_back(
                Decoded(piece.substr(0, equals)),
                equals == std::string::npos ? "" : Decoded(piece.substr(equals + 1)));
        }
        start = end + 1;
    }
    return fields;
}

std::optional<std::string> Field(const QueryFields& fields, std::string_view name) {
    for (const auto& [key, value] : fields) {
        if (key == name) {
            return value;
        }
    }
    return std::nullopt;
}

QueryFields LastFields(const std::vector<Json::Value>& requests, std::string_view action) {
    // The log is in order of arrival, so searching from the back meets the newest request first.
    for (auto it = requests.rbegin(); it != requests.rend(); ++it) {
        if ((*it)["action"].asString() == action) {
            return ParseQuery((*it)["query"].asString());
        }
    }
    return {};
}

}  // namespace testsupport
