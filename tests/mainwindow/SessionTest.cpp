// The signed-in state of the main window against a reference portal, offscreen: automatic
// sign-in, the profile area, account switches and sign-out.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <optional>

#include "api/CommonUtils.h"
#include "config/ConfigFile.h"
#include "session/DownloadImage.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/PortalAccounts.h"
#include "tests/support/TempFolder.h"
#include "ui/account/CDlgLogin.h"
#include "ui/account/CPasswordControl.h"
#include "ui/base/BackgroundWork.h"
#include "ui/main/COrvixDlg.h"
#include "ui/main/MainWindowLayout.h"
#include "ui/skin/CAccountsCtrl.h"
#include "ui/skin/CButtonST.h"
#include "ui/skin/CLabel.h"
#include "ui/skin/CSkinEdit.h"
#include "ui/web/CExplorer.h"
#include "ui/web/WebProfiles.h"

using namespace mainlayout;

namespace {

using testsupport::ReadFile;

class SessionTest : public testsupport::MainWindowFixture {
protected:
    std::string FirstScenario() const override { return kNoNotices; }

    // A new portal account; gives its session token.
    static std::string Register(const std::string& name) {
        const std::string token = testsupport::RegisterAccount(name, "secret");
        EXPECT_FALSE(token.empty()) << name;
        return token;
    }

    void Open() {
        MainWindowFixture::Open([this] { startAvatar = Avatar()->CurrentImage(); });
    }

    CButtonST* Avatar() const { return static_cast<CButtonST*>(window->Control(IDC_AVATAR)); }
    QString Text(int id) const { return static_cast<CLabel*>(window->Control(id))->text(); }
    bool Shown(const char* objectName) const {
        const auto* child = window->findChild<QWidget*>(objectName);
        return child != nullptr && child->isVisible();
    }

    static int Answered(const std::string& action) {
        int count = 0;
        for (const auto& request : portal->Requests()) {
            count += request["action"].asString() == action ? 1 : 0;
        }
        return count;
    }

    // The newest address the main page was sent to, as the portal logged it.
    static std::string LastPageQuery() {
        std::string query;
        for (const auto& request : portal->Requests()) {
            if (request["action"].asString() == "user.gameServers")
                query = request["query"].asString();
        }
        return query;
    }

    QImage startAvatar;  // the face the window shows before any sign-in
};

TEST_F(SessionTest, StoredTokenOpensSignedInWithTheProfile) {
    const std::string token = Register("auto_one");
    SaveCurrentUser("auto_one", token, true);
    Open();

    EXPECT_TRUE(window->IsSignedIn());
    EXPECT_EQ(Text(IDC_ACCOUNT_NAME), "auto_one");
    EXPECT_TRUE(Visible(IDC_ACCOUNT_NAME));
    EXPECT_FALSE(Visible(IDC_SIGN_IN));
    EXPECT_FALSE(Visible(IDC_QUICK_REGISTER));
    EXPECT_FALSE(Text(IDC_COIN).isEmpty());
    EXPECT_FALSE(Text(IDC_POINTS).isEmpty());
    EXPECT_TRUE(Shown("12344")) << "level glyph";
    EXPECT_TRUE(Shown("12345")) << "level digit";
    EXPECT_FALSE(Visible(IDC_LEVEL_PLACEHOLDER));
    const std::string face = window->Session().profile().GetFaceLogo();
    const auto picture = session::KeptPicturePath(session::PictureCacheFolder(), face);
    EXPECT_TRUE(QTest::qWaitFor([&picture] { return std::filesystem::exists(picture); }, 10000))
        << "the avatar was kept in the player's cache";
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return LastPageQuery().find("&ssid=" + token + "&") != std::string::npos; }, 10000))
        << "the main page carries the token";

    const QImage signedIn = window->grab(QRect(0, 0, 840, 118)).toImage();
    window->OnCommand(60);  // 注销
    EXPECT_NE(window->grab(QRect(0, 0, 840, 118)).toImage(), signedIn) << "background follows";
}

TEST_F(SessionTest, RejectedTokenOpensSignedOutQuietly) {
    SaveCurrentUser("someone", "no-such-token", true);
    Open();
    EXPECT_FALSE(window->IsSignedIn());
    EXPECT_TRUE(Visible(IDC_SIGN_IN));
    EXPECT_TRUE(Visible(IDC_QUICK_REGISTER));
    EXPECT_FALSE(Visible(IDC_ACCOUNT_NAME));
    // Only an automatic sign-in that was off hides these.
    EXPECT_TRUE(Visible(IDC_COIN_CAPTION));
    EXPECT_TRUE(Visible(IDC_POINTS_HELP));
}

TEST_F(SessionTest, AutoLoginOffShowsTheSignedOutControls) {
    const std::string token = Register("manual_one");
    SaveCurrentUser("manual_one", token, false);
    Open();
    EXPECT_FALSE(window->IsSignedIn());
    for (int id : {IDC_ACCOUNT_NAME, IDC_ACCOUNT_MENU, IDC_COIN, IDC_POINTS, IDC_COIN_CAPTION,
                   IDC_POINTS_CAPTION, IDC_POINTS_HELP}) {
        EXPECT_FALSE(Visible(id)) << id;
    }
    EXPECT_TRUE(Visible(IDC_SIGN_IN));
}

TEST_F(SessionTest, SwitchingSignsInWithTheSavedTokenAndRecordsIt) {
    const std::string first = Register("switch_a");
    const std::string second = Register("switch_b");
    SaveCurrentUser("switch_a", first, true);
    ASSERT_TRUE(app::AppendSavedAccount("switch_a", first));
    ASSERT_TRUE(app::AppendSavedAccount("switch_b", second));
    ASSERT_TRUE(app::AppendSavedAccount("broken", "expired-token"));
    Open();
    ASSERT_TRUE(window->IsSignedIn());
    const auto names = window->Session().savedNames();
    ASSERT_EQ(names, (std::vector<std::string>{"switch_a", "switch_a", "switch_b", "broken"}));

    QSignalSpy finished(window.get(), &COrvixDlg::SwitchFinished);
    window->OnCommand(102);
    window->OnCommand(103);  // ignored: a switch is running
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_TRUE(finished.takeFirst().at(0).toBool());
    EXPECT_EQ(window->currentUserName(), "switch_b");
    EXPECT_EQ(Text(IDC_ACCOUNT_NAME), "switch_b");
    ASSERT_TRUE(
        QTest::qWaitFor(uibase::OrderedJobsEnded, 30000));  // the file is written on a worker
    EXPECT_EQ(app::ReadConfigString(app::kUserInfoSection, app::kCurrentUserKey), "switch_b");
    EXPECT_EQ(app::ReadConfigToken(app::kUserInfoSection, app::kCurrentUserTokenKey), second);
    EXPECT_EQ(ReadFile("Orvix.ini").find(second), std::string::npos) << "never in the clear";
    EXPECT_EQ(window->Session().savedNames(), names) << "the lists stay";

    const std::string before = ReadFile("Orvix.ini");
    window->OnCommand(103);  // the expired token
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_FALSE(finished.takeFirst().at(0).toBool());
    // The command given while the first switch ran started nothing: this one is the only
    // sign-in with that token, and the only result since.
    EXPECT_TRUE(finished.isEmpty());
    int expiredSignIns = 0;
    for (const auto& request : portal->Requests()) {
        expiredSignIns +=
            request["action"].asString() == "user.login" &&
            request["query"].asString().find("ssid=expired-token") != std::string::npos;
    }
    EXPECT_EQ(expiredSignIns, 1);
    EXPECT_EQ(window->currentUserName(), "switch_b");
    EXPECT_EQ(ReadFile("Orvix.ini"), before);
    EXPECT_FALSE(Shown("1234")) << "the animation is hidden again";
}

TEST_F(SessionTest, SignOutShowsTheGuestPageAndKeepsTheFile) {
    const std::string token = Register("leaving_one");
    SaveCurrentUser("leaving_one", token, true);
    Open();
    ASSERT_TRUE(window->IsSignedIn());
    const std::string before = ReadFile("Orvix.ini");
    // The signed-in page may still be on its way: the guest page is looked for among the
    // requests since the sign-out, whichever of the two arrives last.
    const std::size_t mark = portal->Requests().size();
    window->OnCommand(60);
    EXPECT_FALSE(window->IsSignedIn());
    EXPECT_TRUE(Visible(IDC_SIGN_IN));
    EXPECT_FALSE(Shown("12344"));
    // The avatar button goes; the player still sees the default face, from the background.
    EXPECT_FALSE(Avatar()->isVisible());
    ASSERT_FALSE(startAvatar.isNull());
    const QImage shown = window->grab(ControlRect(IDC_AVATAR)).toImage();
    const QPoint inFace(5, 5);  // the face's own colour, away from its figure
    const QColor want = startAvatar.pixelColor(inFace);
    const QColor got = shown.pixelColor(inFace + QPoint(0, 3));  // centred: 70 high in 76
    EXPECT_LE(std::abs(got.red() - want.red()) + std::abs(got.green() - want.green()) +
                  std::abs(got.blue() - want.blue()),
              24)
        << "the face's place shows " << got.name().toStdString();
    const auto guestPageAsked = [mark] {
        for (const auto& fields : portal->RequestsOf("user.gameServers", mark)) {
            if (fields.count("ssid") != 0 && fields.at("ssid").empty()) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(QTest::qWaitFor(guestPageAsked, 10000));
    EXPECT_EQ(ReadFile("Orvix.ini"), before);
    EXPECT_EQ(window->currentUserName(), "leaving_one");
}

// Each account's pages keep their own cookies, across switches and a new window; signed out, the
// page sees none of them. The portal gives every new browser session a visitor cookie of its own.
TEST_F(SessionTest, EachAccountKeepsItsOwnBrowserSession) {
    const std::string first = Register("jar_a");
    const std::string second = Register("jar_b");
    SaveCurrentUser("jar_a", first, true);
    ASSERT_TRUE(app::AppendSavedAccount("jar_a", first));
    ASSERT_TRUE(app::AppendSavedAccount("jar_b", second));

    // The cookie of the first main page request after mark that satisfies accept; none when no
    // such request came.
    const auto nextPageCookie = [](std::size_t mark, auto accept) {
        std::optional<std::string> cookie;
        (void)QTest::qWaitFor(
            [&] {
                const auto requests = portal->Requests();
                for (std::size_t i = mark; i < requests.size() && !cookie; ++i) {
                    if (requests[i]["action"].asString() == "user.gameServers" &&
                        accept(requests[i]["query"].asString())) {
                        cookie = requests[i]["headers"]["Cookie"].asString();
                    }
                }
                return cookie.has_value();
            },
            30000);
        return cookie;
    };
    const auto any = [](const std::string&) { return true; };
    const auto page = [this] { return static_cast<CExplorer*>(window->Control(IDC_MAIN_PAGE)); };
    const auto loaded = [&] {
        return QTest::qWaitFor([&] { return page()->HasDocument(); }, 30000);
    };

    Open();
    ASSERT_TRUE(loaded());
    std::size_t mark = portal->Requests().size();
    page()->Refresh();  // the first visit got the cookie; the reload sends it back
    const auto visitorA = nextPageCookie(mark, any);
    ASSERT_TRUE(visitorA && visitorA->rfind("orvix_visitor=", 0) == 0) << visitorA.value_or("");

    QSignalSpy finished(window.get(), &COrvixDlg::SwitchFinished);
    mark = portal->Requests().size();
    window->OnCommand(102);
    ASSERT_TRUE(finished.wait(20000));
    ASSERT_EQ(window->currentUserName(), "jar_b");
    const auto cookieB = nextPageCookie(mark, any);
    ASSERT_TRUE(cookieB);
    EXPECT_EQ(cookieB->find(*visitorA), std::string::npos) << *cookieB;
    ASSERT_TRUE(loaded());

    mark = portal->Requests().size();
    window->OnCommand(101);
    ASSERT_TRUE(finished.wait(20000));
    ASSERT_EQ(window->currentUserName(), "jar_a");
    EXPECT_EQ(nextPageCookie(mark, any), visitorA) << "back to the first account's session";
    ASSERT_TRUE(loaded());

    mark = portal->Requests().size();
    window.reset();
    Open();
    ASSERT_EQ(window->currentUserName(), "jar_a");
    EXPECT_EQ(nextPageCookie(mark, any), visitorA) << "kept in a new window";
    ASSERT_TRUE(loaded());

    mark = portal->Requests().size();
    window->OnCommand(60);  // 注销
    const auto guest = nextPageCookie(
        mark, [](const std::string& query) { return query.find("&ssid=&") != std::string::npos; });
    ASSERT_TRUE(guest);
    EXPECT_EQ(guest->find(*visitorA), std::string::npos) << *guest;

    using std::filesystem::perms;
    const std::filesystem::path folder = webprofiles::AccountFolder("jar_a").toStdString();
    for (const auto& path :
         {folder.parent_path(), folder,
          std::filesystem::path(webprofiles::AccountFolder("jar_b").toStdString())}) {
        EXPECT_EQ(std::filesystem::status(path).permissions(), perms::owner_all) << path;
    }
    EXPECT_EQ(folder.string().find("jar_"), std::string::npos) << "no account name on disk";
}

// The portal holds the sign-in for 10 s; the player closes the dialog meanwhile. The dialog goes
// at once and the window handles its next event while the portal still holds the answer (the
// portal logs a request as it answers it).
TEST_F(SessionTest, ClosingTheLoginDialogDuringASignInDoesNotHoldTheWindow) {
    Register("held_one");
    ASSERT_TRUE(portal->SetScenario(R"({"actions":{"user.login":{"delay_ms":10000}}})"));
    const int answeredBefore = Answered("user.login");  // the portal's log outlives a reset
    Open();
    bool attemptStarted = false;
    QTimer::singleShot(0, [&attemptStarted] {
        auto* dialog = qobject_cast<CDlgLogin*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            return;
        }
        dialog->AccountCombo()->setEditText(QStringLiteral("held_one"));
        dialog->PasswordControl()->Edit()->setText(QStringLiteral("secret"));
        dialog->RequestLogin();
        attemptStarted = dialog->IsAttemptRunning();
        dialog->OnCommand(CDlgLogin::IDC_CLOSE);
    });
    window->OnCommand(IDC_SIGN_IN);  // returns once the dialog has closed
    ASSERT_TRUE(attemptStarted);
    EXPECT_FALSE(window->OpenAccountDialog());

    bool handled = false;
    int answeredThen = -1;
    QTimer::singleShot(0, window.get(), [&] {
        handled = true;
        answeredThen = Answered("user.login");
    });
    ASSERT_TRUE(QTest::qWaitFor([&handled] { return handled; }, 10000));
    EXPECT_EQ(answeredThen, answeredBefore) << "the window waited for the portal";
    EXPECT_GE(uibase::RunningBackgroundJobs(), 1);
    EXPECT_FALSE(window->IsSignedIn());
}

// A player with no coins and no points: the wider captions push the coin balance right, and its
// short text gives that room back, so the rest of the row sits at its template places.
TEST_F(SessionTest, ShortBalancesKeepTheRowAtItsTemplatePlaces) {
    SaveCurrentUser("zero_one", Register("zero_one"), true);
    Open();
    ASSERT_TRUE(window->IsSignedIn());
    ASSERT_EQ(Text(IDC_COIN), "0");
    ASSERT_EQ(Text(IDC_POINTS), "0");
    int right = 0;
    for (int id : {IDC_COIN_CAPTION, IDC_COIN, IDC_POINTS_CAPTION, IDC_POINTS, IDC_POINTS_HELP}) {
        const QRect piece = window->Control(id)->geometry();
        EXPECT_GE(piece.left(), right) << id << " overlaps the piece before it";
        if (id != IDC_COIN_CAPTION && id != IDC_COIN) {
            EXPECT_EQ(piece.left(), ControlRect(id).left()) << id;
        }
        right = piece.right() + 1;
    }
}

}  // namespace
