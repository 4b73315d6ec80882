// The registration and add-account dialogs opened from the main window against a reference
// portal, filled in as a player would while they run modally.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <functional>
#include <memory>

#include "config/ConfigFile.h"
#include "config/SavedAccounts.h"
#include "platform/Shell.h"
#include "session/AccountMenu.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/PortalAccounts.h"
#include "tests/support/SignInKit.h"
#include "tests/support/TempFolder.h"
#include "ui/account/CDLgAddUser.h"
#include "ui/account/CDlgLogin.h"
#include "ui/account/CDlgRegister.h"
#include "ui/account/CPasswordControl.h"
#include "ui/base/BackgroundWork.h"
#include "ui/main/COrvixDlg.h"
#include "ui/main/MainWindowLayout.h"
#include "ui/skin/CAccountsCtrl.h"
#include "ui/skin/CHyperLink.h"
#include "ui/skin/CSkinEdit.h"

using namespace mainlayout;
using testsupport::RunModalDialog;

namespace {

using testsupport::ReadFile;

// The names of the account menu's "切换用户" submenu.
std::vector<std::string> MenuAccounts(const COrvixDlg& window) {
    // Walks one level below the menu's top entries; entries without a submenu add nothing to the
    // names.
    std::vector<std::string> names;
    for (const session::MenuItem& item : session::BuildAccountMenu(window.Session().savedNames())) {
        for (const session::MenuItem& account : item.items) {
            names.push_back(account.text);
        }
    }
    return names;
}

class AccountDialogsTest : public testsupport::MainWindowFixture {
protected:
    std::string FirstScenario() const override { return kNoNotices; }
};

TEST_F(AccountDialogsTest, EveryOpeningShowsTheRegistration) {
    Open();
    auto* link = static_cast<CHyperLink*>(window->Control(IDC_REGISTER_HINT));
    // The dialog runs an event loop of its own, so each of these returns only once the dialog has
    // closed. The link's signal is emitted directly, without a click.
    const std::function<void()> openings[] = {
        [&] { QTest::mouseClick(window->Control(IDC_QUICK_REGISTER), Qt::LeftButton); },
        [&] { emit link->clicked(); },
        [&] { window->ShowRegisterDialog(); },  // the page's tovix_Register
    };
    for (const auto& open : openings) {
        EXPECT_TRUE(
            RunModalDialog<CDlgRegister>(open, [](CDlgRegister& dialog) { dialog.reject(); }));
        // No dialog may be left over from this round when the next opening is tried.
        EXPECT_FALSE(window->OpenAccountDialog());
    }
}

// Signed in at once for this run: the menu lists the new name, Orvix.ini stays byte for byte.
TEST_F(AccountDialogsTest, QuickRegistrationSignsInForThisRunOnly) {
    // An empty currentUser and autoLogin=0 make the window open signed out. The text is kept in a
    // variable because the last check compares the whole file with it, line ends included.
    const std::string file =
        "[UserInfo]\r\ncurrentUser=\r\nautoLogin=0\r\n[Version]\r\nUpdate=0\r\n";
    std::ofstream("Orvix.ini", std::ios::binary) << file;
    Open();
    ASSERT_FALSE(window->IsSignedIn());
    const std::string name = testsupport::UniqueName("quick");
    ASSERT_TRUE(RunModalDialog<CDlgRegister>(
        [&] { QTest::mouseClick(window->Control(IDC_QUICK_REGISTER), Qt::LeftButton); },
        [&](CDlgRegister& dialog) {
            QTest::keyClicks(dialog.NameField(), QString::fromStdString(name));
            QTest::keyClicks(dialog.PasswordControl()->Edit(), "pw-123");
            QTest::keyClicks(dialog.ConfirmationControl()->Edit(), "pw-123");
            // Return in the confirmation field submits the form, so no button is clicked.
            QTest::keyClick(dialog.ConfirmationControl()->Edit(), Qt::Key_Return);
        }));
    EXPECT_TRUE(window->IsSignedIn());
    EXPECT_EQ(window->currentUserName(), name);
    EXPECT_EQ(window->Session().profile().GetSsid().size(), 64u);
    // The menu is built from the names the session holds in memory, so the new account shows there
    // although the file was not written.
    EXPECT_EQ(MenuAccounts(*window), std::vector<std::string>{name});
    EXPECT_FALSE(window->Control(IDC_QUICK_REGISTER)->isVisible());
    EXPECT_EQ(ReadFile("Orvix.ini"), file);
}

// An account the window holds keeps its old token for this run; Orvix.ini takes the new one.
TEST_F(AccountDialogsTest, AddedAccountKeepsItsOldTokenInMemory) {
    const std::string first = testsupport::UniqueName("first");
    const std::string second = testsupport::UniqueName("second");
    // Both accounts exist on the portal before the window opens. The first becomes the current
    // user, the second a saved account with the token from its registration.
    const std::string firstToken = testsupport::RegisterAccount(first, "pw-1");
    const std::string oldToken = testsupport::RegisterAccount(second, "pw-2");
    ASSERT_TRUE(app::WriteConfigString(app::kUserInfoSection, app::kCurrentUserKey, first));
    ASSERT_TRUE(
        app::WriteConfigToken(app::kUserInfoSection, app::kCurrentUserTokenKey, firstToken));
    // With autoLogin set, a current user and that user's token, the window signs in by itself on
    // opening. All of this must be in the file before Open runs.
    ASSERT_TRUE(app::WriteConfigFlag(app::kUserInfoSection, app::kAutoLoginKey, true));
    ASSERT_TRUE(app::AppendSavedAccount(second, oldToken));
    // The spy can only be made once the window exists, and has to be there before the icons load.
    // Open's callback is the place for it, and the wait below first asks whether the signal has
    // already come.
    std::unique_ptr<QSignalSpy> iconsLoaded;
    Open([&] {
        iconsLoaded = std::make_unique<QSignalSpy>(window.get(), &COrvixDlg::PrivilegeIconsLoaded);
    });
    ASSERT_TRUE(window->IsSignedIn());
    ASSERT_TRUE(!iconsLoaded->isEmpty() || iconsLoaded->wait(30000)) << "the icons are in place";
    // Where each icon shows in the window, whatever it lies in.
    const auto place = [this](int id) {
        QWidget* icon = window->Control(id);
        return QRect(icon->mapTo(window.get(), QPoint(0, 0)), icon->size());
    };
    // Ids 2000 to 2005 are the privilege icons. An id without a control is skipped, so the list
    // holds only the icons that exist, in id order.
    std::vector<QRect> icons;
    for (int id = 2000; id < 2006; ++id) {
        if (window->Control(id) != nullptr) {
            icons.push_back(place(id));
        }
    }

    ASSERT_TRUE(RunModalDialog<CDLgAddUser>(
        [&] { window->OnCommand(20); },  // 添加账号
        [&](CDLgAddUser& dialog) { testsupport::TypeSignIn(dialog, second, "pw-2"); }));
    EXPECT_EQ(window->currentUserName(), second);
    const std::string newToken = window->Session().profile().GetSsid();
    // Signing in again gives the second account a new token, so the old and new ones can be told
    // apart in memory and in the file.
    EXPECT_NE(newToken, oldToken);
    EXPECT_EQ(window->Session().GetSavedSession(second), oldToken);
    // Reading the file before the queued jobs have ended could still find the first user's
    // entries.
    ASSERT_TRUE(
        QTest::qWaitFor(uibase::OrderedJobsEnded, 30000));  // the file is written on a worker
    EXPECT_EQ(app::ReadConfigToken(app::kUserInfoSection, app::kCurrentUserTokenKey), newToken);
    // The file already listed the second account once, and adding it appends the name again
    // without looking for a duplicate. The window's own list grows the same way behind the first
    // account, while the menu shows a repeated name once.
    EXPECT_EQ(app::ReadSavedAccountLists().names, (std::vector<std::string>{second, second}));
    EXPECT_EQ(window->Session().savedNames(), (std::vector<std::string>{first, second, second}));
    EXPECT_EQ(MenuAccounts(*window), (std::vector<std::string>{first, second}));
    // The counter i moves on only for ids that have a control, which pairs each icon with its
    // place recorded before the dialog. An icon too many makes at() throw.
    for (int id = 2000, i = 0; id < 2006; ++id) {
        if (window->Control(id) != nullptr) {
            EXPECT_EQ(place(id), icons.at(i++)) << "privilege icon " << id;
        }
    }
}

// Clicked while the portal still holds the page addresses, "find password" opens its page once
// they arrive, without a token, though the dialog has closed meanwhile.
TEST_F(AccountDialogsTest, FindPasswordClickedBeforeTheAddressesOpensOnceTheyArrive) {
    // The portal holds back its user.getConfig answer for two seconds, which leaves time to open
    // the dialog, click and close it before the page addresses are known.
    ASSERT_TRUE(
        portal->SetScenario(R"({"notices":[],"actions":{"user.getConfig":{"delay_ms":2000}}})"));
    std::vector<std::string> opened;
    // Takes the place of the system's browser: addresses are collected here instead of being
    // opened.
    platform::SetUrlOpener([&opened](const std::string& url) { opened.push_back(url); });
    // The window is built directly, without Open, so that the spy and the dialog are there while
    // the delayed answer is still on its way.
    window = std::make_unique<COrvixDlg>(&dispatch);
    QSignalSpy pages(window.get(), &COrvixDlg::PageOpened);
    ASSERT_TRUE(RunModalDialog<CDlgLogin>(
        [&] { window->OnCommand(IDC_SIGN_IN); },
        [](CDlgLogin& dialog) {
            QTest::mouseClick(dialog.Control(CDlgLogin::IDC_FIND_PASSWORD), Qt::LeftButton);
            dialog.reject();
        }));
    // The click alone opens nothing; the request waits in the window, which outlives the dialog.
    EXPECT_TRUE(opened.empty());
    ASSERT_TRUE(!pages.isEmpty() || pages.wait(30000));
    // The first argument of the first signal tells which page was opened.
    EXPECT_EQ(pages.at(0).at(0).value<URL_TYPE>(), URL_FIND_PWD);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find("/pages/find_pwd"), std::string::npos) << opened[0];
    EXPECT_EQ(opened[0].find("ssid="), std::string::npos) << opened[0];
    // Takes the delay out of the portal's scenario again.
    ASSERT_TRUE(portal->SetScenario(R"({"notices":[]})"));
}

}  // namespace
