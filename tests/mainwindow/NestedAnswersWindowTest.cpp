// The main window when the portal answers 100 000 levels of nesting: at start (configuration and
// automatic sign-in), to a switch and to a profile refresh. It keeps running, keeps the state it
// had and writes nothing.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "api/CommonUtils.h"
#include "config/ConfigFile.h"
#include "tests/support/ConfigTestEnv.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/PortalAccounts.h"
#include "ui/main/COrvixDlg.h"
#include "ui/main/MainWindowLayout.h"
#include "ui/skin/CLabel.h"

using namespace mainlayout;

namespace {

const std::string kNested =
    R"({"error":"0","res":)" + std::string(100000, '[') + std::string(100000, ']') + "}";

class NestedAnswersWindowTest : public testsupport::MainWindowFixture {
protected:
    std::string FirstScenario() const override { return kNoNotices; }

    // A new account remembered for the automatic sign-in, and also in the saved lists.
    static std::string SaveAccount(const std::string& stem, bool current) {
        const std::string name = testsupport::UniqueName(stem);
        const std::string token = testsupport::RegisterAccount(name);
        EXPECT_FALSE(token.empty());
        if (current) {
            SaveCurrentUser(name, token);
        }
        EXPECT_TRUE(app::AppendSavedAccount(name, token));
        return name;
    }

    static std::vector<std::string> PageTable() {
        std::vector<std::string> addresses;
        for (int type = URL_FIND_PWD; type <= URL_BBS; ++type) {
            addresses.push_back(CCommonUtils::GetSpecURL(static_cast<URL_TYPE>(type)));
        }
        return addresses;
    }

    // A fresh folder and configuration home of its own, apart from the suite's.
    testsupport::ConfigTestEnv env;
};

TEST_F(NestedAnswersWindowTest, AtStartTheWindowOpensSignedOut) {
    SaveAccount("start", true);
    const std::string file = env.ReadConfigFile();
    const std::vector<std::string> pages = PageTable();
    ASSERT_TRUE(portal->SetRawAnswer("user.getConfig", kNested));
    ASSERT_TRUE(portal->SetRawAnswer("user.login", kNested));
    Open();

    EXPECT_FALSE(window->IsSignedIn());
    EXPECT_TRUE(window->Control(IDC_SIGN_IN)->isVisible());
    EXPECT_FALSE(window->Control(IDC_ACCOUNT_NAME)->isVisible());
    EXPECT_EQ(PageTable(), pages);
    EXPECT_EQ(env.ReadConfigFile(), file);
}

TEST_F(NestedAnswersWindowTest, ASwitchAndARefreshKeepTheSignedInPlayer) {
    const std::string first = SaveAccount("stay", true);
    SaveAccount("other", false);
    Open();
    ASSERT_TRUE(window->IsSignedIn());
    const UserProfile profile = window->Session().profile();
    const std::string file = env.ReadConfigFile();

    ASSERT_TRUE(portal->SetRawAnswer("user.login", kNested));
    QSignalSpy finished(window.get(), &COrvixDlg::SwitchFinished);
    window->OnCommand(102);  // the other saved account
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_FALSE(finished.takeFirst().at(0).toBool());
    EXPECT_EQ(window->currentUserName(), first);
    EXPECT_EQ(static_cast<CLabel*>(window->Control(IDC_ACCOUNT_NAME))->text().toStdString(), first);
    EXPECT_EQ(window->Session().profile(), profile);

    ASSERT_TRUE(portal->SetRawAnswer("user.info", kNested));
    QSignalSpy refreshed(window.get(), &COrvixDlg::UserInfoRefreshed);
    window->RefreshUserInfo();
    ASSERT_TRUE(refreshed.wait(20000));
    UserProfile expected = profile;
    expected.answerText = kNested;  // kept as the profile keeps every answer it reads
    EXPECT_EQ(window->Session().profile(), expected);
    EXPECT_TRUE(window->IsSignedIn());
    EXPECT_EQ(env.ReadConfigFile(), file);
}

}  // namespace
