// The main window's notices against a reference portal: which notice gets the toast, when a
// second one is dropped, and feeds that show nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include "api/ExchangeHolds.h"
#include "session/NoticeRules.h"
#include "tests/support/MainWindowFixture.h"
#include "ui/base/BackgroundWork.h"
#include "ui/main/COrvixDlg.h"
#include "ui/main/MainWindowEvents.h"
#include "ui/main/MainWindowLayout.h"
#include "ui/main/NoticeToast.h"
#include "ui/main/OfflinePanel.h"
#include "ui/web/CExplorer.h"

namespace {

// Drives the main window against a portal whose notice feed each test scripts, and checks which
// toasts end up on screen. A test sets a scenario, then Open or Poll causes one feed request and
// returns once the background work it started is over, so the checks that follow look at a settled
// state. Toasts are found among the application's top-level widgets, and hidden ones are skipped,
// so a closed toast no longer counts. The portal is started once for the suite, which is why
// request counts are compared with a reading taken just before each step.
std::vector<NoticeToast*> Toasts() {
    std::vector<NoticeToast*> toasts;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* toast = dynamic_cast<NoticeToast*>(widget); toast && toast->isVisible()) {
            toasts.push_back(toast);
        }
    }
    return toasts;
}

// Builds a scenario from type and title alone, in feed order; content and jump_url are the same
// for each notice, so tests tell toasts apart by title.
std::string Notices(std::initializer_list<std::pair<const char*, const char*>> typeAndTitle) {
    Json::Value notices(Json::arrayValue);
    for (const auto& [type, title] : typeAndTitle) {
        Json::Value notice;
        notice["type"] = type;
        notice["title"] = title;
        notice["content"] = "正文";
        notice["jump_url"] = "http://127.0.0.1:1/pages/news?id=1";
        notices.append(notice);
    }
    Json::Value scenario;
    scenario["notices"] = notices;
    return Json::FastWriter().write(scenario);
}

class MainWindowNoticesTest : public testsupport::MainWindowFixture {
protected:
    static void SetUpTestSuite() { StartPortal({}); }

    void TearDown() override {
        MainWindowFixture::TearDown();
        // A toast is a top-level widget of its own and may still be visible after the base class
        // is done; left open, it would be counted by the next test and keep that test's notice
        // from showing.
        for (NoticeToast* toast : Toasts()) {
            toast->close();
        }
    }

    // Adds up the log entries whose action is stat.remind, each comparison counting as 0 or 1.
    std::size_t Polls() const {
        std::size_t polls = 0;
        for (const auto& request : portal->Requests()) {
            polls += request["action"].asString() == "stat.remind";
        }
        return polls;
    }

    // Waits until the portal has answered `polls` feed requests and their answers are handled.
    static bool PollsHandled(std::size_t polls, const MainWindowNoticesTest* test) {
        // Both conditions are needed: the request is logged before its answer is handled, and the
        // job count can be zero before the poll has even started.
        return QTest::qWaitFor(
            [&] { return test->Polls() >= polls && uibase::RunningBackgroundJobs() == 0; }, 30000);
    }

    // The signed-out start polls once.
    void Open() {
        // Read before the window exists, so that the poll sent at start-up is sure to be counted
        // as new.
        const std::size_t before = Polls();
        window = std::make_unique<COrvixDlg>(&dispatch);
        window->show();
        ASSERT_TRUE(PollsHandled(before + 1, this));
        // Runs what is still queued after the last job ended, so that a toast opened from such an
        // event is there when the caller looks.
        QCoreApplication::processEvents();
    }
    // Calls the timer handler directly instead of waiting an hour. It fails after 30 seconds if no
    // request goes out, so it only suits polls that are expected to be sent.
    void Poll() {
        const std::size_t before = Polls();
        window->OnTimer(kNoticeTimerId);
        ASSERT_TRUE(PollsHandled(before + 1, this));
        QCoreApplication::processEvents();
    }
};

TEST_F(MainWindowNoticesTest, OnlyTheFirstShownNoticeGetsTheToast) {
    // The type 1 notice comes first in the feed yet gets no toast; the first of type 3 does, and
    // the two behind it are dropped.
    ASSERT_TRUE(portal->SetScenario(
        Notices({{"1", "内部一"}, {"3", "第一"}, {"3", "第二"}, {"3", "第三"}})));
    Open();
    const auto toasts = Toasts();
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0]->windowTitle(), "第一");
    EXPECT_EQ(toasts[0]->TitleLine(), "第一");
}

TEST_F(MainWindowNoticesTest, ASecondNoticeWaitsForTheFirstToClose) {
    ASSERT_TRUE(portal->SetScenario(Notices({{"3", "先"}})));
    Open();
    ASSERT_EQ(Toasts().size(), 1u);

    ASSERT_TRUE(portal->SetScenario(Notices({{"3", "后"}})));
    Poll();
    ASSERT_EQ(Toasts().size(), 1u);
    EXPECT_EQ(Toasts()[0]->windowTitle(), "先") << "dropped while the first is open";

    NoticeToast* first = Toasts()[0];
    // The rectangle is in the toast's own coordinates, as mouseClick expects; five pixels in from
    // its corner lands on the close item.
    const session::NoticeRect close = session::NoticeItems()[session::kNoticeClose].rect;
    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(close.x + 5, close.y + 5));
    ASSERT_TRUE(QTest::qWaitFor([] { return Toasts().empty(); }, 5000));
    // The scenario still holds the second notice, so a new poll brings it again; having been
    // dropped once does not bar it.
    Poll();
    ASSERT_EQ(Toasts().size(), 1u);
    EXPECT_EQ(Toasts()[0]->windowTitle(), "后");
}

// A busy portal asked the notice feed to wait ten minutes: the hourly poll that comes due before
// then sends nothing and waits the hold out; once the hold is over the poll goes again.
TEST_F(MainWindowNoticesTest, TheHourlyPollWaitsOutThePortalsHold) {
    ASSERT_TRUE(portal->SetScenario(
        R"({"notices":[],"actions":{"stat.remind":{"status":503,"retry_after":"600"}}})"));
    Open();
    api::ExchangeHolds& holds = api::PortalHolds();
    // The portal asked for 600 seconds; the ten seconds of slack cover the time between its answer
    // and this line.
    EXPECT_GE(holds.Remaining({REQUEST_REMIND}), std::chrono::seconds(590));

    // Poll cannot be used here, as it waits for a request that must not come; the job count is
    // compared right after the call instead.
    const int jobs = uibase::RunningBackgroundJobs();
    window->OnTimer(kNoticeTimerId);
    EXPECT_EQ(uibase::RunningBackgroundJobs(), jobs) << "no poll went out";

    // The hold is kept outside the window, so it is released by hand rather than waited out. This
    // has to happen before Poll, which would otherwise time out, and the portal is reset so that
    // it does not answer 503 again.
    holds.Release(REQUEST_REMIND);
    ASSERT_TRUE(portal->Reset());
    ASSERT_TRUE(portal->SetScenario(Notices({{"3", "又来了"}})));
    Poll();
    ASSERT_EQ(Toasts().size(), 1u);
    EXPECT_EQ(Toasts()[0]->windowTitle(), "又来了");
}

TEST_F(MainWindowNoticesTest, FeedsThatShowNothing) {
    // In turn: types that get no toast, an empty feed, a server error, a body that is not JSON, a
    // res that is an object instead of an array, and an array whose entries are an array and an
    // object with a list for a title.
    const char* scenarios[] = {
        R"({"notices":[{"type":"1","title":"a"},{"type":"2","title":"b"}]})",
        R"({"notices":[]})",
        R"({"actions":{"stat.remind":{"status":500}}})",
        R"({"actions":{"stat.remind":{"body":"not json"}}})",
        R"({"actions":{"stat.remind":{"body":"{\"error\":\"0\",\"res\":{\"type\":\"3\"}}"}}})",
        R"({"actions":{"stat.remind":{"body":"{\"res\":[[{\"type\":\"3\"}],{\"title\":[1]}]}"}}})",
    };
    // Starting on an empty feed leaves no toast open, which would otherwise hide a wrongly shown
    // one by having it dropped.
    ASSERT_TRUE(portal->SetScenario(R"({"notices":[]})"));
    Open();
    for (const char* scenario : scenarios) {
        ASSERT_TRUE(portal->Reset());
        ASSERT_TRUE(portal->SetScenario(scenario));
        // Each poll also shows that the case before it left the feed in use: if the 500 answer had
        // stopped further polls, this would time out.
        Poll();
        EXPECT_TRUE(Toasts().empty()) << scenario;
    }
}

// A reconnection after the portal was out of reach loads the page and the server list again, but
// neither polls the notices nor reads the ads: a notice the player closed stays closed until the
// hourly poll.
TEST_F(MainWindowNoticesTest, AReconnectionNeitherPollsNorReadsTheAds) {
    ASSERT_TRUE(portal->SetScenario(Notices({{"3", "先"}})));
    Open();
    ASSERT_EQ(Toasts().size(), 1u);
    const session::NoticeRect close = session::NoticeItems()[session::kNoticeClose].rect;
    QTest::mouseClick(Toasts()[0], Qt::LeftButton, {}, QPoint(close.x + 5, close.y + 5));
    ASSERT_TRUE(QTest::qWaitFor([] { return Toasts().empty(); }, 5000));

    // Start-up has already polled the notices; only requests logged from this position on belong
    // to the reconnection.
    const std::size_t mark = portal->Requests().size();
    QSignalSpy listLoaded(window.get(), &COrvixDlg::ServerListLoaded);
    emit static_cast<CExplorer*>(window->Control(mainlayout::IDC_MAIN_PAGE))->PageUnreachable();
    auto* offline = window->findChild<OfflinePanel*>(QStringLiteral("offline"));
    ASSERT_NE(offline, nullptr);
    // The page's failure is only signalled, while the portal keeps running, so this retry can
    // succeed.
    emit offline->RetryRequested();
    ASSERT_TRUE(listLoaded.wait(30000)) << "the reconnection loads the list again";
    // The checks below look for requests that were not sent, so all background work has to end
    // first or a late one would be missed.
    ASSERT_TRUE(QTest::qWaitFor([] { return uibase::RunningBackgroundJobs() == 0; }, 30000));
    QCoreApplication::processEvents();
    EXPECT_FALSE(portal->RequestsOf("user.getConfig", mark).empty());
    EXPECT_TRUE(portal->RequestsOf("stat.remind", mark).empty());
    EXPECT_TRUE(portal->RequestsOf("stat.getAds", mark).empty());
    EXPECT_TRUE(Toasts().empty());

    Poll();  // the hourly timer
    // The feed is unchanged, so the very notice that was closed comes back with this poll.
    EXPECT_EQ(Toasts().size(), 1u);
}

TEST_F(MainWindowNoticesTest, TheSignedOutStartReadsTheAdsFeed) {
    // The ads answer parses as JSON, but its entries are a number and an object whose id is a
    // list.
    ASSERT_TRUE(portal->SetScenario(
        R"({"notices":[],"actions":{"stat.getAds":{"body":"{\"res\":[1,{\"id\":[]}]}"}}})"));
    const auto adsRequests = [] {
        std::size_t count = 0;
        for (const auto& request : portal->Requests()) {
            // Only requests the portal marked with sign_ok count, so an ads request with a bad
            // signature makes the wait below fail.
            count += request["action"].asString() == "stat.getAds" && request["sign_ok"].asBool();
        }
        return count;
    };
    const std::size_t before = adsRequests();
    Open();
    // Open waits for the notice poll, not for the ads, so their request gets a wait of its own.
    EXPECT_TRUE(QTest::qWaitFor([&] { return adsRequests() == before + 1; }, 30000));
    EXPECT_TRUE(QTest::qWaitFor([] { return uibase::RunningBackgroundJobs() == 0; }, 30000));
    EXPECT_TRUE(Toasts().empty());
}

}  // namespace
