/*
 * Builds the JSON answers and works out helper levels. JsonAnswer wraps a JSON value, such as one
 * from Success or Refusal, as an HTTP answer, and ErrorAnswer does so for a refusal with its own
 * status. ProfileJson turns an account into the object that goes inside Success.
 */
#include "portal/Answers.h"

#include <algorithm>
#include <limits>

namespace portal {
namespace {

constexpr int kMaxLevel = 99;
constexpr int kAvatarCount = 4;

// 50LL keeps the product in 64 bits. Level 1 starts at 0, level 2 at 100, level 3 at 300.
std::int64_t LevelStart(int level) {
    return 50LL * level * (level - 1);
}

// Profile numbers go out as 32-bit integers; a larger count is shown as the largest one.
Json::Int ToJsonInt(std::int64_t value) {
    return static_cast<Json::Int>(std::clamp<std::int64_t>(
        value, std::numeric_limits<Json::Int>::min(), std::numeric_limits<Json::Int>::max()));
}

}  // namespace

Json::Value Success(Json::Value res) {
    Json::Value root(Json::objectValue);
    root["error"] = "0";
    root["msg"] = "";
    root["code"] = "";
    root["res"] = std::move(res);
    return root;
}

Json::Value Refusal(const std::string& error, const std::string& code, const std::string& msg) {
    Json::Value root(Json::objectValue);
    root["error"] = error;
    root["msg"] = msg;
    root["code"] = code;
    return root;
}

std::string WriteJson(const Json::Value& value) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, value);
}

std::string ScriptSafeJson(const Json::Value& value) {
    const std::string json = WriteJson(value);
    std::string safe;
    safe.reserve(json.size());
    for (std::size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (c == '<') {
            safe += "\\u003c";
        } else if (c == '>') {
            safe += "\\u003e";
        } else if (c == '&') {
            safe += "\\u0026";
        } else if (json.compare(i, 3, "\xE2\x80\xA8") == 0 ||
                   json.compare(i, 3, "\xE2\x80\xA9") == 0) {
            // Both are three UTF-8 bytes that differ in the last one. The loop's own step passes
            // one byte, so 2 more are skipped.
            safe += json[i + 2] == '\xA8' ? "\\u2028" : "\\u2029";
            i += 2;
        } else {
            safe.push_back(c);
        }
    }
    return safe;
}

HttpAnswer JsonAnswer(const Json::Value& value, int status) {
    HttpAnswer answer;
    answer.status = status;
    answer.body = WriteJson(value);
    return answer;
}

HttpAnswer ErrorAnswer(int status, const std::string& code, const std::string& msg) {
    return JsonAnswer(Refusal(std::to_string(status), code, msg), status);
}

Level LevelFor(std::int64_t experience) {
    Level level;
    // With 250 experience, level 2 is reached at 100 but level 3 is not, at 300, so start is 100
    // and next is 300. Negative experience stays at level 1.
    while (level.level < kMaxLevel && experience >= LevelStart(level.level + 1)) {
        ++level.level;
    }
    level.start = LevelStart(level.level);
    // Level 99 is the last, so next repeats its own start, 485100.
    level.next = level.level < kMaxLevel ? LevelStart(level.level + 1) : level.start;
    return level;
}

Json::Value ProfileJson(const Account& account, const std::string& ssid,
                        const std::string& origin) {
    const Level level = LevelFor(account.experience);
    Json::Value res(Json::objectValue);
    res["coin"] = std::to_string(account.coin);
    res["nick_name"] = account.nickName;
    res["helper_level"] = std::to_string(level.level);
    res["sign_num"] = std::to_string(account.signNum);
    res["ssid"] = ssid;
    res["level_experience"] = ToJsonInt(level.start);
    res["next_level_experience"] = ToJsonInt(level.next);
    res["integral"] = std::to_string(account.integral);
    res["experience"] = std::to_string(account.experience);
    // Fixed by the id, from 1 to 4: account 5 gets avatar 2.
    const auto avatar = account.id % kAvatarCount + 1;
    res["face_logo"] = origin + "/img/avatar_" + std::to_string(avatar) + ".png";
    return res;
}

}  // namespace portal
