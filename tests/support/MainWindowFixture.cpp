/*
 * Takes a case from a reset portal to a shown window and back. The suite's portal must exist
 * before the fixture is constructed, because the constructor and the members read its folder and
 * address. SetUp then prepares the portal, Open builds the window, and TearDown removes it.
 */
#include "tests/support/MainWindowFixture.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include <filesystem>

#include "config/ConfigFile.h"
#include "platform/Shell.h"
#include "ui/main/MainWindowEvents.h"

namespace testsupport {

void MainWindowFixture::StartPortal(const std::vector<std::string>& args) {
    portal = std::make_unique<PortalProcess>("", args);
}

// The folder is entered on construction, so that a suite's own members may move elsewhere.
MainWindowFixture::MainWindowFixture() {
    static int cases = 0;
    // The counter runs on through all suites of the process, so no two cases share a folder name.
    const auto folder = portal->Folder() / ("case-" + std::to_string(cases++));
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
}

void MainWindowFixture::SetUp() {
    ASSERT_TRUE(portal->Running());
    ASSERT_TRUE(portal->Reset());
    if (const std::string scenario = FirstScenario(); !scenario.empty()) {
        ASSERT_TRUE(portal->SetScenario(scenario));
    }
    platform::SetUrlOpener([](const std::string&) {});
}

void MainWindowFixture::TearDown() {
    // Detached first, so that dispatch, which outlives the window, holds no actions while the
    // window goes.
    dispatch.SetActions(nullptr);
    window.reset();
    platform::SetUrlOpener(nullptr);
}

void MainWindowFixture::Open(const std::function<void()>& beforeShow) {
    window = std::make_unique<COrvixDlg>(&dispatch);
    if (beforeShow) {
        beforeShow();
    }
    // The spy listens before the window shows, because sign-in may finish while exposure is
    // awaited; wait alone would miss that signal.
    QSignalSpy settled(window.get(), &COrvixDlg::StartupSignInFinished);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_TRUE(!settled.isEmpty() || settled.wait(30000));
}

void MainWindowFixture::SaveCurrentUser(const std::string& name, const std::string& token,
                                        bool autoLogin) {
    ASSERT_TRUE(app::WriteConfigString(app::kUserInfoSection, app::kCurrentUserKey, name));
    ASSERT_TRUE(app::WriteConfigToken(app::kUserInfoSection, app::kCurrentUserTokenKey, token));
    ASSERT_TRUE(app::WriteConfigFlag(app::kUserInfoSection, app::kAutoLoginKey, autoLogin));
}

void MainWindowFixture::MinutePass() const {
    QCoreApplication::postEvent(window.get(), new QEvent(WM_REFRESH_SERVERLIST));
    // Delivers the event at once, so its handler has run on return.
    QCoreApplication::sendPostedEvents(window.get(), WM_REFRESH_SERVERLIST);
}

}  // namespace testsupport
