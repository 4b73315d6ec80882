// The privilege icons of the main window and the privilege pages they open, against a reference
// portal: placement through sign-in, switches and sign-out, odd lists, hover, clicks.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "api/CommonUtils.h"
#include "config/ConfigFile.h"
#include "session/PrivilegeIcons.h"
#include "tests/support/MainWindowFixture.h"
#include "ui/main/COrvixDlg.h"
#include "ui/main/MainWindowLayout.h"
#include "ui/main/PrivilegeStrip.h"
#include "ui/skin/CButtonST.h"
#include "ui/web/CDlgPriv.h"
#include "ui/web/CExplorer.h"
#include "ui/web/PagePopups.h"

namespace {

// Checks the six icon buttons of the main window and the page they open. OpenSignedIn starts the
// window for a registered account with a spy on PrivilegeIconsLoaded; after that each sign-in,
// switch or sign-out brings one more answer, which NextLoad takes off the spy. Every such step
// therefore needs its own NextLoad, or a later one would read an old answer. ExpectIcons compares
// the buttons with the layout for the given state, and PrivilegePageAddress opens a page, notes
// its address and closes it.
class PrivilegeTest : public testsupport::MainWindowFixture {
protected:
    // Returns the new account's token, which the portal's answer carries as res.ssid. The check is
    // an EXPECT because a fatal assertion cannot be used in a function that returns a value.
    static std::string Register(const std::string& name) {
        std::string answer;
        EXPECT_EQ(CCommonUtils::Register(name, "secret", answer), 1);
        Json::Value root;
        Json::Reader().parse(answer, root);
        return root["res"]["ssid"].asString();
    }

    // Opens the window signed in as the account (the others saved beside it) and waits for its
    // first icons.
    void OpenSignedIn(const std::string& name, const std::string& token) {
        // A fatal assertion leaves only the function it stands in; the wrapper makes a failure
        // inside the helper end this one too.
        ASSERT_NO_FATAL_FAILURE(SaveCurrentUser(name, token));
        // The spy is attached from the callback, where the window already exists, so that the
        // first answer is not missed.
        ASSERT_NO_FATAL_FAILURE(Open([this] {
            loaded = std::make_unique<QSignalSpy>(window.get(), &COrvixDlg::PrivilegeIconsLoaded);
        }));
        ASSERT_TRUE(window->IsSignedIn());
        ASSERT_TRUE(NextLoad());
    }

    // Waits for the answer of the newest privilege request; whether it was read.
    bool NextLoad() {
        // The answer may have come before this call, and wait() would then sit out the time for
        // another one, so the spy is looked at first.
        if (loaded->isEmpty() && !loaded->wait(kWaitMs)) {
            ADD_FAILURE() << "no privilege answer";
            return false;
        }
        // Taking the entry off leaves the spy ready for the next step. False can mean an unread
        // list or a timeout, but a timeout has also recorded a failure.
        return loaded->takeFirst().at(0).toBool();
    }

    // Which icons show, and whether each sits where the state puts it.
    void ExpectIcons(bool signedIn, std::size_t visible) {
        const QRect placeholder = mainlayout::ControlRect(mainlayout::IDC_PRIVILEGE_PLACEHOLDER);
        // The expected places come from the window's own layout function, so this checks that the
        // buttons follow it, not that its numbers are right. All six are laid out; how many show
        // is given separately.
        const auto places = session::LayOutPrivilegeIcons(
            {placeholder.left(), placeholder.top(), placeholder.width(), placeholder.height()},
            signedIn, 6);
        for (int i = 0; i < 6; ++i) {
            QWidget* button = window->Control(session::kFirstPrivilegeButtonId + i);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->isVisible(), static_cast<std::size_t>(i) < visible) << i;
            if (button->isVisible()) {
                const auto& rect = places[static_cast<std::size_t>(i)].rect;
                // The button's position is relative to its parent, so it is mapped to the window
                // before comparing.
                EXPECT_EQ(QRect(button->mapTo(window.get(), QPoint(0, 0)), button->size()),
                          QRect(rect.left, rect.top, rect.width, rect.height))
                    << i;
            }
        }
    }

    // The address the privilege page shows when opened by `open`; the page is closed again.
    QString PrivilegePageAddress(const std::function<void()>& open) {
        CDlgPriv& page = *window->Popups().PrivilegePage();
        QString address;
        // Context of the connection: when it goes out of scope the handler is disconnected, and
        // later page loads cannot touch the locals it captured.
        QObject scope;
        QObject::connect(page.Browser(), &CExplorer::DocumentComplete, &scope, [&] {
            address = page.Browser()->url().toString();
            page.close();
        });
        // The call has to block while the page is open, since the address is returned right after
        // it; the handler's close() lets it go on. When no page opens, the address stays a null
        // string.
        open();
        return address;
    }

    // Gives entries of type 1 to count, with the pictures repeating after six: entry 7 uses priv_1
    // again, as 1 + (7 - 1) % 6 is 1.
    static std::string PrivilegeList(int count) {
        std::string list = "[";
        for (int i = 1; i <= count; ++i) {
            const std::string picture =
                portal->Origin() + "/img/priv_" + std::to_string(1 + (i - 1) % 6);
            list += (i > 1 ? "," : "") + std::string("{\"type\":\"") + std::to_string(i) +
                    "\",\"img\":\"" + picture + ".png\",\"hover_img\":\"" + picture +
                    "_hover.png\",\"url\":\"" + portal->Origin() +
                    "/pages/privilege?type=" + std::to_string(i) +
                    "\",\"title\":\"t\",\"width\":\"476\",\"height\":\"297\"}";
        }
        return list + "]";
    }

    // Set by OpenSignedIn; NextLoad uses it unchecked, so a test has to open the window that way
    // first.
    std::unique_ptr<QSignalSpy> loaded;
};

TEST_F(PrivilegeTest, IconsMoveWithSignInAndSignOutButNotWithSwitches) {
    const std::string first = Register("icons_a");
    const std::string second = Register("icons_b");
    ASSERT_TRUE(app::AppendSavedAccount("icons_a", first));
    ASSERT_TRUE(app::AppendSavedAccount("icons_b", second));
    OpenSignedIn("icons_a", first);
    ExpectIcons(true, 6);

    QSignalSpy switched(window.get(), &COrvixDlg::SwitchFinished);
    window->OnCommand(102);
    ASSERT_TRUE(switched.wait(kWaitMs));
    ASSERT_TRUE(switched.takeFirst().at(0).toBool());
    // The switch brings a new list as well; it is taken here so that the NextLoad after the
    // sign-out does not read it.
    ASSERT_TRUE(NextLoad());
    ExpectIcons(true, 6);

    window->OnCommand(60);  // 注销
    ExpectIcons(false, 3);  // at once, before the list arrives
    ASSERT_TRUE(NextLoad());
    ExpectIcons(false, 3);

    // Hands the sign-in to the window directly, without the login dialog, and reuses the profile
    // its session holds.
    window->SignedIn("icons_b", window->Session().profile());
    ASSERT_TRUE(NextLoad());
    ExpectIcons(true, 6);
}

TEST_F(PrivilegeTest, OddListsNeitherCrashNorMoveTheIcons) {
    ASSERT_TRUE(portal->SetScenario("{\"privileges\":" + PrivilegeList(7) + "}"));
    const std::string token = Register("icons_odd");
    OpenSignedIn("icons_odd", token);
    ExpectIcons(true, 6);  // the seventh is ignored

    const std::string scenarios[] = {
        R"({"privileges":[]})",
        R"({"actions":{"user.getPrivileIco":{"status":500}}})",
        R"({"actions":{"user.getPrivileIco":{"body":"not json"}}})",
    };
    // An empty or failed list leaves the number of icons as it was: three signed out, six signed
    // in. NextLoad's result is ignored because only the icons matter here.
    for (const std::string& scenario : scenarios) {
        ASSERT_TRUE(portal->SetScenario(scenario));
        window->OnCommand(60);
        NextLoad();
        ExpectIcons(false, 3);
        window->SignedIn("icons_odd", window->Session().profile());
        NextLoad();
        ExpectIcons(true, 6);
        ASSERT_TRUE(portal->Reset());
    }
    // A short list that is read does count: two icons show in either state, even where three or
    // six had room.
    ASSERT_TRUE(portal->SetScenario("{\"privileges\":" + PrivilegeList(2) + "}"));
    window->OnCommand(60);
    ASSERT_TRUE(NextLoad());
    ExpectIcons(false, 2);
    window->SignedIn("icons_odd", window->Session().profile());
    ASSERT_TRUE(NextLoad());
    ExpectIcons(true, 2);
    // Command 2000 opens the first entry's page, so 2005 asks for the sixth, which a list of two
    // does not have.
    EXPECT_EQ(PrivilegePageAddress([&] { window->OnCommand(2005); }), QString())
        << "no entry, no page";
}

TEST_F(PrivilegeTest, HoverShowsTheHoverPictureAndClicksOpenTheirPages) {
    const std::string token = Register("icons_click");
    OpenSignedIn("icons_click", token);
    auto* icon = static_cast<CButtonST*>(window->Control(session::kFirstPrivilegeButtonId + 1));
    const QImage normal = icon->CurrentImage();
    ASSERT_FALSE(normal.isNull());
    QTest::mouseMove(icon, icon->rect().center());
    // The hover state changes through events, so it is waited for before the pictures are
    // compared.
    EXPECT_TRUE(QTest::qWaitFor([&] { return icon->IsHovered(); }, 2000));
    EXPECT_NE(icon->CurrentImage(), normal);

    const QString origin = QString::fromStdString(portal->Origin());
    EXPECT_EQ(PrivilegePageAddress([&] { QTest::mouseClick(icon, Qt::LeftButton); }),
              origin + "/pages/privilege?type=2")
        << "an icon's page has no token";
    // The help page, unlike an icon's page, carries the player's token in its address.
    EXPECT_EQ(PrivilegePageAddress([&] { window->OnCommand(50); }),
              origin + "/pages/privile_help?ssid=" + QString::fromStdString(token));
}

// A list that fails empties the list: after sign-out the icons keep their pictures, but none
// opens the previous player's page any more.
TEST_F(PrivilegeTest, AFailedListLeavesNoPageToOpen) {
    const std::string token = Register("icons_failed");
    OpenSignedIn("icons_failed", token);
    const QString origin = QString::fromStdString(portal->Origin());
    // Shows that the command does open a page while the list is good, so the empty address at the
    // end means something.
    ASSERT_EQ(PrivilegePageAddress([&] { window->OnCommand(2000); }),
              origin + "/pages/privilege?type=1");

    ASSERT_TRUE(portal->SetScenario(R"({"actions":{"user.getPrivileIco":{"status":500}}})"));
    window->OnCommand(60);  // 注销
    // The failed answer has to be in before the command is tried again, as it is what empties the
    // list.
    EXPECT_FALSE(NextLoad());
    ExpectIcons(false, 3);
    EXPECT_EQ(PrivilegePageAddress([&] { window->OnCommand(2000); }), QString());
}

TEST_F(PrivilegeTest, SignInFromAPageClosesTheOpenPrivilegePageFirst) {
    const std::string token = Register("icons_login");
    OpenSignedIn("icons_login", token);
    CDlgPriv& page = *window->Popups().PrivilegePage();
    // Starts as true so that the test fails if the innermost handler never runs.
    bool pageOpenDuringLogin = true;
    bool loginShown = false;
    QObject scope;
    QObject::connect(page.Browser(), &CExplorer::DocumentComplete, &scope, [&] {
        // The login dialog is modal too: look at it from inside, then close it.
        QTimer::singleShot(0, &scope, [&] {
            // Queued before ShowLoginDialog is called, because that call blocks: this timer then
            // fires inside the dialog's own event loop, where both windows can be looked at.
            QTimer::singleShot(0, &scope, [&] {
                loginShown = QTest::qWaitFor([&] { return window->OpenAccountDialog() != nullptr; },
                                             kWaitMs);
                pageOpenDuringLogin = page.isVisible();
                if (window->OpenAccountDialog()) {
                    // Ends the dialog's loop, so that ShowLoginDialog and then the command that
                    // opened the page can return.
                    window->OpenAccountDialog()->close();
                }
            });
            window->ShowLoginDialog();
        });
    });
    window->OnCommand(50);
    EXPECT_TRUE(loginShown);
    EXPECT_FALSE(pageOpenDuringLogin);
    EXPECT_FALSE(page.isVisible());
}

}  // namespace
