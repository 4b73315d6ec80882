#pragma once

#include <json/json.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testsupport {

// A request's query as name=value pairs, in wire order.
using QueryFields = std::vector<std::pair<std::string, std::string>>;

// Splits a raw query into its pairs, values percent-decoded as the portal decodes them (a
// malformed escape stays as it was sent).
QueryFields ParseQuery(const std::string& query);

// The value of the first field of that name; empty when there is none.
std::optional<std::string> Field(const QueryFields& fields, std::string_view name);

// The fields of the newest request of an action in a portal's request log (PortalProcess::
// Requests()); no fields when the action was not asked for.
QueryFields LastFields(const std::vector<Json::Value>& requests, std::string_view action);

}  // namespace testsupport
