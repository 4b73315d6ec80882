// The token key in a real GNOME Keyring on a private session bus: each step runs the launcher's
// token code in a process of its own (tests/config/TokenProbe.cpp), with the bus or without one.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/KeyFile.h"
#include "platform/TokenCipher.h"
#include "tests/support/GroupSpawn.h"
#include "tests/support/TempFolder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

using testsupport::ReadFile;

std::string FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const fs::path candidate = fs::path(folder) / name;
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return {};
}

// Runs a program with the environment given (and nothing else), waits for it.
Outcome RunProgram(const std::vector<std::string>& args, const std::vector<std::string>& env,
                   const fs::path& folder) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const fs::path out = folder / "probe.out";
    const fs::path err = folder / "probe.err";
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> argv;
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& entry : env) {
        envp.push_back(const_cast<char*>(entry.c_str()));
    }
    envp.push_back(nullptr);
    Outcome outcome;
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    outcome.out = ReadFile(out);
    outcome.err = ReadFile(err);
    return outcome;
}

template <typename Bytes>
std::string HexOf(const Bytes& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (const std::uint8_t byte : bytes) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0f];
    }
    return text;
}

int Count(const std::string& text, const std::string& what) {
    int count = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++count;
    }
    return count;
}

constexpr char kFallBackNote[] = "no Secret Service keeps the token key";

class KeyringTest : public ::testing::Test {
protected:
    // A bus of its own and a keyring unlocked with a test password, in a home of their own.
    static void SetUpTestSuite() {
        for (const char* program : {"dbus-run-session", "dbus-send", "gnome-keyring-daemon"}) {
            if (FindProgram(program).empty()) {
                missing_ = std::string(program) +
                           " is not installed (Debian packages dbus-daemon, dbus-bin, "
                           "gnome-keyring; scripts/deps.sh installs them)";
                return;
            }
        }
        keyringHome_ = std::make_unique<testsupport::TempFolder>("orvix-keyring");
        const fs::path home = keyringHome_->path();
        fs::create_directories(home / "run");
        fs::permissions(home / "run", fs::perms::owner_all);
        const std::string script =
            "echo \"$DBUS_SESSION_BUS_ADDRESS\" >\"$HOME/address.tmp\" && "
            "mv \"$HOME/address.tmp\" \"$HOME/address\" && "
            "printf 'test\\n' | exec gnome-keyring-daemon --foreground --unlock "
            "--components=secrets";
        std::vector<std::string> args = {FindProgram("dbus-run-session"), "--", "/bin/sh", "-c",
                                         script};
        std::vector<std::string> env = HomeEnvironment(home);
        env.push_back("PATH=" + std::string(std::getenv("PATH") ? std::getenv("PATH") : ""));
        session_ = testsupport::SpawnGroup(std::move(args), std::move(env));  // ended as a group
        ASSERT_NE(session_, 0) << "dbus-run-session could not be started";

        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            if (address_.empty() && fs::exists(home / "address")) {
                address_ = ReadFile(home / "address");
                address_.erase(address_.find_last_not_of('\n') + 1);
            }
            if (!address_.empty() && KeyringAnswers()) {
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        FAIL() << "the keyring did not come up on the private bus";
    }

    static void TearDownTestSuite() {
        if (session_ != 0) {
            kill(-session_, SIGTERM);
            waitpid(session_, nullptr, 0);
        }
        keyringHome_.reset();
    }

    void SetUp() override {
        if (!missing_.empty()) {
            GTEST_SKIP() << "keyring tests skipped: " << missing_;
        }
        fs::create_directories(player_.path() / "cwd");
    }

    static std::vector<std::string> HomeEnvironment(const fs::path& home) {
        return {"HOME=" + home.string(), "XDG_CONFIG_HOME=" + (home / "config").string(),
                "XDG_DATA_HOME=" + (home / "data").string(),
                "XDG_RUNTIME_DIR=" + (home / "run").string()};
    }

    // The bus's daemon owns the Secret Service's name (asked without starting anything).
    static bool KeyringAnswers() {
        const Outcome answer =
            RunProgram({FindProgram("dbus-send"), "--bus=" + address_, "--print-reply",
                        "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                        "org.freedesktop.DBus.NameHasOwner", "string:org.freedesktop.secrets"},
                       {}, keyringHome_->path());
        return answer.out.find("boolean true") != std::string::npos;
    }

    // The launcher's token code run by a player whose desktop has the keyring, or none at all.
    Outcome Probe(bool withKeyring, std::vector<std::string> commands) {
        commands.insert(commands.begin(), {ORVIX_TOKEN_PROBE, (player_.path() / "cwd").string()});
        std::vector<std::string> env = HomeEnvironment(player_.path());
        env.push_back(
            "DBUS_SESSION_BUS_ADDRESS=" +
            (withKeyring ? address_ : "unix:path=" + (player_.path() / "no-bus").string()));
        return RunProgram(commands, env, player_.path());
    }

    std::string Stored(const std::string& key) {
        const std::string text = ReadFile(player_.path() / "cwd" / "Orvix.ini");
        const std::string prefix = "\n" + key + "=";
        const auto at = ("\n" + text).find(prefix);
        if (at == std::string::npos) {
            return {};
        }
        const std::string rest = text.substr(at + prefix.size() - 1);
        return rest.substr(0, rest.find_first_of("\r\n"));
    }

    // A shell command on the suite's bus (secret-tool, as a player would use it).
    Outcome Shell(const std::string& command) {
        const char* path = std::getenv("PATH");
        return RunProgram({"/bin/sh", "-c", command},
                          {"DBUS_SESSION_BUS_ADDRESS=" + address_,
                           "PATH=" + std::string(path != nullptr ? path : "/usr/bin:/bin")},
                          player_.path());
    }

    fs::path KeyFile() const { return player_.path() / "config" / "orvix" / "key"; }

    static inline std::string missing_;
    static inline std::unique_ptr<testsupport::TempFolder> keyringHome_;
    static inline pid_t session_ = 0;
    static inline std::string address_;
    testsupport::TempFolder player_{"orvix-player"};
};

// "v1" and "v3" in hexadecimal: the key file's blobs and the keyring's, which name their key.
constexpr char kKeyFileBlob[] = "7631";
constexpr char kKeyringBlob[] = "7633";

TEST_F(KeyringTest, TheKeyringKeepsTheKeyAndNoKeyFileIsMade) {
    Outcome first = Probe(true, {"write", "currentUserssid", "secret-1"});
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(Stored("currentUserssid").rfind(kKeyringBlob, 0), 0u) << Stored("currentUserssid");
    EXPECT_EQ(Stored("currentUserssid").find("secret"), std::string::npos);
    EXPECT_FALSE(fs::exists(KeyFile()));

    // Another run finds the key in the keyring again.
    Outcome second = Probe(true, {"read", "currentUserssid"});
    EXPECT_EQ(second.out, "secret-1\n") << second.err;
    EXPECT_EQ(Count(first.err + second.err, kFallBackNote), 0) << first.err << second.err;

    // Without the keyring that token cannot be opened: it is taken as it is stored.
    Outcome elsewhere = Probe(false, {"read", "currentUserssid"});
    EXPECT_EQ(elsewhere.out, Stored("currentUserssid") + "\n");
}

TEST_F(KeyringTest, WithoutASecretServiceTheKeyFileServesAndSaysSoOnce) {
    Outcome run = Probe(false, {"write", "currentUserssid", "secret-1", "append", "alice",
                                "secret-2", "read", "currentUserssid", "saved"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "secret-1\nsecret-2\n");
    EXPECT_EQ(Stored("currentUserssid").rfind(kKeyFileBlob, 0), 0u);
    EXPECT_TRUE(fs::exists(KeyFile()));
    EXPECT_EQ(Count(run.err, kFallBackNote), 1) << run.err;
}

// A player whose desktop had no keyring signs in, then gets one: nothing is lost, and what is
// written from then on is protected with the keyring's key, the old saved tokens too.
TEST_F(KeyringTest, KeyFileTokensOpenOnceTheKeyringIsThereAndMoveToItWhenWritten) {
    ASSERT_EQ(Probe(false, {"write", "currentUserssid", "old", "append", "alice", "a-token",
                            "append", "bob", "b-token"})
                  .status,
              0);
    const std::string before = Stored("ssid");
    ASSERT_EQ(Count(before, std::string(",") + kKeyFileBlob), 1) << before;

    Outcome reading = Probe(true, {"read", "currentUserssid", "saved"});
    EXPECT_EQ(reading.out, "old\na-token,b-token\n") << reading.err;
    EXPECT_EQ(Stored("ssid"), before) << "reading rewrites nothing";

    Outcome writing =
        Probe(true, {"write", "currentUserssid", "new", "append", "carol", "c-token"});
    ASSERT_EQ(writing.status, 0) << writing.err;
    EXPECT_EQ(Stored("currentUserssid").rfind(kKeyringBlob, 0), 0u);
    const std::string after = Stored("ssid");
    EXPECT_EQ(after.rfind(kKeyringBlob, 0), 0u) << after;
    EXPECT_EQ(Count(after, std::string(",") + kKeyringBlob), 2) << after;

    Outcome again = Probe(true, {"read", "currentUserssid", "saved"});
    EXPECT_EQ(again.out, "new\na-token,b-token,c-token\n") << again.err;
    EXPECT_TRUE(fs::exists(KeyFile())) << "the key file is kept for tokens written elsewhere";
}

// An item of ours the launcher cannot use (here not a key; a locked collection some services do
// not list is the same to it): a new key is made under an id of its own, and the item stays.
TEST_F(KeyringTest, ANewKeyNeverReplacesAnItem) {
    ASSERT_EQ(Shell("printf not-a-key | secret-tool store --label=old application orvix purpose "
                    "token-key")
                  .status,
              0);
    Outcome run = Probe(true, {"write", "currentUserssid", "secret-1", "read", "currentUserssid"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "secret-1\n");
    EXPECT_EQ(Stored("currentUserssid").rfind(kKeyringBlob, 0), 0u);
    const Outcome items = Shell(
        "secret-tool search --all application orvix purpose token-key 2>&1 | grep -c '^secret'");
    EXPECT_EQ(items.out, "2\n") << "the old item is kept beside the new key";
}

// A key stored before keys had ids (no key-id attribute) still opens the tokens sealed with it
// ("v2"), and keeps protecting new ones.
TEST_F(KeyringTest, AKeyWithoutAnIdStillOpensItsTokens) {
    platform::keyfile::Key key{};
    key.fill(0x07);
    ASSERT_EQ(Shell("printf " + HexOf(key) +
                    " | secret-tool store --label=old application orvix purpose token-key")
                  .status,
              0);
    const std::optional<platform::Blob> sealed =
        platform::tokencipher::Seal({'v', '2'}, key, "old-secret");
    ASSERT_TRUE(sealed);
    std::ofstream(player_.path() / "cwd" / "Orvix.ini")
        << "[UserInfo]\r\ncurrentUserssid=" << HexOf(*sealed) << "\r\n";
    Outcome run = Probe(true, {"read", "currentUserssid", "write", "ssid", "new-secret", "read",
                               "ssid", "read", "currentUserssid"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "old-secret\nnew-secret\nold-secret\n");
    EXPECT_EQ(Stored("ssid").rfind("7632", 0), 0u) << "sealed with the same key";
}

// A keyring the player does not unlock (here no prompt can show, as when the player refuses it):
// the keyring's tokens are left as they are, the key file protects what is written, and the
// keyring is not given another key. Last in the file: the suite's keyring stays locked.
TEST_F(KeyringTest, ALockedKeyringIsNoAnswer) {
    if (FindProgram("gdbus").empty()) {
        GTEST_SKIP() << "gdbus is not installed (Debian libglib2.0-bin)";
    }
    ASSERT_EQ(Probe(true, {"write", "currentUserssid", "secret-1"}).status, 0);
    const std::string sealed = Stored("currentUserssid");
    const Outcome locked = RunProgram(
        {FindProgram("gdbus"), "call", "--address", address_, "--dest", "org.freedesktop.secrets",
         "--object-path", "/org/freedesktop/secrets", "--method",
         "org.freedesktop.Secret.Service.Lock", "['/org/freedesktop/secrets/collection/login']"},
        {}, player_.path());
    ASSERT_EQ(locked.status, 0) << locked.err;

    Outcome run = Probe(true, {"read", "currentUserssid", "write", "currentUserssid", "secret-2",
                               "read", "currentUserssid"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, sealed + "\nsecret-2\n");
    EXPECT_EQ(Stored("currentUserssid").rfind(kKeyFileBlob, 0), 0u);
    EXPECT_EQ(Count(run.err, "the keyring stays locked"), 1) << run.err;
}

}  // namespace
