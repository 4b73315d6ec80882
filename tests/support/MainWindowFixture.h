#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/PortalProcess.h"
#include "tests/support/ScopedEnv.h"
#include "ui/main/COrvixDlg.h"
#include "ui/web/CImpIDispatch.h"

namespace testsupport {

// The main window against one reference portal per suite. Every case starts from a reset portal
// in a work folder of its own (Orvix.ini lives in the current folder), with the launcher pointed
// at the portal and the browser never opened; it ends with the window gone.
class MainWindowFixture : public ::testing::Test {
protected:
    // A suite that needs other portal options declares its own SetUpTestSuite calling
    // StartPortal.
    static void SetUpTestSuite() { StartPortal(kFastHashing); }
    static void TearDownTestSuite() { portal.reset(); }
    static void StartPortal(const std::vector<std::string>& args);

    MainWindowFixture();
    void SetUp() override;
    void TearDown() override;

    // What the portal plays for each case after its reset; empty for its defaults.
    virtual std::string FirstScenario() const { return {}; }

    // The window opens as the launcher opens it, with Orvix.ini as the case left it, and waits
    // until the configuration and the automatic sign-in have answered in the background.
    // `beforeShow` runs on the new window before it shows.
    void Open(const std::function<void()>& beforeShow = nullptr);

    // Saves the account as the one the launcher starts with.
    static void SaveCurrentUser(const std::string& name, const std::string& token,
                                bool autoLogin = true);

    bool Visible(int id) const { return window->Control(id)->isVisible(); }
    // The server list's minute pass, as the timer's message runs it.
    void MinutePass() const;

    // Cheap password hashing keeps a suite's many sign-ups quick.
    static inline const std::vector<std::string> kFastHashing = {"--pbkdf2-iterations", "1000"};
    // How long a test waits for what the window should do.
    static constexpr int kWaitMs = 30000;
    // Notices stay out of the way: their toast is tested on its own.
    static constexpr const char* kNoNotices = R"({"notices":[]})";

    static inline std::unique_ptr<PortalProcess> portal;
    ScopedEnv apiBase{"ORVIX_API_BASE", portal->BaseUrl()};
    ScopedEnv config{"XDG_CONFIG_HOME", (portal->Folder() / "config").string()};
    CImpIDispatch dispatch;
    std::unique_ptr<COrvixDlg> window;
};

}  // namespace testsupport
