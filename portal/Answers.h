#pragma once

#include <json/json.h>

#include <cstdint>
#include <string>

#include "portal/AccountStore.h"

namespace portal {

// What the server sends back for one request.
struct HttpAnswer {
    int status = 200;
    std::string contentType = "application/json; charset=utf-8";
    std::string body;
    std::string location;    // a redirect target, when the status is 302
    std::string retryAfter;  // a Retry-After header, when not empty
};

// {"error":"0","msg":"","code":"","res":res}
Json::Value Success(Json::Value res);
// A refusal: "error" is a text holding a decimal number, as every answer's is.
Json::Value Refusal(const std::string& error, const std::string& code, const std::string& msg);

// Compact JSON with UTF-8 kept as it is.
std::string WriteJson(const Json::Value& value);
// JSON that can stand inside an HTML <script> element: "<", ">", "&", U+2028 and U+2029 escaped.
std::string ScriptSafeJson(const Json::Value& value);

HttpAnswer JsonAnswer(const Json::Value& value, int status = 200);
// HTTP errors carry the status as "error": 400, 403, 404.
HttpAnswer ErrorAnswer(int status, const std::string& code, const std::string& msg);

// Helper levels: level n begins at 50*n*(n-1) experience, up to level 99.
struct Level {
    int level = 1;
    std::int64_t start = 0;
    std::int64_t next = 0;
};
Level LevelFor(std::int64_t experience);

// The profile object of the sign-in and user.info answers.
Json::Value ProfileJson(const Account& account, const std::string& ssid, const std::string& origin);

}  // namespace portal
