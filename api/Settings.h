#pragma once

#include <string>

namespace api {

// Built-in defaults come from the build; the environment overrides them at run time.

// ORVIX_API_BASE: absolute http URL whose path is /api/.
std::string ApiBaseUrl();

// ORVIX_SIGN_KEY: the 19 printable ASCII characters appended to every signed text. An override
// of another shape is ignored (and reported once on the debug output).
std::string SignKey();

// ORVIX_FORUM_HOST: host of the forum's help pages.
std::string ForumHost();

// ORVIX_UPDATE_KEY: the publisher keys of setup programs, 64 hex digits each, "," between two.
std::string UpdateKeys();

// ORVIX_API_TIMEOUT_MS: upper bound for one whole API exchange.
long ApiTimeoutMs();

// Scheme, host and port of an absolute URL: "http://host:8080/api/" gives "http://host:8080".
std::string UrlOrigin(const std::string& url);

}  // namespace api
