// The statistics library as an installer uses it: loaded by file name from another process.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <memory>

#include "api/Signature.h"
#include "tests/support/PortalProcess.h"
#include "tests/support/ScopedEnv.h"

extern char** environ;

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// Runs the reporting program as an installer does and gives its exit status.
int RunInstaller(std::vector<std::string> args) {
    // The program must come first because it becomes argv[0], which posix_spawn takes as a path
    // without searching PATH. Callers therefore pass only the kind and the texts.
    args.insert(args.begin(), {QUENTA_REPORT, "--library", QUENTA_LIBRARY});
    std::vector<char*> argv;
    for (auto& arg : args)
        argv.push_back(arg.data());
    // The array must end in a null pointer. The pointers lead into args, which must not change
    // until the spawn is done.
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    // -1 stands for a failed start or an end by signal. It can't be mistaken for an exit status,
    // which lies between 0 and 255.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Keeps order and duplicates, so a comparison also checks the sequence of the parameters.
std::vector<std::string> Names(const Fields& fields) {
    std::vector<std::string> names;
    for (const auto& field : fields)
        names.push_back(field.first);
    return names;
}

// Gives the first match. The marker for an absent name keeps it apart from a name that was sent
// with an empty value.
std::string Value(const Fields& fields, const std::string& name) {
    for (const auto& [key, value] : fields) {
        if (key == name)
            return value;
    }
    return "<missing>";
}

// The order of the members matters: the portal is built first because the next member asks it for
// its address, and it is destroyed last. The settings reach the reporting program because
// RunInstaller hands environ on to it.
class StatisticsTest : public ::testing::Test {
protected:
    static constexpr char kKey[] = "Quenta.Test.Key-019";
    void SetUp() override { ASSERT_TRUE(portal.Running()); }

    // The requests the portal received while the installer ran once.
    std::vector<Json::Value> ReportsOf(const std::vector<std::string>& args) {
        // The portal's log also holds earlier requests, so only those past the old count are
        // returned: with 2 before and 3 after, the result is the one at index 2.
        const std::size_t before = portal.Requests().size();
        EXPECT_EQ(RunInstaller(args), 0);
        const auto all = portal.Requests();
        return {all.begin() + static_cast<long>(before), all.end()};
    }

    testsupport::PortalProcess portal{kKey};
    testsupport::ScopedEnv base{"ORVIX_API_BASE", portal.BaseUrl()};
    testsupport::ScopedEnv key{"ORVIX_SIGN_KEY", kKey};
};

// These follow the action's own parameters in both reports, in exactly this order.
const std::vector<std::string> kCommon = {"reqTime", "uuid",  "channelId", "sign",
                                          "system",  "ratio", "hardpan",   "memory"};

TEST_F(StatisticsTest, InstallSendsOneSignedReport) {
    const auto reports = ReportsOf({"0", "ignored", "--null"});
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["action"].asString(), "stat.install");
    EXPECT_TRUE(reports[0]["sign_ok"].asBool());
    const Fields fields = testsupport::ParseQuery(reports[0]["query"].asString());
    // A text was passed for the types, yet an install report must carry neither types nor reason:
    // the common names follow the action directly.
    std::vector<std::string> expected = {"action"};
    expected.insert(expected.end(), kCommon.begin(), kCommon.end());
    EXPECT_EQ(Names(fields), expected);
}

TEST_F(StatisticsTest, UninstallSendsReasonBeforeTypesSignedWithTheJoinedVariant) {
    // The separators, the space and the non-ASCII characters would break the query if they were
    // sent unescaped. They have to come back unchanged.
    const std::string types = "a&b=c #中文";
    const std::string reason = "太慢了 ";  // its trailing space stays signed
    // The command line takes the types before the reason, while the query expected below has the
    // reason first.
    const auto reports = ReportsOf({"1", types, reason});
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["action"].asString(), "stat.uninstall");
    EXPECT_TRUE(reports[0]["sign_ok"].asBool());
    EXPECT_EQ(reports[0]["sign_variant"].asString(), "joined");

    const Fields fields = testsupport::ParseQuery(reports[0]["query"].asString());
    std::vector<std::string> expected = {"action", "reason", "types"};
    expected.insert(expected.end(), kCommon.begin(), kCommon.end());
    EXPECT_EQ(Names(fields), expected);
    EXPECT_EQ(Value(fields, "reason"), reason);
    EXPECT_EQ(Value(fields, "types"), types);

    api::ParamMap signedFields(fields.begin(), fields.end());
    // The signature is not part of the text it signs, so it has to go before the signature is
    // computed again.
    signedFields.erase("sign");
    EXPECT_EQ(Value(fields, "sign"), api::SignTrimmingJoined(signedFields, kKey));
    // The trailing space in the reason makes the two variants differ. Without this check, a match
    // above wouldn't show which of them was used.
    EXPECT_NE(Value(fields, "sign"), api::SignTrimmingEachValue(signedFields, kKey));
}

TEST_F(StatisticsTest, NullTextsSendEmptyValues) {
    const auto reports = ReportsOf({"1", "--null", "--null"});
    ASSERT_EQ(reports.size(), 1u);
    const Fields fields = testsupport::ParseQuery(reports[0]["query"].asString());
    // An empty result also proves that the name was sent, since Value gives "<missing>" for an
    // absent one.
    EXPECT_EQ(Value(fields, "reason"), "");
    EXPECT_EQ(Value(fields, "types"), "");
    EXPECT_TRUE(reports[0]["sign_ok"].asBool());
}

TEST_F(StatisticsTest, OtherKindsSendNothing) {
    // ReportsOf also expects exit status 0, so an unknown kind counts as success without a
    // request.
    EXPECT_TRUE(ReportsOf({"2", "x", "y"}).empty());
    EXPECT_TRUE(ReportsOf({"-1", "--null", "--null"}).empty());
}

TEST_F(StatisticsTest, DeadOrSilentPortalReturnsWithoutCrashing) {
    {
        // This override ends with the inner block, so the second half of the test talks to the
        // live portal again.
        testsupport::ScopedEnv dead("ORVIX_API_BASE", "http://127.0.0.1:1/api/");
        EXPECT_EQ(RunInstaller({"1", "t", "r"}), 0);
    }
    // The answer is held back for 5000 ms against a timeout of 500 ms, so the client has to give
    // up first and still exit with 0.
    ASSERT_TRUE(portal.SetScenario(R"({"actions":{"stat.install":{"delay_ms":5000}}})"));
    testsupport::ScopedEnv timeout("ORVIX_API_TIMEOUT_MS", "500");
    EXPECT_EQ(RunInstaller({"0"}), 0);
}

TEST(QuentaReport, ReportsAMissingLibraryOrEntry) {
    EXPECT_EQ(RunInstaller({"0"}), 0);  // sanity: the real library loads
    // Spawned by hand because RunInstaller puts in the path of the real library itself.
    std::vector<std::string> missing = {QUENTA_REPORT, "--library", "/nonexistent/libQuenta.so",
                                        "0"};
    std::vector<char*> argv;
    for (auto& arg : missing)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 3);

    missing[2] = "libc.so.6";
    // Assigning a new text may move the string's buffer, so the pointer has to be taken again.
    argv[2] = missing[2].data();
    ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
    waitpid(pid, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 4);
}

// What an installer can link against: the plain entry and the client's members, nothing of the
// libraries inside.
TEST(QuentaExports, OnlyStatisticsAndTheClientMembers) {
    const std::string command = std::string("nm -D --defined-only ") + QUENTA_LIBRARY;
    // The deleter closes the pipe on every way out of the test, including a failed assertion.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    ASSERT_TRUE(pipe);
    std::array<char, 4096> line{};
    bool hasStatistics = false;
    while (fgets(line.data(), line.size(), pipe.get())) {
        std::string symbol(line.data());
        // The name is the last column of an nm line: "0000000000001139 T Statistics" plus a line
        // feed gives "Statistics" once pop_back has dropped the line feed.
        symbol = symbol.substr(symbol.rfind(' ') + 1);
        symbol.pop_back();
        if (symbol == "Statistics") {
            hasStatistics = true;
            continue;
        }
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test. The prefix is the mangled form of a member of CCommonUtils, whose name has 12
        // letters.
        EXPECT_EQ(symbol.rfind("_ZN12CCommonUtils", 0), 0u) << symbol;
    }
    EXPECT_TRUE(hasStatistics);
}

}  // namespace
