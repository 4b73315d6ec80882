// Starts the built orvix-portal and talks to it over loopback with plain libcurl requests,
// signed here with a few lines of MD5 of the test's own.
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <json/json.h>
#include <openssl/evp.h>
#include <sys/wait.h>

#include <algorithm>
#include <map>
#include <sstream>

#include "tests/support/PortalProcess.h"
#include "tests/support/TestAuthority.h"

namespace {

// PortalProcess is given this key and SignedQuery hashes it behind the values, so both sides must
// use the same constant; with two different keys the requests meant to succeed would come back as
// 403.
constexpr const char* kKey = "Itest#Key!987654321";

// Gives the digest as lower-case hex, two digits a byte, so the 16 bytes of an MD5 become 32
// characters.
std::string Md5Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
    char hex[3];
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        snprintf(hex, sizeof hex, "%02x", digest[i]);
        out += hex;
    }
    return out;
}

// Escapes each byte outside the unreserved set, so "pa&ss=1" travels as "pa%26ss%3D1" and a space
// as "%20", never "+". The loop reads unsigned char because a negative char, as in UTF-8 Chinese,
// is undefined for isalnum and would print as more than two hex digits.
std::string Encode(const std::string& value) {
    std::string out;
    for (const unsigned char c : value) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            char escape[4];
            snprintf(escape, sizeof escape, "%%%02X", c);
            out += escape;
        }
    }
    return out;
}

// The launcher's request: action, own fields, the common block and its signature (values in
// name order, trailing white space dropped after each, then the key).
std::string SignedQuery(const std::string& action,
                        std::vector<std::pair<std::string, std::string>> own) {
    std::vector<std::pair<std::string, std::string>> fields{{"action", action}};
    fields.insert(fields.end(), own.begin(), own.end());
    const std::vector<std::pair<std::string, std::string>> common = {
        {"reqTime", std::to_string(time(nullptr))},
        {"uuid", "00-1A-2B-3C-4D-5E\n"},
        {"channelId", "1"},
        {"system", "unknown OperatingSystem."},
        {"ratio", "1920*1080"},
        {"hardpan", "320GB"},
        {"memory", "4GB"}};
    fields.insert(fields.end(), common.begin(), common.end());
    // Sorting happens in a copy, so the fields keep their own order on the wire. The map keeps the
    // first of two equal names, which means an own field that repeats a common one would be signed
    // once but sent twice.
    std::map<std::string, std::string> sorted(fields.begin(), fields.end());
    std::string text;
    for (const auto& [name, value] : sorted) {
        text += value;
        // For text of white space only, find_last_not_of gives npos and npos + 1 is 0, so
        // everything goes. With no own fields the signed text runs: action, "1", "320GB", "4GB",
        // "1920*1080", the time, the system, then the uuid without its line feed.
        text.erase(text.find_last_not_of(" \t\n\v\f\r") + 1);
    }
    // The signature covers the raw values, before Encode, and is added last.
    // AnswersASignedRequestAndRefusesAWrongSignature relies on that place: the query's last
    // character is a digit of the signature.
    fields.emplace_back("sign", Md5Hex(text + kKey));
    std::string query;
    for (const auto& [name, value] : fields) {
        query += (query.empty() ? "" : "&") + name + "=" + Encode(value);
    }
    return query;
}

struct Reply {
    // Stays 0 when the transfer fails, so a portal that can't be reached shows up as a status
    // mismatch.
    long status = 0;
    std::string body;
    Json::Value json;
    std::string setCookie;  // the Set-Cookie header's value, without the attributes
};

// Makes one blocking GET on a handle of its own, so no cookie or connection carries over between
// calls. A cookie is passed as "name=value", the form in which Reply::setCookie holds it.
Reply Get(const std::string& url, const std::string& cookie = {}) {
    Reply reply;
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // libcurl checks the server's certificate by default; naming the test authority lets that
    // check pass without turning it off.
    curl_easy_setopt(curl, CURLOPT_CAINFO, testsupport::TestCertificates().authority.c_str());
    if (!cookie.empty()) {
        curl_easy_setopt(curl, CURLOPT_COOKIE, cookie.c_str());
    }
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &reply.setCookie);
    // libcurl calls this once for each header line. "Set-Cookie: " is 12 characters long, so
    // "Set-Cookie: a=b; Path=/" leaves "a=b". The unary plus turns the lambda into a plain
    // function pointer, which a variadic C call needs.
    curl_easy_setopt(
        curl, CURLOPT_HEADERFUNCTION, +[](char* data, size_t size, size_t count, void* out) {
            const std::string line(data, size * count);
            if (line.rfind("Set-Cookie: ", 0) == 0) {
                *static_cast<std::string*>(out) = line.substr(12, line.find(';') - 12);
            }
            // Any other count tells libcurl that the callback failed, and it would abort the
            // transfer.
            return size * count;
        });
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, 5000L);
    // Limits the whole transfer to 20 seconds, so a portal that accepts but never answers fails
    // the test instead of hanging it.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 20000L);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
    curl_easy_setopt(
        curl, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t count, void* out) {
            // A body may arrive in several pieces, so each one is appended.
            static_cast<std::string*>(out)->append(data, size * count);
            return size * count;
        });
    if (curl_easy_perform(curl) == CURLE_OK) {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
    }
    curl_easy_cleanup(curl);
    std::istringstream in(reply.body);
    Json::CharReaderBuilder builder;
    std::string errors;
    // The parse result is ignored on purpose of the callers: some look only at the status or the
    // cookie, and those that need JSON compare its members themselves.
    Json::parseFromStream(builder, in, &reply.json, &errors);
    return reply;
}

// One portal process serves the whole suite, so its accounts and request log carry over from test
// to test. Tests that read the log therefore count from its size at their start.
class PortalServer : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        portal_ = std::make_unique<testsupport::PortalProcess>(
            kKey, std::vector<std::string>{"--pbkdf2-iterations", "1000"});
    }
    static void TearDownTestSuite() { portal_.reset(); }
    void SetUp() override {
        // A failed ASSERT here keeps the test body from running. The prefix check comes first
        // because it also proves the URL long enough for the size() - 5 below.
        ASSERT_EQ(portal_->BaseUrl().rfind("https://127.0.0.1:", 0), 0u) << portal_->BaseUrl();
        ASSERT_EQ(portal_->BaseUrl().substr(portal_->BaseUrl().size() - 5), "/api/");
    }

    static Reply Api(const std::string& query) { return Get(portal_->BaseUrl() + "?" + query); }

    static std::string Origin() { return portal_->Origin(); }

    static std::unique_ptr<testsupport::PortalProcess> portal_;
};

std::unique_ptr<testsupport::PortalProcess> PortalServer::portal_;

// Checks the members a signed-in user's answer must have and their JSON types: the counters in the
// list are strings, the two level values are integers. Reading through a const reference makes a
// missing member a null value, which fails the type check, instead of inserting it.
void ExpectProfile(const Json::Value& answer, const std::string& origin, const std::string& what) {
    EXPECT_EQ(answer["error"], Json::Value("0")) << what;
    const Json::Value& res = answer["res"];
    for (const char* member : {"coin", "nick_name", "helper_level", "sign_num", "ssid", "integral",
                               "experience", "face_logo"}) {
        EXPECT_TRUE(res[member].isString()) << what << ": " << member;
    }
    EXPECT_TRUE(res["level_experience"].isInt()) << what;
    EXPECT_TRUE(res["next_level_experience"].isInt()) << what;
    EXPECT_EQ(res["face_logo"].asString().rfind(origin + "/", 0), 0u) << what;
    EXPECT_EQ(res["ssid"].asString().size(), 64u) << what;
}

TEST_F(PortalServer, AnswersASignedRequestAndRefusesAWrongSignature) {
    const std::string query = SignedQuery("stat.start", {});
    const Reply ok = Api(query);
    EXPECT_EQ(ok.status, 200);
    EXPECT_EQ(ok.json["error"], Json::Value("0"));

    std::string wrong = query;
    char& last = wrong.back();
    // Changes the last signature digit whatever it was: '0' becomes '1' and anything else becomes
    // '0', so the length and the hex form stay valid.
    last = last == '0' ? '1' : '0';
    const Reply refused = Api(wrong);
    EXPECT_EQ(refused.status, 403);
    EXPECT_EQ(refused.json["error"], Json::Value("403"));
    EXPECT_EQ(refused.json["code"], Json::Value("sign_error"));
    EXPECT_EQ(refused.json["msg"], Json::Value("bad signature"));
}

TEST_F(PortalServer, RegistersSignsInWithPasswordOrTokenAndDescribesTheUser) {
    // A name with a space and Chinese, as a player might choose.
    const std::string name = "玩家 " + std::to_string(getpid());
    // The password holds both query delimiters, so it arrives whole only if it is escaped here and
    // decoded by the portal.
    const Reply registered =
        Api(SignedQuery("user.reg", {{"userName", name}, {"password", "pa&ss=1"}}));
    ASSERT_EQ(registered.status, 200);
    ExpectProfile(registered.json, Origin(), "user.reg");
    EXPECT_EQ(registered.json["res"]["nick_name"].asString(), name);

    const Reply login =
        Api(SignedQuery("user.login", {{"userName", name}, {"password", "pa&ss=1"}}));
    ExpectProfile(login.json, Origin(), "user.login with a password");
    const std::string token = login.json["res"]["ssid"].asString();
    EXPECT_NE(token, registered.json["res"]["ssid"].asString());

    const Reply wrong =
        Api(SignedQuery("user.login", {{"userName", name}, {"password", "pa&ss=2"}}));
    // A wrong password is an ordinary answer with status 200 and error "1", unlike a wrong
    // signature, which is refused with 403.
    EXPECT_EQ(wrong.status, 200);
    EXPECT_EQ(wrong.json["error"], Json::Value("1"));
    EXPECT_EQ(wrong.json["code"], Json::Value("login_error"));
    EXPECT_FALSE(wrong.json["res"].isMember("ssid"));

    // Signing in by token hands back the same token, while a password sign-in issued a new one.
    const Reply byToken = Api(SignedQuery("user.login", {{"ssid", token}}));
    ExpectProfile(byToken.json, Origin(), "user.login with the token");
    EXPECT_EQ(byToken.json["res"]["ssid"].asString(), token);

    const Reply info = Api(SignedQuery("user.info", {{"ssid", token}}));
    ExpectProfile(info.json, Origin(), "user.info");
    EXPECT_EQ(info.json["res"]["ssid"].asString(), token);

    // Both earlier tokens still work: several machines may be signed in.
    const Reply first =
        Api(SignedQuery("user.info", {{"ssid", registered.json["res"]["ssid"].asString()}}));
    EXPECT_EQ(first.json["error"], Json::Value("0"));
}

TEST_F(PortalServer, ListsServersOpeningTodayAndTomorrow) {
    const Reply reply = Api(SignedQuery("user.serverList", {{"ssid", ""}}));
    ASSERT_EQ(reply.status, 200);
    EXPECT_EQ(reply.json["error"], Json::Value("0"));
    const Json::Value& servers = reply.json["res"];
    ASSERT_TRUE(servers.isArray());
    ASSERT_FALSE(servers.empty());
    const long long now = time(nullptr);
    int open = 0;
    int upcoming = 0;
    for (const auto& server : servers) {
        for (const char* member :
             {"gamename", "site", "open_time", "name", "play_url", "quhao", "id", "fuwuqi"}) {
            ASSERT_TRUE(server[member].isString()) << member;
        }
        const std::string openTime = server["open_time"].asString();
        // With digits only, the stoll calls below meet no sign or stray character.
        ASSERT_EQ(openTime.find_first_not_of("0123456789"), std::string::npos) << openTime;
        // The conditional picks one of the two counters and the increment applies to that one, so
        // each server counts once.
        ++(std::stoll(openTime) <= now ? open : upcoming);
        EXPECT_EQ(server["play_url"].asString().rfind(Origin() + "/", 0), 0u);
        // The opening time must lie less than 172800 seconds before or after now.
        EXPECT_LT(std::llabs(std::stoll(openTime) - now), 2 * 86400);
    }
    EXPECT_GT(open, 0);
    EXPECT_GT(upcoming, 0);
}

TEST_F(PortalServer, LogsEachRequestWithItsRawQueryAndVerdict) {
    const std::size_t before = portal_->Requests().size();
    // The name goes out as "a%20b%2Bc%25%20". Its trailing space is dropped from the signed text
    // although the uuid follows; text trimmed only at its end would keep it, which is why the log
    // must say "each" rather than both.
    const std::string good = SignedQuery("user.exist", {{"userName", "a b+c% "}});
    std::string bad = good;
    // "userName=" has 9 characters, so this replaces the first letter of the value and leaves the
    // signature as it was.
    bad.replace(bad.find("userName=") + 9, 1, "A");  // the signature no longer fits
    EXPECT_EQ(Api(good).status, 200);
    EXPECT_EQ(Api(bad).status, 403);

    const auto lines = portal_->Requests();
    ASSERT_EQ(lines.size(), before + 2);
    const Json::Value& first = lines[before];
    const Json::Value& second = lines[before + 1];
    EXPECT_EQ(first["query"].asString(), good);
    EXPECT_EQ(first["path"].asString(), "/api/");
    EXPECT_EQ(first["action"].asString(), "user.exist");
    EXPECT_EQ(first["sign_ok"], Json::Value(true));
    EXPECT_EQ(first["sign_variant"].asString(), "each");
    EXPECT_EQ(first["status"], Json::Value(200));
    EXPECT_EQ(second["query"].asString(), bad);
    EXPECT_EQ(second["sign_ok"], Json::Value(false));
    EXPECT_EQ(second["sign_variant"].asString(), "none");
    EXPECT_EQ(second["status"], Json::Value(403));
}

TEST_F(PortalServer, PagesGiveEachVisitorACookieAndTheLogRecordsTheCookieSentBack) {
    const std::string page = Origin() + "/pages/pay";
    const Reply first = Get(page);
    ASSERT_EQ(first.setCookie.rfind("orvix_visitor=", 0), 0u) << first.setCookie;
    // This second request sends no cookie, so the portal sees a new visitor.
    EXPECT_NE(Get(page).setCookie, first.setCookie);  // each visitor a value of its own
    EXPECT_TRUE(Api(SignedQuery("user.exist", {{"userName", "x"}})).setCookie.empty());

    const std::size_t before = portal_->Requests().size();
    EXPECT_TRUE(Get(page, first.setCookie).setCookie.empty());  // kept, not replaced
    const auto lines = portal_->Requests();
    ASSERT_EQ(lines.size(), before + 1);
    EXPECT_EQ(lines.back()["headers"]["Cookie"].asString(), first.setCookie);
}

// Uses a process of its own, since stopping the shared one would take it from the fixture's tests.
// The request before Stop shows that the portal was serving by then.
TEST(PortalServerProcess, StopsCleanlyOnSigterm) {
    testsupport::PortalProcess child(kKey);
    ASSERT_FALSE(child.BaseUrl().empty());
    EXPECT_EQ(Get(child.BaseUrl() + "?" + SignedQuery("stat.start", {})).status, 200);
    const int status = child.Stop();
    // Stop gives a raw wait status, and the exit code in it means something only after a normal
    // exit; death by a signal fails here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
