/*
 * Tests how a program start handles an announced version: fetching the setup program, checking its
 * signature and running it. Check asks the portal for an offer and acts on it under a given
 * program name; Orvix may download and mark the version pending, while Orvix_bak may start a setup
 * program already downloaded. The two roles meet in the version folder and in the Update flag of
 * the configuration. Whether a setup program ran is read from the marker file that the script
 * writes. Tests that need other script bytes set script before they publish, sign or place it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "config/ConfigFile.h"
#include "platform/DebugLog.h"
#include "platform/InstallLayout.h"
#include "platform/MachineFacts.h"
#include "session/SetupInstall.h"
#include "session/UpgradeCheck.h"
#include "tests/session/SetupPublisher.h"
#include "tests/support/ConfigTestEnv.h"
#include "tests/support/FakeMachine.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using session::SetupStartResult;
using session::UpgradeCheckEnd;

constexpr char kRunning[] = "1.0.0.0";
constexpr char kVersion[] = "1.2.0.0";
const std::string kSetupName = std::string("OrvixSetup_") + kVersion;

using testsupport::ReadFile;

void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// The upgrade check of a program in a fresh folder, against a portal that publishes setup
// programs; each setup program leaves a marker file when it runs.
class UpgradeCheckTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        publisher = std::make_unique<testsupport::SetupPublisher>();
        platform::SetMachineFacts(std::make_shared<testsupport::FakeMachine>());
    }
    static void TearDownTestSuite() {
        publisher.reset();
        platform::SetMachineFacts(nullptr);
    }
    void SetUp() override {
        ASSERT_TRUE(publisher->Running());
        ASSERT_TRUE(publisher->Portal().Reset());
        fs::create_directories(Private());
        script = testsupport::MarkerScript(Marker());
        address = publisher->Put(kSetupName, script);
    }

    fs::path Marker() const { return env.root() / "marker"; }
    // SetUp does not create this folder, so its absence later proves that no download was stored.
    fs::path VersionFolder() const { return env.root() / "program" / "data" / "version"; }
    fs::path Private() const { return env.root() / "private"; }
    // The setup program and its signature as a finished download leaves them.
    void PlaceDownload(const std::string& signedVersion) const {
        WriteFile(VersionFolder() / kSetupName, script);
        // The signature covers the version as well as the bytes, so a good file signed for 1.3
        // does not pass as 1.2.0.0.
        WriteFile(VersionFolder() / (kSetupName + ".sig"),
                  publisher->Key().SignatureFile(signedVersion, script));
    }
    std::vector<platform::PublicKey> Keys() const {
        return platform::ParsePublicKeys(publisher->Key().PublicHex());
    }
    UpgradeCheckEnd Check(const std::string& programName, bool& pending,
                          const std::string& running = kRunning) const {
        testsupport::ScopedEnv apiBase{"ORVIX_API_BASE", publisher->Portal().BaseUrl()};
        testsupport::ScopedEnv runtime{"XDG_RUNTIME_DIR", Private().string()};
        // Starts false in each call, so pending tells what this check marked, not what an earlier
        // one left.
        std::atomic<bool> flag{false};
        std::atomic<bool> cancel{false};
        const session::UpgradeContext context{
            running, env.root() / "program" / programName, Keys(), {}};
        const std::optional<session::UpgradeOffer> offer =
            session::AskForUpgrade(context, session::DefaultPortalClient());
        const UpgradeCheckEnd end = offer
                                        ? session::ActOnUpgradeOffer(context, *offer, flag, cancel)
                                        : UpgradeCheckEnd::Nothing;
        pending = flag;
        return end;
    }
    void AnswerWith(const std::string& body) const {
        Json::Value scenario;
        // The body is a string inside the scenario's JSON, and the writer escapes it, so broken
        // JSON or HTML can be sent as it stands.
        scenario["actions"]["stat.update"]["body"] = body;
        ASSERT_TRUE(publisher->Portal().SetScenario(
            Json::writeString(Json::StreamWriterBuilder(), scenario)));
    }

    static inline std::unique_ptr<testsupport::SetupPublisher> publisher;
    testsupport::ConfigTestEnv env;
    std::string script;
    std::string address;
};

// The setup program tells where it ran from and how its folder was kept; once it has ended, its
// private copy and that folder are gone.
TEST_F(UpgradeCheckTest, TheVerifiedCopyRunsFromAPrivateFolderRemovedAfterItsEnd) {
    // The script writes the mode and owner of its folder and then its own path to marker.part, and
    // renames that to marker as its last step. The rename makes the marker appear complete, so the
    // test cannot read half of it; the sleep keeps the program running for a while after its
    // start.
    script = "#!/bin/sh\nstat -c '%a %u' \"$(dirname \"$0\")\" > '" + Marker().string() +
             ".part'\necho \"$0\" >> '" + Marker().string() + ".part'\nsleep 0.3\nmv '" +
             Marker().string() + ".part' '" + Marker().string() + "'\n";
    PlaceDownload(kVersion);
    const session::SetupStartOutcome got =
        session::StartVerifiedSetup(VersionFolder() / kSetupName, kVersion, Keys(), Private());
    ASSERT_EQ(got.result, SetupStartResult::Started);
    ASSERT_TRUE(testsupport::WaitForFile(Marker()));
    EXPECT_EQ(got.started.parent_path().parent_path(), Private());
    EXPECT_EQ(ReadFile(Marker()),
              "700 " + std::to_string(getuid()) + "\n" + got.started.string() + "\n");
    // The marker appears just before the script ends and the folder goes only after that, so the
    // removal has to be waited for.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (fs::exists(got.started.parent_path()) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_FALSE(fs::exists(got.started.parent_path()));
    EXPECT_TRUE(fs::is_empty(Private()));
}

TEST_F(UpgradeCheckTest, ASetupProgramThatDoesNotVerifyIsDeletedAndNotRun) {
    testsupport::TestSigningKey stranger;
    struct Case {
        const char* what;
        std::string setup;
        std::optional<std::string> signature;
    };
    // Each case breaks one thing. Replacing the first byte turns #!/bin/sh into %!/bin/sh at the
    // same length, which a size check would miss; the first ten bytes are exactly the #!/bin/sh
    // line, still a script that could run.
    const Case cases[] = {
        {"tampered", script + "# changed\n", publisher->Key().SignatureFile(kVersion, script)},
        {"same size, one byte changed", std::string(script).replace(0, 1, "%"),
         publisher->Key().SignatureFile(kVersion, script)},
        {"signed by another key", script, stranger.SignatureFile(kVersion, script)},
        {"no signature", script, std::nullopt},
        {"signed for another version", script, publisher->Key().SignatureFile("1.3", script)},
        {"truncated", script.substr(0, 10), publisher->Key().SignatureFile(kVersion, script)},
    };
    for (const Case& c : cases) {
        WriteFile(VersionFolder() / kSetupName, c.setup);
        if (c.signature) {
            WriteFile(VersionFolder() / (kSetupName + ".sig"), *c.signature);
        }
        const session::SetupStartOutcome got =
            session::StartVerifiedSetup(VersionFolder() / kSetupName, kVersion, Keys(), Private());
        EXPECT_EQ(got.result, SetupStartResult::Rejected) << c.what;
        // The signature goes too. The case without one depends on this, as a file left by the case
        // before would be read in its place.
        EXPECT_TRUE(fs::is_empty(VersionFolder())) << c.what;
    }
    EXPECT_FALSE(fs::exists(Marker()));
}

TEST_F(UpgradeCheckTest, AnAnnouncedVersionIsFetchedAndMarkedPending) {
    ASSERT_TRUE(publisher->Announce(kVersion, address));
    bool pending = false;
    EXPECT_EQ(Check("Orvix", pending), UpgradeCheckEnd::Downloaded);
    EXPECT_TRUE(pending);
    EXPECT_EQ(ReadFile(VersionFolder() / kSetupName), script);
    EXPECT_FALSE(fs::exists(Marker()));  // fetched, not run
}

TEST_F(UpgradeCheckTest, ALowerVersionIsFetchedToo) {
    const std::string lower = publisher->Put("OrvixSetup_0.9", script);
    ASSERT_TRUE(publisher->Announce("0.9", lower));  // what the portal signs
    AnswerWith(R"({"error":"0","res":{"file_path":")" + lower + R"(","version":"0.9"}})");
    bool pending = false;
    EXPECT_EQ(Check("Orvix", pending), UpgradeCheckEnd::Downloaded);
    EXPECT_TRUE(pending);
    EXPECT_TRUE(fs::exists(VersionFolder() / "OrvixSetup_0.9"));
}

TEST_F(UpgradeCheckTest, AnswersThatLeadToNothing) {
    struct Case {
        const char* what;
        std::string answer;
        std::string running;
        int updateFlag;
    };
    const std::string offer =
        R"({"error":"0","res":{"file_path":")" + address + R"(","version":"1.2.0.0"}})";
    const Case cases[] = {
        {"running version in another case",
         R"({"error":"0","res":{"file_path":")" + address + R"(","version":"1.2.0.0-RC"}})",
         "1.2.0.0-rc", 0},
        {"pending under the regular name", offer, kRunning, 1},
        {"empty file_path", R"({"error":"0","res":{"file_path":"","version":"1.2.0.0"}})", kRunning,
         0},
        {"unsafe version",
         R"({"error":"0","res":{"file_path":")" + address + R"(","version":"../../x"}})", kRunning,
         0},
        {"res is text", R"({"error":"0","res":"1.2.0.0"})", kRunning, 0},
        {"members are arrays", R"({"error":"0","res":{"file_path":["a"],"version":["b"]}})",
         kRunning, 0},
        {"error is an array", R"({"error":[],"res":{"version":"1.2"}})", kRunning, 0},
        {"refusal", R"({"error":"1","code":"no_update"})", kRunning, 0},
        {"not JSON", "<html>", kRunning, 0},
    };
    for (const Case& c : cases) {
        AnswerWith(c.answer);
        env.WriteConfigFile("[Version]\nUpdate=" + std::to_string(c.updateFlag) + "\n");
        bool pending = false;
        EXPECT_EQ(Check("Orvix", pending, c.running), UpgradeCheckEnd::Nothing) << c.what;
        EXPECT_FALSE(pending) << c.what;
        EXPECT_FALSE(fs::exists(VersionFolder())) << c.what;
    }
}

TEST_F(UpgradeCheckTest, TheUpdateCopyStartsTheSetupProgramAndClearsTheFlag) {
    // The update copy needs the announcement too: without an offer Check ends before it looks at
    // the download.
    ASSERT_TRUE(publisher->Announce(kVersion, address));
    PlaceDownload(kVersion);
    env.WriteConfigFile("[Version]\nUpdate=1\n");
    bool pending = false;
    EXPECT_EQ(Check("Orvix_bak", pending), UpgradeCheckEnd::SetupHandled);
    EXPECT_TRUE(testsupport::WaitForFile(Marker()));
    // A flag left at 1 would keep the regular program from fetching again.
    EXPECT_EQ(app::ReadConfigFlag(app::kVersionSection, app::kUpdateKey), 0);
    EXPECT_FALSE(pending);
    // It runs from its private copy: the version folder keeps neither it nor its signature.
    EXPECT_TRUE(fs::is_empty(VersionFolder()));
}

// A setup program this system will not run (here: no program at all; a folder mounted noexec
// fails the same way) is said once: the update copy runs on as the launcher, and the same
// version is not fetched again at every start.
TEST_F(UpgradeCheckTest, ASetupProgramThatCannotStartIsNotFetchedAgain) {
    // Placed with a valid signature, so verification passes and only the start fails: the text has
    // no #! line and is no binary.
    script = "not a program\n";
    address = publisher->Put(kSetupName, script);
    ASSERT_TRUE(publisher->Announce(kVersion, address));
    PlaceDownload(kVersion);
    env.WriteConfigFile("[Version]\nUpdate=1\n");
    std::vector<std::string> said;
    // The sink holds a reference to said, so the previous sink is put back before said goes out of
    // scope.
    const platform::DebugSink previous =
        platform::SetDebugSink([&said](std::string_view category, std::string_view message) {
            if (category == "orvix.upgrade") {
                said.emplace_back(message);
            }
        });
    bool pending = false;
    EXPECT_EQ(Check("Orvix_bak", pending), UpgradeCheckEnd::SetupNotStarted);
    EXPECT_EQ(app::ReadConfigFlag(app::kVersionSection, app::kUpdateKey), 0);
    EXPECT_TRUE(fs::is_empty(VersionFolder()));

    EXPECT_EQ(Check("Orvix", pending), UpgradeCheckEnd::Nothing);
    EXPECT_EQ(Check("Orvix_bak", pending), UpgradeCheckEnd::Nothing);
    EXPECT_FALSE(pending);
    EXPECT_TRUE(fs::is_empty(VersionFolder()));
    platform::SetDebugSink(previous);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("cannot be started"), std::string::npos) << said[0];

    // Another version is fetched as usual.
    const std::string next = publisher->Put("OrvixSetup_1.3", testsupport::MarkerScript(Marker()));
    ASSERT_TRUE(publisher->Announce("1.3", next));
    EXPECT_EQ(Check("Orvix", pending), UpgradeCheckEnd::Downloaded);
}

// The private copy goes only to a folder that no one else can write to: an XDG_RUNTIME_DIR that
// is not the user's own gives way to a private folder in the temporary one.
TEST_F(UpgradeCheckTest, ThePrivateCopyGoesOnlyToAFolderOfTheUsersOwn) {
    testsupport::ScopedEnv temporary{"TMPDIR", (env.root() / "tmp").string()};
    fs::create_directories(env.root() / "tmp");
    const fs::path open = env.root() / "open";
    fs::create_directories(open);
    fs::permissions(open, fs::perms::all);
    const fs::path link = env.root() / "link";
    fs::create_directory_symlink(Private(), link);
    // One folder is writable by others, one is a symlink to a folder that would do by itself, and
    // one path is not absolute. All three lead to the same folder, orvix-1000 for user 1000, so
    // after the first round it already exists and has to be accepted again.
    for (const fs::path& runtime : {open, link, fs::path("relative")}) {
        testsupport::ScopedEnv variable{"XDG_RUNTIME_DIR", runtime.string()};
        const fs::path root = session::PrivateFolderRoot();
        EXPECT_EQ(root, env.root() / "tmp" / ("orvix-" + std::to_string(getuid()))) << runtime;
        EXPECT_EQ(fs::status(root).permissions(), fs::perms::owner_all) << runtime;
    }
    testsupport::ScopedEnv own{"XDG_RUNTIME_DIR", Private().string()};
    EXPECT_EQ(session::PrivateFolderRoot(), Private());
}

TEST_F(UpgradeCheckTest, TheUpdateCopyDeletesATamperedSetupProgramAndClearsTheFlag) {
    ASSERT_TRUE(publisher->Announce(kVersion, address));
    PlaceDownload(kVersion);
    WriteFile(VersionFolder() / kSetupName, script + "# changed\n");
    env.WriteConfigFile("[Version]\nUpdate=1\n");
    bool pending = false;
    // SetupHandled also covers a rejected program, so the marker and the folder have to show that
    // it did not run.
    EXPECT_EQ(Check("Orvix_bak", pending), UpgradeCheckEnd::SetupHandled);
    EXPECT_FALSE(fs::exists(VersionFolder() / kSetupName));
    EXPECT_EQ(app::ReadConfigFlag(app::kVersionSection, app::kUpdateKey), 0);
    EXPECT_FALSE(fs::exists(Marker()));
}

// The package manager alone changes a package install: no download, no setup program run, the
// player's own Update mark (his per-user install's) left as it is.
TEST_F(UpgradeCheckTest, APackageInstallNeitherFetchesNorRunsSetupPrograms) {
    // Points the cache into the test's folder, so that a download stored there instead of the
    // version folder would be seen.
    testsupport::ScopedEnv cache{"XDG_CACHE_HOME", (env.root() / "cache").string()};
    ASSERT_TRUE(publisher->Announce(kVersion, address));
    fs::create_directories(env.root() / "program");
    // This file beside the program is what makes the folder a package install.
    std::ofstream(env.root() / "program" / platform::kPackageMarkFile) << "package\n";
    bool pending = false;
    EXPECT_EQ(Check("Orvix", pending), UpgradeCheckEnd::Nothing);
    EXPECT_FALSE(pending);
    EXPECT_FALSE(fs::exists(VersionFolder()));
    EXPECT_FALSE(fs::exists(env.root() / "cache"));

    PlaceDownload(kVersion);
    env.WriteConfigFile("[Version]\nUpdate=1\n");
    // The same conditions as for an update copy that starts its setup program; the mark file alone
    // makes the difference, and the flag and the download stay.
    EXPECT_EQ(Check("Orvix_bak", pending), UpgradeCheckEnd::Nothing);
    EXPECT_TRUE(fs::exists(VersionFolder() / kSetupName));
    EXPECT_EQ(app::ReadConfigFlag(app::kVersionSection, app::kUpdateKey), 1);
    EXPECT_FALSE(fs::exists(Marker()));
}

}  // namespace
