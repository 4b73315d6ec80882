#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace portal {

// The fields of one request, decoded, in the order they arrived.
class QueryFields {
public:
    using Field = std::pair<std::string, std::string>;

    QueryFields() = default;
    explicit QueryFields(std::vector<Field> fields) : fields_(std::move(fields)) {}

    const std::vector<Field>& All() const { return fields_; }
    bool Has(std::string_view name) const;
    // The value of a field, or nothing when the request does not carry it.
    std::optional<std::string> Find(std::string_view name) const;
    // The value of a field; a missing field reads as empty text.
    std::string Get(std::string_view name) const;

private:
    std::vector<Field> fields_;
};

struct QueryParse {
    QueryFields fields;
    std::string error;  // empty when the query was read
};

// Decodes %XX escapes. "+" stays a plus sign: the launcher writes spaces as %20, never "+".
// Nothing on a malformed escape.
std::optional<std::string> PercentDecode(std::string_view text);

// Encodes everything but RFC 3986's unreserved characters.
std::string PercentEncode(std::string_view text);

// Splits a raw query ("a=1&b=%20x") into decoded fields. A malformed escape or a field named
// twice makes the whole query unreadable; empty pieces ("a=1&&b=2") are skipped.
QueryParse ParseQuery(std::string_view rawQuery);

}  // namespace portal
