#include <gtest/gtest.h>

#include <string>

#include "platform/LogMask.h"

namespace {

struct MaskCase {
    const char* line;
    const char* masked;
};

// Lines as the launcher, the engine and the portal's pages may produce them.
const MaskCase kCases[] = {
    {"GET /api/?action=user.login&userName=demo&password=demo123&reqTime=17&sign=0a1b2c3d",
     "GET /api/?action=user.login&userName=demo&password=***&reqTime=17&sign=***"},
    {"page http://h:80/api?action=user.gameServers&ssid=9f8e7d&server_id=7#top",
     "page http://h:80/api?action=user.gameServers&ssid=***&server_id=7#top"},
    {"token=abc; pwd=x y", "token=***; pwd=*** y"},
    {"SSID=ABCDEF currentUserssid=0011 ProxyPassword=p sign_key=k api_token='t'",
     "SSID=*** currentUserssid=*** ProxyPassword=*** sign_key=*** api_token='***'"},
    // An empty value stays visible: it tells a signed-out page from a signed-in one.
    {"ssid=&sign=", "ssid=&sign="},
    // An address carried percent-encoded inside another one.
    {"openUrl url=https%3A%2F%2Fpay.example%2Fp%3Fssid%3Dbeef01%26amount%3D5",
     "openUrl url=https%3A%2F%2Fpay.example%2Fp%3Fssid%3D***%26amount%3D5"},
    {R"({"error":0,"res":{"ssid":"f00d\"x","nick_name":"w","password": 123456}})",
     R"({"error":0,"res":{"ssid":"***","nick_name":"w","password": "***"}})"},
    {"Cookie: orvix_visitor=abc; theme=dark", "Cookie: ***"},
    {"header Set-Cookie: orvix_visitor=abc; Path=/", "header Set-Cookie: ***"},
    {"Proxy-Authorization: Basic dXNlcjpwYXNz", "Proxy-Authorization: ***"},
    {"noauthorization: a, then Authorization: Bearer t0k",
     "noauthorization: a, then Authorization: ***"},
    {"proxy http://player:hunter22@proxy.lan:3128/ chosen",
     "proxy http://player:***@proxy.lan:3128/ chosen"},
    // What carries no secret stays as it was.
    {"action=user.sign&server_id=12&uuid=00:1a:2b&ratio=1280*800",
     "action=user.sign&server_id=12&uuid=00:1a:2b&ratio=1280*800"},
    {"sign-in refused after 120 ms; page http://h/pages/privilege?type=1",
     "sign-in refused after 120 ms; page http://h/pages/privilege?type=1"},
    {"user@host.example said a=b", "user@host.example said a=b"},
};

TEST(LogMaskTest, MasksEverySecretFieldAndKeepsTheRest) {
    for (const MaskCase& c : kCases) {
        EXPECT_EQ(platform::MaskSecrets(c.line), c.masked) << c.line;
    }
}

TEST(LogMaskTest, KnownSecretsAreMaskedWithoutTheirNames) {
    platform::AddLogSecret("tok-5f2a9c41e0");
    platform::AddLogSecret("abc");  // too short to tell from ordinary text
    EXPECT_EQ(platform::MaskSecrets("console: got tok-5f2a9c41e0, again tok-5f2a9c41e0."),
              "console: got ***, again ***.");
    EXPECT_EQ(platform::MaskSecrets("abc is kept"), "abc is kept");
}

}  // namespace
