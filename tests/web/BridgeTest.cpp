// The bridge's decisions without a browser: names, dispatch, script literals, shortcuts, origins.
#include <gtest/gtest.h>

#include <QJsonDocument>

#include <limits>

#include "tests/web/RecordingActions.h"
#include "ui/web/BridgeActions.h"
#include "ui/web/BridgeChannel.h"
#include "ui/web/BridgeOrigins.h"
#include "ui/web/BrowserShortcuts.h"
#include "ui/web/CImpIDispatch.h"
#include "ui/web/PageScript.h"
#include "ui/web/WaitTickets.h"

namespace {

// Ids are positions in this list counted from 1, and the Invoke cases below use the same numbers:
// tovix_Login stands sixth and has id 6. Moving a name changes its id.
TEST(CImpIDispatch, NameTableIsExactAndCaseSensitive) {
    const QStringList names = {"CB_IsOurCustomBrowser", "tovix_close",
                               "CB_CustomFunction",     "CB_CustomFunctionWithParams",
                               "CB_CustomFunctionAdd",  "tovix_Login",
                               "CB_ShowModelessDialog", "tovix_getTimer",
                               "tovix_Register",        "tovix_alertBox",
                               "tovix_playFlash",       "tovix_Confirm",
                               "tovix_callJs",          "tovix_updateUser",
                               "tovix_showPic"};
    CImpIDispatch dispatch;
    std::vector<long> ids;
    for (int i = 0; i < names.size(); ++i) {
        EXPECT_EQ(dispatch.GetIDsOfNames({names[i]}, ids), CImpIDispatch::S_OK)
            << names[i].toStdString();
        EXPECT_EQ(ids, std::vector<long>{i + 1});
    }
    // One letter's case differs from the name with id 6, and that is enough to fail the lookup.
    EXPECT_EQ(dispatch.GetIDsOfNames({"tovix_login"}, ids), CImpIDispatch::DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids, std::vector<long>{-1});
    // A failed lookup still fills one slot per requested name, each with -1.
    EXPECT_EQ(dispatch.GetIDsOfNames({"nothing", "x"}, ids), CImpIDispatch::DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids, (std::vector<long>{-1, -1}));
    EXPECT_EQ(dispatch.GetIDsOfNames({"tovix_close", "named"}, ids), CImpIDispatch::S_OK);
    EXPECT_EQ(ids, (std::vector<long>{2, 2})) << "every slot gets the first name's id";
}

TEST(CImpIDispatch, MethodCallsReachTheirActions) {
    struct Case {
        long id;
        QJsonArray args;
        const char* expected;  // nullptr: no effect
    };
    // Numbers lose their fraction and stop at the int limits: 300.7 gives 300 and 9.3e18 gives
    // 2147483647. Flash sizes come as text, of which the leading number counts, so "640px" gives
    // 640 and "wide" gives 0. Popup arguments left out become empty text or 0.
    const Case cases[] = {
        {2, {}, "close"},
        {6, {}, "login"},
        {9, {}, "register"},
        {8, {}, "timers"},
        {10, {"http://p/a", "x", 400, 300.7, 1}, "popup http://p/a|x|400|300|1"},
        {10, {"u", "e", "400", "300", 0}, "popup u|e|400|300|0"},
        {10, {"only the url"}, "popup only the url||0|0|0"},
        {10, {"u", "e", 9.3e18, -1e300, 0.5}, "popup u|e|2147483647|-2147483648|0"},
        {11, {"m.swf", "q=1", "640", "480", "15"}, "flash m.swf|q=1|640|480|15"},
        {11, {"m.swf", "", "640px", " 480 ", "15s"}, "flash m.swf||640|480|15"},
        {11, {"m.swf", "", "wide", "99999999999", "-7"}, "flash m.swf||0|2147483647|-7"},
        {13, {"showTab", "a\"b"}, "callJs showTab|a\"b"},
        {14, {}, "updateUser"},
        {1, {}, nullptr},
        {3, {1, 2}, nullptr},
        {4, {}, nullptr},
        {5, {}, nullptr},
        {7, {}, nullptr},
        {12, {"sure?"}, nullptr},
        {15, {"pic"}, nullptr},
        {99, {}, nullptr},
    };
    for (const Case& c : cases) {
        // Fresh actions and a fresh dispatcher for each case, so the recorded calls come from this
        // id alone.
        RecordingActions actions;
        CImpIDispatch dispatch;
        dispatch.SetActions(&actions);
        QJsonValue result(QJsonValue::Undefined);
        // Even the unknown id 99 returns 0: a call without effect is not reported as an error.
        EXPECT_EQ(dispatch.Invoke(c.id, CImpIDispatch::DISPATCH_METHOD, c.args, &result), 0);
        EXPECT_EQ(actions.calls, c.expected ? QStringList{c.expected} : QStringList{}) << c.id;
        // Only id 1 may answer true; for the others a false or a non-boolean result passes.
        EXPECT_EQ(result.isBool() && result.toBool(), c.id == 1) << c.id;
    }
}

// Converting a double beyond the int range is undefined in C++, so the helper has to clamp before
// it converts. Fractions drop toward zero, which makes -2.9 into -2, and NaN gives 0.
TEST(BridgeChannel, PageNumbersStopAtTheIntLimits) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The lowest int is written as -2147483647 - 1 because 2147483648 by itself does not fit an
    // int.
    const std::pair<double, int> cases[] = {
        {2.9, 2},
        {-2.9, -2},
        {2147483647.0, 2147483647},
        {2147483648.0, 2147483647},
        {9.3e18, 2147483647},
        {-1e300, -2147483647 - 1},
        {nan, 0},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(bridge::SaturatingInt(value), expected) << value;
    }
}

// Ids 2, 6 and 14 act when called as methods, but reading them as properties only yields true.
TEST(CImpIDispatch, PropertyReadsAreTrueAndDoNothing) {
    RecordingActions actions;
    CImpIDispatch dispatch;
    dispatch.SetActions(&actions);
    for (long id : {1L, 2L, 6L, 14L}) {
        QJsonValue result;
        dispatch.Invoke(id, CImpIDispatch::DISPATCH_PROPERTYGET, {}, &result);
        EXPECT_TRUE(result.toBool());
    }
    EXPECT_TRUE(actions.calls.isEmpty());

    CImpIDispatch unattached;  // before the main window exists
    QJsonValue result;
    // A login call with no actions set returns 0 and has nobody to pass the call to.
    EXPECT_EQ(unattached.Invoke(6, CImpIDispatch::DISPATCH_METHOD, {}, &result), 0);
}

TEST(BridgeChannel, AnswersOnlyItsOwnWellFormedPrompts) {
    EXPECT_FALSE(bridge::ParseRequest("What is your name?"));
    const QString script = bridge::InjectedScript({"http://portal"});
    // The 5 skips the characters ask(" so that start points at the prefix itself.
    const int start = script.indexOf("ask(\"") + 5;
    const QString prefix = script.mid(start, script.indexOf('"', start) - start);
    ASSERT_FALSE(prefix.isEmpty());

    // The prefix was cut out as the script spells it, escapes included. Reading it as a JSON
    // string in a one-element array gives the characters a page would really send.
    const QString ownPrefix =
        QJsonDocument::fromJson(("[\"" + prefix + "\"]").toUtf8()).array()[0].toString();
    // tovix_callJs stands thirteenth in the name table, hence the 13 in the answer.
    auto request = bridge::ParseRequest(ownPrefix + R"({"op":"ids","names":["tovix_callJs"]})");
    ASSERT_TRUE(request);
    CImpIDispatch dispatch;
    EXPECT_EQ(bridge::Answer(dispatch, *request, "http://portal"), R"({"hr":0,"ids":[13]})");

    // Id 1 answers true although this dispatcher has no actions.
    request = bridge::ParseRequest(ownPrefix + R"({"op":"invoke","id":1,"flags":2,"args":[]})");
    EXPECT_EQ(bridge::Answer(dispatch, *request, "http://portal"), R"({"result":true})");

    // The prefix alone makes a text a request. A body that does not parse still gets an answer,
    // the empty object, rather than being treated as an ordinary prompt.
    request = bridge::ParseRequest(ownPrefix + "{not json");
    ASSERT_TRUE(request);
    EXPECT_EQ(bridge::Answer(dispatch, *request, "http://portal"), "{}");
}

// The tickets of calls that run a dialog: only the calling page's origin claims one, once, and an
// unclaimed one expires; a second claim never takes the first one's answer.
TEST(WaitTickets, OnlyTheFirstClaimOfTheOwnOriginCounts) {
    using bridgewait::WaitTickets;
    using Claim = WaitTickets::Claim;
    // Times are passed in by hand, so expiry is tested without sleeping.
    const WaitTickets::Clock::time_point t0{};
    const QString portal = "https://portal.example", ad = "https://ads.example";
    WaitTickets tickets;
    tickets.Issue("a", portal, t0);
    EXPECT_EQ(tickets.ClaimBy("a", ad, t0), Claim::Refuse) << "another origin";
    EXPECT_EQ(tickets.ClaimBy("a", "", t0), Claim::Refuse) << "an origin of none";
    EXPECT_EQ(tickets.ClaimBy("b", portal, t0), Claim::Refuse) << "no such ticket";
    EXPECT_EQ(tickets.ClaimBy("a", portal, t0), Claim::Wait);
    EXPECT_EQ(tickets.ClaimBy("a", portal, t0), Claim::Refuse) << "a second claim";
    EXPECT_TRUE(tickets.Finish("a")) << "the first claim gets its answer";
    EXPECT_FALSE(tickets.Finish("a"));
    EXPECT_EQ(tickets.ClaimBy("a", portal, t0), Claim::Refuse) << "answered: gone";

    // The dialog closed before the page asked: answered at once, and once only.
    tickets.Issue("c", portal, t0);
    // False because no claim is waiting yet. The ticket stays, marked as finished, for the claim
    // that follows.
    EXPECT_FALSE(tickets.Finish("c"));
    EXPECT_EQ(tickets.ClaimBy("c", portal, t0), Claim::Answer);
    EXPECT_EQ(tickets.ClaimBy("c", portal, t0), Claim::Refuse);

    // Unclaimed tickets expire; a claimed one waits for its dialog however long it runs.
    const auto later = t0 + WaitTickets::kClaimWindow;
    tickets.Issue("d", portal, t0);
    tickets.Issue("e", portal, t0);
    tickets.Issue("f", portal, t0);
    // One second before the end of the window a claim still counts; at exactly kClaimWindow it is
    // refused.
    EXPECT_EQ(tickets.ClaimBy("d", portal, later - std::chrono::seconds(1)), Claim::Wait);
    EXPECT_EQ(tickets.ClaimBy("e", portal, later), Claim::Refuse) << "expired";
    // Count takes no time, so the sweep ran inside the claim made at later. It dropped f as well,
    // though only e was asked for.
    EXPECT_EQ(tickets.Count(), 1u) << "e and f went, d waits";
    tickets.Issue("g", portal, later + std::chrono::hours(1));
    // The claimed d is still there an hour after the window ended, and g makes two.
    EXPECT_EQ(tickets.Count(), 2u);
    EXPECT_TRUE(tickets.Finish("d"));
}

TEST(PageScript, ArgumentsStayStringLiterals) {
    EXPECT_EQ(JsStringLiteral("plain"), "\"plain\"");
    EXPECT_EQ(JsStringLiteral("a\"b\\c\nd"), "\"a\\\"b\\\\c\\nd\"");
    // The < is escaped so that a text cannot close the script element around it.
    EXPECT_EQ(JsStringLiteral("</script><b>"), "\"\\u003c/script>\\u003cb>\"");
    // Older JavaScript ends a line at U+2028 and U+2029 even inside a string, so these two are
    // escaped while other characters beyond ASCII stay as they are.
    EXPECT_EQ(JsStringLiteral(QString(QChar(0x2028)) + QChar(0x2029)), "\"\\u2028\\u2029\"");
    EXPECT_EQ(JsStringLiteral("中文"), "\"中文\"");
    // The quote inside the argument is escaped, so all of 7");alert(1);// arrives as one string
    // and alert is not run. The typeof check makes a call to an undefined function do nothing.
    EXPECT_EQ(CallFunctionScript("playGameAdd", "7\");alert(1);//"),
              "(function(n,a){var f=window[n];if(typeof f==='function')f(a);})"
              "(\"playGameAdd\",\"7\\\");alert(1);//\");");
}

// F5 is swallowed with or without Ctrl, while N, O and P need Ctrl; Shift on top of Ctrl+P changes
// nothing. Ctrl+C and Ctrl+A must go through, or pages would lose copy and select all.
TEST(BrowserShortcuts, SwallowsReloadNewOpenPrintOnly) {
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool swallowed;
    };
    const Case cases[] = {
        {Qt::Key_F5, Qt::NoModifier, true},
        {Qt::Key_F5, Qt::ControlModifier, true},
        {Qt::Key_N, Qt::ControlModifier, true},
        {Qt::Key_O, Qt::ControlModifier, true},
        {Qt::Key_P, Qt::ControlModifier, true},
        {Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier, true},
        {Qt::Key_C, Qt::ControlModifier, false},
        {Qt::Key_A, Qt::ControlModifier, false},
        {Qt::Key_N, Qt::NoModifier, false},
        {Qt::Key_P, Qt::AltModifier, false},
        {Qt::Key_F4, Qt::NoModifier, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsSwallowedShortcut(c.key, c.modifiers), c.swallowed) << c.key;
    }
}

// Origins are compared as text, so equal ones need one spelling: the host in lower case, the
// scheme's default port dropped (80 for http, 443 for https), other ports such as 8123 kept, path
// and query cut off. An address without a host, such as about:blank, gives an empty text.
TEST(BridgeOrigins, WritesOriginsAsBrowsersDo) {
    EXPECT_EQ(OriginOf(QUrl("http://Portal.Example:80/api/")), "http://portal.example");
    EXPECT_EQ(OriginOf(QUrl("http://127.0.0.1:8123/api/?x=1")), "http://127.0.0.1:8123");
    EXPECT_EQ(OriginOf(QUrl("https://a.example:443/")), "https://a.example");
    EXPECT_EQ(OriginOf(QUrl("about:blank")), "");
}

}  // namespace
