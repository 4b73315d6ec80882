// Every operation against the reference portal: what goes on the wire and what comes back.
#include <functional>

#include "tests/api/ApiTestFixture.h"

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

const std::vector<std::string> kCommonNames = {"reqTime", "system", "ratio", "hardpan", "memory"};

struct OperationCase {
    const char* action;
    Fields own;  // the operation's own fields, in wire order
    std::function<bool(std::string& answer)> call;
};

// These values hold spaces, separators and, in the name, non-ASCII text. Sent without escaping,
// the & and = would split into fields of their own and the comparison with the table would fail.
const std::string kName = "玩家 one&=#";
const std::string kPassword = "p&ss=w#rd ";
const std::string kToken = "tok en&=+/";

// Each call hides the difference between operations that return a bool and those that return 1 for
// success. The two logins show that a token wins: with kToken given, the name and password passed
// along are not sent, only ssid is.
std::vector<OperationCase> Operations() {
    return {
        {"stat.start", {}, [](std::string& a) { return CCommonUtils::StartBox(a); }},
        {"user.login",
         {{"userName", kName}, {"password", kPassword}},
         [](std::string& a) { return CCommonUtils::Login(kName, kPassword, "", a) == 1; }},
        {"user.login",
         {{"ssid", kToken}},
         [](std::string& a) { return CCommonUtils::Login(kName, kPassword, kToken, a) == 1; }},
        {"user.reg",
         {{"userName", kName}, {"password", kPassword}},
         [](std::string& a) { return CCommonUtils::Register(kName, kPassword, a) == 1; }},
        {"user.exist",
         {{"userName", kName}},
         [](std::string& a) { return CCommonUtils::ChechUserExist(kName, a) == 1; }},
        {"user.getPrivileIco",
         {{"ssid", kToken}},
         [](std::string& a) { return CCommonUtils::GetPrivileIco(kToken, a) == 1; }},
        {"user.info",
         {{"ssid", kToken}},
         [](std::string& a) { return CCommonUtils::GetUserInfo(kToken, a) == 1; }},
        {"user.sign",
         {{"ssid", kToken}},
         [](std::string&) { return CCommonUtils::GetUserSign(kToken) == 1; }},
        {"user.updateOnlineTime",
         {{"ssid", kToken}},
         [](std::string&) { return CCommonUtils::GetUserUpdateOnlineTime(kToken) == 1; }},
        {"user.addGameServer",
         {{"ssid", kToken}, {"server_id", "42"}},
         [](std::string& a) { return CCommonUtils::AddGameServer(kToken, "42", a) == 1; }},
        {"user.playedServer",
         {{"ssid", kToken}},
         [](std::string& a) { return CCommonUtils::GetUserPlayServer(kToken, a) == 1; }},
        {"user.gamelist",
         {{"ssid", kToken}},
         [](std::string&) { return CCommonUtils::GetUserGameList(kToken) == 1; }},
        {"user.serverList",
         {{"ssid", kToken}},
         [](std::string& a) { return CCommonUtils::GetRecentServerList(kToken, a) == 1; }},
        {"user.closeBox",
         {{"ssid", kToken}},
         [](std::string& a) { return CCommonUtils::SendCloseInfo(kToken, a); }},
        {"user.getConfig", {}, [](std::string& a) { return CCommonUtils::GetRelateURL(a); }},
        {"stat.getAds", {}, [](std::string& a) { return CCommonUtils::GetADinfo(a); }},
        {"stat.remind", {}, [](std::string& a) { return CCommonUtils::GetRemindInfo(a); }},
        {"stat.update",
         {{"version", "1.0.0.0"}},
         [](std::string& a) { return CCommonUtils::UpgradeBox("1.0.0.0", a); }},
    };
}

// The operation's own fields sit between action and the common block, and sign stands in the
// middle of that block, not at the end. For user.addGameServer the list is action, ssid,
// server_id, reqTime, uuid, channelId, sign, system and so on.
std::vector<std::string> WireNames(const OperationCase& op) {
    std::vector<std::string> names = {"action"};
    for (const auto& field : op.own) {
        names.push_back(field.first);
    }
    names.insert(names.end(),
                 {"reqTime", "uuid", "channelId", "sign", "system", "ratio", "hardpan", "memory"});
    return names;
}

std::string Value(const Fields& fields, const std::string& name) {
    for (const auto& [key, value] : fields) {
        if (key == name)
            return value;
    }
    // A marker instead of an empty text keeps an absent field apart from one sent without a value.
    return "<missing>";
}

TEST_F(ApiTest, EveryOperationSendsItsSignedFieldsInOrder) {
    for (const auto& op : Operations()) {
        // user.login is in the table twice, so the field count tells its two cases apart in a
        // failure message: 2 with a name, 1 with a token.
        SCOPED_TRACE(std::string(op.action) + " with " + std::to_string(op.own.size()) + " fields");
        std::string answer;
        EXPECT_TRUE(op.call(answer));

        // Must be read before the next call in the loop, since only the newest request is looked
        // at.
        const Json::Value logged = LastRequest();
        EXPECT_EQ(logged["action"].asString(), op.action);
        EXPECT_TRUE(logged["sign_ok"].asBool());

        const std::string query = logged["query"].asString();
        // Looks at the query as it was sent, because ParseQuery gives back decoded values in which
        // a space is legitimate.
        EXPECT_EQ(query.find_first_of(" \n"), std::string::npos) << "raw bytes on the wire";
        const Fields fields = testsupport::ParseQuery(query);
        // Comparing whole lists checks the order and also catches a field that is missing, doubled
        // or extra.
        EXPECT_EQ(Names(fields), WireNames(op));
        for (const auto& [name, value] : op.own) {
            EXPECT_EQ(Value(fields, name), value) << name;
        }
        EXPECT_EQ(Value(fields, "uuid"), testsupport::kFakeUuid);
        EXPECT_EQ(Value(fields, "system"), testsupport::kFakeSystem);
        EXPECT_EQ(Value(fields, "channelId"), "1");
        EXPECT_EQ(Value(fields, "ratio"), "1920*1080");
        EXPECT_EQ(Value(fields, "hardpan"), "320GB");
        EXPECT_EQ(Value(fields, "memory"), "3GB");

        // Our own check of the signature the portal accepted.
        api::ParamMap signedFields;
        // The signature covers every field but itself, including action and the machine facts that
        // come after sign on the wire. It is computed from the decoded values, not from their
        // escaped form.
        for (const auto& [name, value] : fields) {
            if (name != "sign")
                signedFields[name] = value;
        }
        EXPECT_EQ(Value(fields, "sign"), api::SignTrimmingEachValue(signedFields, kSignKey));
    }
}

TEST_F(ApiTest, TrailingSpaceOfThePasswordIsSentButNotSigned) {
    std::string answer;
    ASSERT_EQ(CCommonUtils::Login("someone", "pass&word ", "", answer), 1);
    const Json::Value logged = LastRequest();
    // The & on both sides pins the whole field, so the %20 for the trailing space has to be its
    // last character. That the portal matched the "each" variant shows the signature was made from
    // values trimmed one by one.
    EXPECT_NE(logged["query"].asString().find("&password=pass%26word%20&"), std::string::npos);
    EXPECT_EQ(logged["sign_variant"].asString(), "each");
}

TEST_F(ApiTest, AccountLifecycleAgainstThePortal) {
    const std::string name = "life" + std::to_string(CCommonUtils::GetCurrentUnixTime());
    std::string answer;
    ASSERT_EQ(CCommonUtils::Register(name, "secret 1", answer), 1);
    Json::Value root;
    ASSERT_TRUE(Json::Reader().parse(answer, root));
    EXPECT_EQ(root["error"].asString(), "0");
    const std::string token = root["res"]["ssid"].asString();
    ASSERT_FALSE(token.empty());

    // A refused password still returns 1, because the return value only tells that an answer came.
    // Whether the portal agreed is in the answer's error member, so callers have to check both.
    ASSERT_EQ(CCommonUtils::Login(name, "wrong", "", answer), 1);
    ASSERT_TRUE(Json::Reader().parse(answer, root));
    EXPECT_NE(root["error"].asString(), "0");

    // The token alone is enough to sign in, and the portal answers with the same token, not a new
    // one.
    ASSERT_EQ(CCommonUtils::Login("", "", token, answer), 1);
    ASSERT_TRUE(Json::Reader().parse(answer, root));
    EXPECT_EQ(root["error"].asString(), "0");
    EXPECT_EQ(root["res"]["ssid"].asString(), token);
}

TEST_F(ApiTest, PlayGameTakesTheCallersTailInsteadOfTheCommonBlock) {
    // The caller's tail takes the place of reqTime, sign and the rest of the common block. With no
    // sign among the fields the portal cannot verify the request, yet the log shows that it
    // arrived exactly as written.
    EXPECT_EQ(CCommonUtils::PalyGameServer("tok", "7", "from=launcher"), 0);
    const Json::Value logged = LastRequest();
    EXPECT_EQ(logged["query"].asString(),
              "action=user.playGame&ssid=tok&server_id=7&from=launcher");
    EXPECT_FALSE(logged["sign_ok"].asBool());
}

}  // namespace
