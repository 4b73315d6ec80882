// Reading the notice and ads feeds, and the toast's hit test and pointer rules.
#include <gtest/gtest.h>

#include "session/Notice.h"
#include "session/NoticeRules.h"
#include "tests/support/FakePortalClient.h"

using namespace session;

namespace {

// Covers types sent as text or number, absent fields and null. An element without any field still
// yields a notice, with type 0 and empty texts.
TEST(NoticeFeedTest, ReadsEveryObjectElementInOrder) {
    const auto notices = ReadNotices(R"({"error":"0","res":[
        {"type":"3","alert_title":"系统公告","title":"新服开启","content":"今晚八点",
         "source_url":"http://s/1","jump_url":"http://j/1"},
        {"type":"1","title":"内部"},
        {"type":2,"title":"number type"},
        {"type":" 7x","title":null},
        {}]})");
    ASSERT_EQ(notices.size(), 5u);
    EXPECT_EQ(notices[0].type, 3);
    EXPECT_EQ(notices[0].alert_title, "系统公告");
    EXPECT_EQ(notices[0].title, "新服开启");
    EXPECT_EQ(notices[0].content, "今晚八点");
    EXPECT_EQ(notices[0].source_url, "http://s/1");
    EXPECT_EQ(notices[0].jump_url, "http://j/1");
    EXPECT_EQ(notices[2].type, 2);
    // Leading blanks are skipped and reading stops at the first character that is no digit, so "
    // 7x" gives 7.
    EXPECT_EQ(notices[3].type, 7) << "read as atoi reads it";
    EXPECT_EQ(notices[3].title, "");
    EXPECT_EQ(notices[4].type, 0);
    EXPECT_EQ(notices[4].jump_url, "");

    std::vector<bool> shown;
    for (const auto& notice : notices) {
        shown.push_back(IsShownNotice(notice));
    }
    // Of the types tried, 1 and 2 are held back, while 3, 7 and the default 0 are shown.
    EXPECT_EQ(shown, (std::vector<bool>{true, false, false, true, true}));
}

// Two levels of oddness: an answer without an array in res gives an empty list, and an element
// that can't be read is dropped without harming its neighbours.
TEST(NoticeFeedTest, OddAnswersAndElementsGiveNothing) {
    // An object in res is refused even if its members look like notices, and an array inside the
    // array is not searched for elements.
    const char* oddAnswers[] = {
        "",
        "not json",
        "[1,2]",
        R"({"res":{"a":{"type":"3","title":"t","id":"1"}}})",
        R"({"res":"text"})",
        R"({"res":null})",
        R"({"res":[1,"x",null,[{"type":"3","id":"1"}]]})",
    };
    for (const char* answer : oddAnswers) {
        EXPECT_TRUE(ReadNotices(answer).empty()) << answer;
        EXPECT_TRUE(ReadAds(answer).empty()) << answer;
    }
    // An array or object where a text or number belongs drops the whole element, not just that
    // field. A null title, by contrast, was read as empty in the test above.
    const char* oddNotices[] = {
        R"({"res":[{"type":"3","title":["x"]}]})",
        R"({"res":[{"type":{"n":3},"title":"t"}]})",
        R"({"res":[{"type":"3","content":{"a":1}}]})",
        R"({"res":[{"type":"3","jump_url":[]}]})",
    };
    for (const char* answer : oddNotices) {
        EXPECT_TRUE(ReadNotices(answer).empty()) << answer;
    }
    EXPECT_TRUE(ReadAds(R"({"res":[{"id":"1","img_url":["x"]}]})").empty());
    // Nesting this deep must end in an empty list, not in an exhausted stack or an exception
    // leaving the reader.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_TRUE(ReadNotices(R"({"res":)" + deep + "}").empty());

    // An odd element is skipped, the others stay.
    const auto notices = ReadNotices(R"({"res":[{"title":["x"]},"y",{"type":"3","title":"ok"}]})");
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].title, "ok");
}

TEST(NoticeFeedTest, ReadsAds) {
    const auto ads = ReadAds(R"({"res":[{"id":"2","img_url":"http://i/2.png",
        "img_url2":"http://i/2s.png","over_img_url":"http://i/2o.png","title":"周年庆典",
        "jump_url":"http://j/2"},{"id":"x"}]})");
    ASSERT_EQ(ads.size(), 2u);
    EXPECT_EQ(ads[0].id, 2);
    EXPECT_EQ(ads[0].img_url2, "http://i/2s.png");
    EXPECT_EQ(ads[0].over_img_url, "http://i/2o.png");
    EXPECT_EQ(ads[0].title, "周年庆典");
    // An id that is no number becomes 0 and the ad stays in the list.
    EXPECT_EQ(ads[1].id, 0);
}

// The same readers behind a client: notices come from the action stat.remind and ads from
// stat.getAds. Before an answer is set, both fetches come back empty.
TEST(NoticeFeedTest, FetchesThroughTheClient) {
    testsupport::FakePortalClient client;
    EXPECT_FALSE(FetchShownNotice(client)) << "the exchange brought nothing back";
    EXPECT_TRUE(FetchAds(client).empty());
    client.SetAnswer("stat.remind", R"({"error":"0","res":[{"type":"3","title":"t"}]})");
    client.SetAnswer("stat.getAds", R"({"error":"0","res":[{"id":"4"}]})");
    const auto notice = FetchShownNotice(client);
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->title, "t");
    const auto ads = FetchAds(client);
    ASSERT_EQ(ads.size(), 1u);
    EXPECT_EQ(ads[0].id, 4);
}

// The window gets one notice of a poll at most, with texts no longer than the toast can show.
TEST(NoticeFeedTest, TheToastGetsTheFirstShownNoticeCutToWhatItShows) {
    // The first element has a hidden type, the second an unreadable title and the third is no
    // object, so the fourth wins. The line break in its content is kept.
    const auto first = FirstShownNotice(R"({"res":[{"type":"1","title":"内部"},
        {"type":"3","title":["odd"]},"x",{"type":"3","title":"第一","content":"a\nb"},
        {"type":"3","title":"第二"}]})");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->title, "第一");
    EXPECT_EQ(first->content, "a\nb");
    EXPECT_FALSE(FirstShownNotice(R"({"res":[{"type":"1"},{"type":2}]})"));
    EXPECT_FALSE(FirstShownNotice("not json"));

    const std::string ellipsis = "\u2026";
    // The title is 1 048 576 one-byte letters and the body 5000 characters of three bytes each, so
    // a limit counted in bytes would give a different body length than one counted in characters.
    const auto large = FirstShownNotice(R"({"res":[{"type":"3","title":")" +
                                        std::string(1 << 20, 'T') + R"(","content":")" +
                                        [] {
                                            std::string body;
                                            for (int i = 0; i < 5000; ++i) {
                                                body += "公";
                                            }
                                            return body;
                                        }() +
                                        R"("}]})");
    ASSERT_TRUE(large);
    EXPECT_EQ(large->title, std::string(kNoticeTitleChars, 'T') + ellipsis);
    // The ellipsis comes on top of the limit: kNoticeBodyChars characters of three bytes, then the
    // three bytes of the ellipsis. The last six bytes are thus one whole character and the
    // ellipsis.
    ASSERT_EQ(large->content.size(), kNoticeBodyChars * 3 + ellipsis.size());
    EXPECT_EQ(large->content.substr(large->content.size() - 6), "公" + ellipsis)
        << "cut between characters";

    EXPECT_EQ(BoundText("公公", 2), "公公");
    // Three characters with a limit of two keep two and gain the ellipsis. A text that just fits,
    // or an empty one with limit 0, gets none.
    EXPECT_EQ(BoundText("公公公", 2), "公公" + ellipsis);
    EXPECT_EQ(BoundText("", 0), "");
}

// Left and top edges belong to an item, right and bottom edges don't. The close button takes x
// from 210 to 249, so 209 and 250 both miss; the link takes 195 to 244.
TEST(NoticeRulesTest, HitTestFindsItemsByTheirEdges) {
    struct Case {
        int x, y, item;
    } cases[] = {
        {210, 1, kNoticeClose},  {249, 18, kNoticeClose}, {250, 10, kNoticeNone},
        {209, 10, kNoticeNone},  {230, 0, kNoticeNone},   {195, 155, kNoticeLink},
        {244, 174, kNoticeLink}, {245, 160, kNoticeNone}, {200, 175, kNoticeNone},
        {8, 26, kNoticeTitle},   {241, 45, kNoticeTitle}, {7, 30, kNoticeNone},
        {120, 50, kNoticeNone},  {8, 51, kNoticeBody},    {241, 144, kNoticeBody},
        {120, 145, kNoticeNone}, {100, 10, kNoticeNone},  {-1, -1, kNoticeNone},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NoticeHitTest(c.x, c.y), c.item) << c.x << "," << c.y;
    }
}

// Each button's pictures lie side by side, one button width apart: normal, hover, pressed. For the
// 40 wide close button that is 0, 40 and 80. NoticeItems is indexed with the item constants, so
// its order has to match them.
TEST(NoticeRulesTest, ButtonPicturesFollowHoverAndPress) {
    const NoticeItem& close = NoticeItems()[kNoticeClose];
    const NoticeItem& link = NoticeItems()[kNoticeLink];
    EXPECT_EQ(NoticeSourceX(close, kNoticeNone, kNoticeNone), 0);
    EXPECT_EQ(NoticeSourceX(close, kNoticeClose, kNoticeNone), 40);
    EXPECT_EQ(NoticeSourceX(close, kNoticeClose, kNoticeClose), 80);
    EXPECT_EQ(NoticeSourceX(close, kNoticeLink, kNoticeLink), 0);
    EXPECT_EQ(NoticeSourceX(link, kNoticeLink, kNoticeNone), 50);
    // Pressed wins even when the pointer hovers over nothing, which gives 2 * 50 for the link.
    EXPECT_EQ(NoticeSourceX(link, kNoticeNone, kNoticeLink), 100);
    EXPECT_EQ(close.sourceY, 60);
    EXPECT_EQ(link.sourceY, 80);
}

// The corner is the area's origin plus its size minus the toast's: 0 + 1280 - 250 = 1030 and 30 +
// 746 - 180 = 596.
TEST(NoticeRulesTest, PlacementIsTheWorkAreasBottomRightCorner) {
    const NoticeRect placed = NoticePlacement({0, 30, 1280, 746});
    EXPECT_EQ(placed.x, 1030);
    EXPECT_EQ(placed.y, 596);
    EXPECT_EQ(placed.width, 250);
    EXPECT_EQ(placed.height, 180);
    // An area that starts at 1280, as on a second screen, moves the toast along: 1280 + 1920 - 250
    // = 2950.
    EXPECT_EQ(NoticePlacement({1280, 0, 1920, 1080}).x, 2950);
}

// A pointer story: the points it visits and what the toast must do at the end.
struct PointerCase {
    const char* name;
    // The point given with 'l' is not used, since Leave takes no position.
    std::vector<std::pair<char, std::pair<int, int>>> steps;  // 'm'ove, 'p'ress, 'r'elease, 'l'eave
    // The item clicked, or -1 for none; the test compares it with kNoticeNone.
    int click;
    bool dragged;
};

// A click needs press and release on the same item, though not at the same point. A press that
// hits no item starts a window drag instead, and leaving the window forgets the press, so a later
// release on the title does nothing.
TEST(NoticeRulesTest, PointerStoriesEndInTheRightAction) {
    const PointerCase cases[] = {
        {"title pressed, released outside", {{'p', {100, 30}}, {'r', {100, 170}}}, -1, false},
        {"close pressed, moved off, released",
         {{'p', {220, 5}}, {'m', {150, 5}}, {'r', {150, 5}}},
         -1,
         false},
        {"close clicked", {{'m', {220, 5}}, {'p', {220, 5}}, {'r', {221, 6}}}, kNoticeClose, false},
        {"link clicked", {{'p', {200, 160}}, {'r', {200, 160}}}, kNoticeLink, false},
        {"body clicked", {{'p', {50, 100}}, {'r', {60, 120}}}, kNoticeBody, false},
        {"title pressed, released on body", {{'p', {50, 30}}, {'r', {50, 100}}}, -1, false},
        {"pressed on the frame drags", {{'p', {100, 150}}, {'r', {100, 150}}}, -1, true},
        {"pressed on the caption drags", {{'p', {100, 10}}, {'m', {20, 40}}}, -1, true},
        {"left while pressed", {{'p', {50, 30}}, {'l', {0, 0}}, {'r', {50, 30}}}, -1, false},
    };
    for (const auto& c : cases) {
        // The pointer carries hover and press from one step to the next, so each story starts with
        // a fresh one.
        NoticePointer pointer;
        int click = kNoticeNone;
        bool dragged = false;
        for (const auto& [kind, at] : c.steps) {
            NoticePointer::Outcome outcome;
            switch (kind) {
                case 'm':
                    outcome = pointer.Move(at.first, at.second);
                    break;
                case 'p':
                    outcome = pointer.Press(at.first, at.second);
                    break;
                case 'r':
                    outcome = pointer.Release(at.first, at.second);
                    break;
                default:
                    outcome = pointer.Leave();
                    break;
            }
            // An outcome describes its own step only, so a click or drag seen earlier is kept when
            // later steps report none.
            click = outcome.click != kNoticeNone ? outcome.click : click;
            dragged = dragged || outcome.startDrag;
        }
        EXPECT_EQ(click, c.click) << c.name;
        EXPECT_EQ(dragged, c.dragged) << c.name;
    }
}

// Redraw is asked for only when the hovered item changes. The cursor is a separate answer, given
// on a repeated move over the same item as well.
TEST(NoticeRulesTest, HoverSetsTheHandOverLinkTitleAndBodyOnly) {
    NoticePointer pointer;
    EXPECT_TRUE(pointer.Move(100, 30).redraw);
    EXPECT_TRUE(pointer.Move(100, 31).handCursor);
    EXPECT_FALSE(pointer.Move(100, 31).redraw) << "same item, no redraw";
    EXPECT_FALSE(pointer.Move(220, 5).handCursor) << "the close button keeps the arrow";
    EXPECT_TRUE(pointer.Move(200, 160).handCursor);
    EXPECT_FALSE(pointer.Move(100, 150).handCursor);
    // Puts the pointer over the body first, so that the next Leave has a hover to clear; the
    // second Leave has none and asks for no redraw.
    pointer.Move(100, 100);
    EXPECT_TRUE(pointer.Leave().redraw);
    EXPECT_EQ(pointer.hover(), kNoticeNone);
    EXPECT_FALSE(pointer.Leave().redraw);
}

// The close button only closes. Link, title and body also activate, and they open the address if
// there is one; with an empty link the toast still closes. The ids -1 and 4 name no item and do
// nothing.
TEST(NoticeRulesTest, ClicksOpenTheLinkAndClose) {
    struct Case {
        int id;
        const char* link;
        bool open, close, activate;
    } cases[] = {
        {kNoticeClose, "http://a/", false, true, false},
        {kNoticeLink, "http://a/", true, true, true},
        {kNoticeTitle, "http://a/", true, true, true},
        {kNoticeBody, "http://a/", true, true, true},
        {kNoticeLink, "", false, true, true},
        {-1, "http://a/", false, false, false},
        {4, "http://a/", false, false, false},
    };
    for (const auto& c : cases) {
        const NoticeClickAction action = NoticeClick(c.id, c.link);
        EXPECT_EQ(action.openLink, c.open) << c.id << " " << c.link;
        EXPECT_EQ(action.close, c.close) << c.id << " " << c.link;
        EXPECT_EQ(action.activate, c.activate) << c.id << " " << c.link;
    }
}

}  // namespace
