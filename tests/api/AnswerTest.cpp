// The one reader of portal answers: bounded, total, and each caller's way of reading text.
#include <gtest/gtest.h>

#include <string>

#include "api/Answer.h"
#include "api/PageTable.h"

namespace {

// Puts inner between depth opening and depth closing brackets, so Nested(2, "1") is [[1]]. With no
// inner the innermost pair is an empty array, and the text is exactly depth arrays deep.
std::string Nested(int depth, const std::string& inner = "") {
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

TEST(Answer, ParsesWithinItsBoundsOnly) {
    struct Case {
        const char* what;
        std::string text;
        bool parses;
    };
    // Both bounds are tried from each side. The two quotes count towards the size, so
    // kMaxAnswerBytes - 2 letters land exactly on the cap. Nested(10) is 20 characters, and
    // cutting it to 15 leaves ten brackets opened but five closed. Brackets inside a string, even
    // after an escaped quote, must not count as depth.
    const Case cases[] = {
        {"an answer", R"({"error":"0","res":{"a":[1,{"b":null}]}})", true},
        {"a top level that is no object", "[1,2]", true},
        {"nested to the bound", Nested(api::kMaxAnswerDepth), true},
        {"nested past the bound", Nested(api::kMaxAnswerDepth + 1), false},
        {"nested 100 000 deep", Nested(100000), false},
        {"objects nested past the bound",
         [] {
             std::string text;
             // Counting from 0 up to and including the bound opens one object too many. As many
             // braces close them, so the text is well formed and only its depth gets it refused.
             for (int i = 0; i <= api::kMaxAnswerDepth; ++i)
                 text += R"({"a":)";
             return text + "1" + std::string(api::kMaxAnswerDepth + 1, '}');
         }(),
         false},
        {"brackets inside texts", R"(["[[[[\"[[[[", ")" + std::string(1000, '{') + R"("])", true},
        {"unclosed", Nested(10).substr(0, 15), false},
        {"at the size bound", '"' + std::string(api::kMaxAnswerBytes - 2, 'x') + '"', true},
        {"past the size bound", '"' + std::string(api::kMaxAnswerBytes - 1, 'x') + '"', false},
        {"empty", "", false},
        {"not JSON", "<html>", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(api::ParseAnswer(c.text).has_value(), c.parses) << c.what;
    }
}

TEST(Answer, ReadsTextByEachCallersRule) {
    using api::TextRule;
    const std::optional<Json::Value> root =
        api::ParseAnswer(R"({"s":"x","n":7,"r":1.5,"b":true,"z":null,"a":[],"o":{}})");
    ASSERT_TRUE(root.has_value());
    struct Case {
        const char* member;
        std::optional<std::string> string, stringOrBoolean, scalar;
    };
    // nullopt means the rule refuses the member's type, while an empty text stands for null or
    // absent. A number is text only under kScalar, and an array or object under none of the three.
    const Case cases[] = {
        {"s", "x", "x", "x"},
        {"n", std::nullopt, std::nullopt, "7"},
        {"r", std::nullopt, std::nullopt, "1.5"},
        {"b", std::nullopt, "true", "true"},
        {"z", "", "", ""},
        {"missing", "", "", ""},
        {"a", std::nullopt, std::nullopt, std::nullopt},
        {"o", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(api::MemberText(*root, c.member, TextRule::kString), c.string) << c.member;
        EXPECT_EQ(api::MemberText(*root, c.member, TextRule::kStringOrBoolean), c.stringOrBoolean)
            << c.member;
        EXPECT_EQ(api::MemberText(*root, c.member, TextRule::kScalar), c.scalar) << c.member;
    }
    // An array has no members to look up and gives a null pointer, but a null root gives a pointer
    // to a null value, so the next line may dereference it.
    EXPECT_EQ(api::Member(Json::Value(Json::arrayValue), "s"), nullptr);
    EXPECT_TRUE(api::Member(Json::Value(), "s")->isNull());
}

TEST(Answer, TheVerdictIsAnErrorOfZero) {
    using api::TextRule;
    struct Case {
        const char* answer;
        TextRule rule;
        bool success;
    };
    // A missing error counts as zero, and so does " 0x", with its space and its x. 99999999999
    // does not fit 32 bits and must still read as an error. A numeric 0 passes only under kScalar,
    // since kString refuses its type.
    const Case cases[] = {
        {R"({"error":"0"})", TextRule::kString, true},
        {R"({})", TextRule::kString, true},
        {R"({"error":" 0x"})", TextRule::kString, true},
        {R"({"error":"1"})", TextRule::kString, false},
        {R"({"error":"99999999999"})", TextRule::kString, false},
        {R"({"error":0})", TextRule::kString, false},
        {R"({"error":0})", TextRule::kScalar, true},
        {R"({"error":[0]})", TextRule::kScalar, false},
        {R"([0])", TextRule::kScalar, false},
    };
    for (const Case& c : cases) {
        const std::optional<Json::Value> root = api::ParseAnswer(c.answer);
        ASSERT_TRUE(root.has_value()) << c.answer;
        EXPECT_EQ(api::IsSuccess(*root, c.rule), c.success) << c.answer;
    }
}

TEST(Answer, PageAddressesStopAtAMemberThatIsNotText) {
    using Pages = std::vector<api::PageAddress>;
    const auto read = [](const std::string& res) {
        return api::ReadPageAddresses(R"({"error":"0","res":)" + res + "}");
    };
    EXPECT_EQ(read(R"({"find_pwd":"http://a/find","change_face_log":null,"other":1})"),
              (Pages{{URL_FIND_PWD, "http://a/find"},
                     {URL_CHANGE_FACE_LOG, ""},
                     {URL_CHANGE_PWD, ""},
                     {URL_PRIVILE_HELP, ""},
                     {URL_BBS, ""},
                     {URL_PAY, ""},
                     {URL_EXCHANGE, ""}}));
    // The odd member ends the reading, so the valid change_pwd after it is lost while find_pwd,
    // read before it, stays. A null in the same place would have given an empty address and let
    // the reading go on.
    for (const char* odd : {"7", "true", "[]", "{}"}) {
        EXPECT_EQ(read(std::string(R"({"find_pwd":"http://a/find","change_face_log":)") + odd +
                       R"(,"change_pwd":"http://a/pwd"})"),
                  (Pages{{URL_FIND_PWD, "http://a/find"}}))
            << odd;
    }
    EXPECT_EQ(read("{}"), Pages{});
    EXPECT_EQ(read("[]"), Pages{});
    EXPECT_EQ(api::ReadPageAddresses(R"({"res":)" + Nested(100000) + "}"), Pages{});
}

}  // namespace
