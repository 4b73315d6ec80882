// The window against portals that answer late or never: it shows at once, stays usable while
// every request waits, and takes the answers when they come.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <set>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "api/CommonUtils.h"
#include "config/ConfigFile.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/SignInKit.h"
#include "tests/support/SilentServer.h"
#include "ui/account/CDlgLogin.h"
#include "ui/account/CPasswordControl.h"
#include "ui/base/BackgroundWork.h"
#include "ui/main/COrvixDlg.h"
#include "ui/main/MainWindowLayout.h"
#include "ui/skin/CAccountsCtrl.h"
#include "ui/skin/CLabel.h"
#include "ui/skin/CPictureEx.h"
#include "ui/skin/CSkinEdit.h"

using namespace mainlayout;

namespace {

// A loopback port that nothing listens on.
int ClosedPort() {
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), length);
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);
    return ntohs(address.sin_port);
}

class StartupTest : public testsupport::MainWindowFixture {
protected:
    std::string FirstScenario() const override { return kNoNotices; }

    // Automatic sign-in on, for an account the reference portal knows.
    void SaveAutoSignIn(const std::string& name) {
        std::string answer;
        ASSERT_EQ(CCommonUtils::Register(name, "secret", answer), 1);
        Json::Value root;
        Json::Reader().parse(answer, root);
        SaveCurrentUser(name, root["res"]["ssid"].asString());
    }
};

// A portal that takes every request and never answers, with time-outs far beyond the test's
// patience: the window shows, waits signed out with its animation, and its buttons, the login
// dialog and its keys all work while the requests hang. Nothing is written for them.
TEST_F(StartupTest, SilentPortalHoldsNothingUp) {
    SaveAutoSignIn("silent_one");
    const std::string fileBefore = app::ReadConfigString(app::kUserInfoSection, "currentUserssid");
    testsupport::SilentServer silent;
    testsupport::ScopedEnv api("ORVIX_API_BASE", silent.Origin());
    testsupport::ScopedEnv timeout("ORVIX_API_TIMEOUT_MS", "600000");

    window = std::make_unique<COrvixDlg>(&dispatch);
    QSignalSpy settled(window.get(), &COrvixDlg::StartupSignInFinished);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_TRUE(QTest::qWaitFor([&silent] { return silent.Accepted() >= 1; }, 10000));
    EXPECT_TRUE(settled.isEmpty());
    EXPECT_TRUE(Visible(IDC_SIGN_IN));
    EXPECT_FALSE(Visible(IDC_ACCOUNT_NAME));
    EXPECT_TRUE(Visible(IDC_PAGE_LOADING)) << "the loading animation while waiting";

    // The player opens the login dialog with the pointer, types and presses Enter: that request
    // hangs too, and the close button still closes the dialog at once.
    bool typed = false;
    QTimer::singleShot(0, [&typed] {
        auto* dialog = qobject_cast<CDlgLogin*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            return;
        }
        QTest::keyClicks(dialog->AccountCombo()->Edit(), QStringLiteral("silent_one"));
        QTest::keyClicks(dialog->PasswordControl()->Edit(), QStringLiteral("secret"));
        dialog->RequestLogin();
        typed = dialog->IsAttemptRunning();
        QTest::mouseClick(dialog->Control(CDlgLogin::IDC_CLOSE), Qt::LeftButton);
    });
    QTest::mouseClick(window->Control(IDC_SIGN_IN), Qt::LeftButton);
    EXPECT_TRUE(typed);
    EXPECT_FALSE(window->OpenAccountDialog());
    EXPECT_TRUE(QTest::qWaitFor([&silent] { return silent.Accepted() >= 2; }, 10000));

    // The window still moves under the pointer.
    const QPoint start = window->pos();
    QTest::mousePress(window.get(), Qt::LeftButton, {}, QPoint(400, 30));
    QMouseEvent move(QEvent::MouseMove, QPointF(420, 40), window->mapToGlobal(QPointF(420, 40)),
                     Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(window.get(), &move);
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, QPoint(420, 40));
    EXPECT_NE(window->pos(), start);

    EXPECT_TRUE(settled.isEmpty());
    EXPECT_FALSE(window->IsSignedIn());
    EXPECT_EQ(app::ReadConfigString(app::kUserInfoSection, "currentUserssid"), fileBefore);
}

// The upgrade question hangs at a portal that never answers, with time-outs far beyond the test's
// patience: the window still ends at once, leaving the question behind.
TEST_F(StartupTest, ClosingDoesNotWaitForTheUpgradeAnswer) {
    testsupport::SilentServer silent;
    testsupport::ScopedEnv api("ORVIX_API_BASE", silent.Origin());
    testsupport::ScopedEnv timeout("ORVIX_API_TIMEOUT_MS", "600000");
    window = std::make_unique<COrvixDlg>(&dispatch);
    // The upgrade question and the configuration.
    ASSERT_TRUE(QTest::qWaitFor([&silent] { return silent.Accepted() >= 2; }, 10000));
    window.reset();  // would wait for the silent portal as long as it stays
    EXPECT_GE(uibase::RunningBackgroundJobs(), 1) << "the question is still out";
}

// Nothing listens: every exchange fails at once and the window settles signed out, with the view
// of a failed automatic sign-in.
TEST_F(StartupTest, ClosedPortOpensSignedOut) {
    SaveAutoSignIn("closed_one");
    testsupport::ScopedEnv api("ORVIX_API_BASE",
                               "http://127.0.0.1:" + std::to_string(ClosedPort()));
    window = std::make_unique<COrvixDlg>(&dispatch);
    QSignalSpy settled(window.get(), &COrvixDlg::StartupSignInFinished);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_TRUE(!settled.isEmpty() || settled.wait(30000));
    EXPECT_FALSE(settled.at(0).at(0).toBool());
    EXPECT_TRUE(Visible(IDC_SIGN_IN));
    EXPECT_TRUE(Visible(IDC_QUICK_REGISTER));
    EXPECT_TRUE(Visible(IDC_COIN_CAPTION));
    EXPECT_FALSE(Visible(IDC_ACCOUNT_NAME));
}

// The portal answers the configuration and the sign-in after 3 s each: the window signs in when
// the answer comes, without a restart, and the sign-in still follows the configuration.
TEST_F(StartupTest, LatePortalSignsInWhenItAnswers) {
    SaveAutoSignIn("late_one");
    ASSERT_TRUE(portal->SetScenario(
        R"({"actions":{"user.getConfig":{"delay_ms":3000},"user.login":{"delay_ms":3000}}})"));
    const std::size_t before = portal->Requests().size();
    window = std::make_unique<COrvixDlg>(&dispatch);
    QSignalSpy settled(window.get(), &COrvixDlg::StartupSignInFinished);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_TRUE(!settled.isEmpty() || settled.wait(30000));
    EXPECT_TRUE(settled.at(0).at(0).toBool());
    EXPECT_TRUE(window->IsSignedIn());
    EXPECT_EQ(static_cast<CLabel*>(window->Control(IDC_ACCOUNT_NAME))->text(), "late_one");
    EXPECT_TRUE(Visible(IDC_ACCOUNT_NAME));
    EXPECT_FALSE(Visible(IDC_SIGN_IN));

    std::vector<std::string> actions;
    const std::vector<Json::Value> requests = portal->Requests();
    for (std::size_t i = before; i < requests.size(); ++i) {
        // The upgrade check runs beside them on a worker of its own.
        if (requests[i]["action"].asString() != "stat.update") {
            actions.push_back(requests[i]["action"].asString());
        }
    }
    ASSERT_GE(actions.size(), 2u);
    EXPECT_EQ(actions[0], "user.getConfig");
    EXPECT_EQ(actions[1], "user.login");
}

// The start's page goes first, but a page that takes its time holds nothing else up: the server
// list, the notices and the privilege icons are asked for while it is still loading. Its loading
// picture shows at once and starts turning when the wait goes on.
TEST_F(StartupTest, ASlowStartPageHoldsUpNothingElse) {
    ASSERT_TRUE(portal->SetScenario(R"({"actions":{"user.gameServers":{"delay_ms":30000}}})"));
    window = std::make_unique<COrvixDlg>(&dispatch);
    QSignalSpy completed(window->Control(IDC_MAIN_PAGE), SIGNAL(DocumentComplete(bool)));
    window->show();
    auto* loading = static_cast<CPictureEx*>(window->Control(IDC_PAGE_LOADING));
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(loading->isVisible());
    EXPECT_FALSE(loading->IsPlaying()) << "still at first";
    const QImage first = loading->CanvasSnapshot();
    std::set<QRgb> colours;
    for (int y = 0; y < first.height(); ++y) {
        for (int x = 0; x < first.width(); ++x) {
            colours.insert(first.pixel(x, y));
        }
    }
    EXPECT_GT(colours.size(), 1u) << "the first frame is drawn";
    EXPECT_TRUE(QTest::qWaitFor([loading] { return loading->IsPlaying(); }, 10000));
    const auto asked = [](const char* action) {
        for (const Json::Value& request : portal->Requests()) {
            if (request["action"].asString() == action) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return asked("user.serverList") && asked("stat.remind") && asked("user.getPrivileIco");
        },
        20000));
    EXPECT_TRUE(completed.isEmpty()) << "the page is still on its way";
}

// The player signs in through the login dialog while the portal holds the automatic sign-in.
// Whichever answer comes first, the player's sign-in wins, and the start asks once for the
// server list and once for the notices, for the player's account.
class SignInByHandTest : public StartupTest {
protected:
    void Run(const std::string& prefix, int autoHeldMs, int dialogHeldMs) {
        const std::string byHand = prefix + "_hand";
        ASSERT_NO_FATAL_FAILURE(SaveAutoSignIn(prefix + "_auto"));
        std::string answer;
        ASSERT_EQ(CCommonUtils::Register(byHand, "secret", answer), 1);
        const auto holdSignIns = [](int ms) {
            return portal->SetScenario(R"({"actions":{"user.login":{"delay_ms":)" +
                                       std::to_string(ms) + "}}}");
        };
        ASSERT_TRUE(holdSignIns(autoHeldMs));
        const std::size_t mark = portal->Requests().size();
        window = std::make_unique<COrvixDlg>(&dispatch);
        QSignalSpy settled(window.get(), &COrvixDlg::StartupSignInFinished);
        window->show();
        ASSERT_TRUE(QTest::qWaitFor([] { return portal->HeldAnswers() == 1; }, 20000))
            << "the automatic sign-in is held";
        ASSERT_TRUE(holdSignIns(dialogHeldMs));  // for the dialog's sign-in from now on

        const bool shown = testsupport::RunModalDialog<CDlgLogin>(
            [this] { window->OnCommand(IDC_SIGN_IN); },
            [&byHand](CDlgLogin& dialog) {
                dialog.AccountCombo()->setEditText(QString::fromStdString(byHand));
                dialog.PasswordControl()->Edit()->setText(QStringLiteral("secret"));
                dialog.RequestLogin();
            });
        ASSERT_TRUE(shown);
        ASSERT_TRUE(!settled.isEmpty() || settled.wait(30000));
        ASSERT_TRUE(window->IsSignedIn());
        EXPECT_EQ(window->currentUserName(), byHand);

        ASSERT_TRUE(QTest::qWaitFor(
            [mark] {
                return !portal->RequestsOf("user.serverList", mark).empty() &&
                       !portal->RequestsOf("stat.remind", mark).empty();
            },
            30000));
        QTest::qWait(1500);  // room for a second request, were there one
        const auto lists = portal->RequestsOf("user.serverList", mark);
        ASSERT_EQ(lists.size(), 1u);
        EXPECT_EQ(lists[0].at("ssid"), window->Session().profile().GetSsid());
        EXPECT_EQ(portal->RequestsOf("stat.remind", mark).size(), 1u);
        EXPECT_TRUE(portal->RequestsOf("stat.getAds", mark).empty()) << "the start is signed in";
    }
};

TEST_F(SignInByHandTest, TheDialogsSignInEndsFirst) {
    Run("hand_first", 6000, 0);
}

TEST_F(SignInByHandTest, TheAutomaticSignInEndsFirst) {
    Run("auto_first", 2000, 5000);
}

// A page button pressed before the addresses are known opens its page once they are.
TEST_F(StartupTest, PageButtonPressedEarlyOpensWhenTheAddressArrives) {
    ASSERT_TRUE(portal->SetScenario(R"({"actions":{"user.getConfig":{"delay_ms":2000}}})"));
    window = std::make_unique<COrvixDlg>(&dispatch);
    QSignalSpy opened(window.get(), &COrvixDlg::PageOpened);
    window->OnCommand(IDC_FORUM);
    window->OnCommand(IDC_FORUM);
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_TRUE(opened.wait(30000));
    QCoreApplication::processEvents();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.at(0).at(0).value<URL_TYPE>(), URL_BBS);
}

}  // namespace
