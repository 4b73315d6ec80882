/*
 * Checks that a setup program reaches the version folder only when its signature matches the
 * pinned key, the version and the bytes. A local SetupPublisher serves the files, and Announce
 * sets how the publication is signed or spoiled before Download fetches it. Each test looks at
 * both the outcome and the folder's contents, because a failed download must leave nothing behind.
 * The last test replaces the publisher with a silent socket to check cancelling.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "session/SetupDownload.h"
#include "tests/session/SetupPublisher.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using session::DownloadSetup;
using session::SetupDownloadOutcome;
using session::SetupDownloadResult;

constexpr char kVersion[] = "1.2.0.0";
const std::string kSetupName = std::string("OrvixSetup_") + kVersion;
// A shell script padded with a comment to 200011 bytes, long enough for the download to be cut
// short partway.
const std::string kSetupBytes = "#!/bin/sh\n" + std::string(200000, '#') + "\n";

using testsupport::ReadFile;

// A folder that does not exist gives an empty set, because the error code overload does not throw.
// The checks for emptiness therefore hold whether or not the download created the folder.
std::set<std::string> Entries(const fs::path& folder) {
    std::set<std::string> names;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// One publisher serves the whole suite, so SetUp resets its portal and puts the file up again for
// each test. The target folder lies in a temporary folder that belongs to the single test.
class SetupDownloadTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { publisher = std::make_unique<testsupport::SetupPublisher>(); }
    static void TearDownTestSuite() { publisher.reset(); }
    void SetUp() override {
        ASSERT_TRUE(publisher->Running());
        ASSERT_TRUE(publisher->Portal().Reset());
        address = publisher->Put(kSetupName, kSetupBytes);
    }

    // The extra text is a piece of JSON that begins with a comma, as it is added to fields already
    // there.
    void Announce(const std::string& extra = "") const {
        ASSERT_TRUE(publisher->Announce(kVersion, address, extra));
    }
    SetupDownloadOutcome Download(const std::string& keys,
                                  const session::SetupDownloadLimits& limits = {}) const {
        std::atomic<bool> cancel{false};
        return DownloadSetup({address, kVersion}, Folder(), platform::ParsePublicKeys(keys), cancel,
                             limits);
    }
    fs::path Folder() const { return temp.path() / "data" / "version"; }

    static inline std::unique_ptr<testsupport::SetupPublisher> publisher;
    testsupport::TempFolder temp{"orvix-setup-download"};
    std::string address;
};

TEST_F(SetupDownloadTest, AVerifiedSetupProgramIsPutInPlaceWithItsSignature) {
    Announce();
    const SetupDownloadOutcome got = Download(publisher->Key().PublicHex());
    ASSERT_EQ(got.result, SetupDownloadResult::Saved) << got.detail;
    EXPECT_EQ(ReadFile(Folder() / kSetupName), kSetupBytes);
    // The signature is made over the version together with the bytes, so a file signed for another
    // version does not pass.
    EXPECT_EQ(ReadFile(Folder() / (kSetupName + ".sig")),
              publisher->Key().SignatureFile(kVersion, kSetupBytes));
    // The exact set also shows that no partial file is left beside the two.
    EXPECT_EQ(Entries(Folder()), (std::set<std::string>{kSetupName, kSetupName + ".sig"}));
    const auto requests = publisher->Portal().Requests();
    ASSERT_GE(requests.size(), 2u);
    // The program is the last thing requested, after what is needed to check it.
    EXPECT_EQ(requests.back()["path"].asString(), "/downloads/" + kSetupName);
}

TEST_F(SetupDownloadTest, NothingIsKeptThatDoesNotVerify) {
    testsupport::TestSigningKey stranger;
    struct Case {
        const char* what;
        std::string publication;
        bool strangerKey;
        SetupDownloadResult expected;
    };
    // Rejected means the content did not verify, NoSignature that there was none to check, and
    // Failed that the transfer itself did not match. The cases share one folder, so a file left by
    // one would show up in the next.
    const Case cases[] = {
        {"tampered file", R"(,"tamper":true)", false, SetupDownloadResult::Rejected},
        {"signed by another key", "", true, SetupDownloadResult::Rejected},
        {"missing signature", R"(,"signature":false)", false, SetupDownloadResult::NoSignature},
        {"truncated download", R"(,"cut_after":1000)", false, SetupDownloadResult::Failed},
        {"oversized download", R"(,"extra_bytes":5000)", false, SetupDownloadResult::Failed},
        {"manifest of another version", R"(,"signed_version":"1.3.0.0")", false,
         SetupDownloadResult::Rejected},
    };
    for (const Case& c : cases) {
        Announce(c.publication);
        const SetupDownloadOutcome got =
            Download(c.strangerKey ? stranger.PublicHex() : publisher->Key().PublicHex());
        EXPECT_EQ(got.result, c.expected) << c.what << ": " << got.detail;
        EXPECT_TRUE(Entries(Folder()).empty()) << c.what;
    }
}

TEST_F(SetupDownloadTest, BoundsAndAddresses) {
    Announce();
    session::SetupDownloadLimits small;
    // One byte under the real size, 200010, is enough to have the file turned down.
    small.maxBytes = kSetupBytes.size() - 1;
    EXPECT_EQ(Download(publisher->Key().PublicHex(), small).result, SetupDownloadResult::Rejected);
    EXPECT_EQ(Download("").result, SetupDownloadResult::Rejected);  // no key pinned

    std::atomic<bool> cancel{false};
    const auto keys = platform::ParsePublicKeys(publisher->Key().PublicHex());
    // Refused comes from the address alone: other schemes, a bare path and an empty string are not
    // fetched.
    for (const std::string bad : {"file:///etc/passwd", "ftp://127.0.0.1/x", "/etc/passwd", ""}) {
        EXPECT_EQ(DownloadSetup({bad, kVersion}, Folder(), keys, cancel).result,
                  SetupDownloadResult::Refused)
            << bad;
    }
    // The version becomes part of the file name, so one that contains a path is refused before it
    // could lead out of the folder.
    EXPECT_EQ(DownloadSetup({address, "../1.2"}, Folder(), keys, cancel).result,
              SetupDownloadResult::Refused);
    EXPECT_TRUE(Entries(Folder()).empty());
}

// A server that accepts and never answers: the worker still ends once it is told to.
TEST_F(SetupDownloadTest, CancellingEndsADownloadThatGetsNoAnswer) {
    // The system completes connections to a listening socket by itself, so without an accept call
    // the client connects and then waits for a reply.
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in bound{};
    bound.sin_family = AF_INET;
    bound.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof bound;
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&bound), length), 0);
    ASSERT_EQ(listen(listener, 4), 0);
    // Port 0 let the system choose a free port, and this reads back which one it took.
    getsockname(listener, reinterpret_cast<sockaddr*>(&bound), &length);
    const std::string silent =
        "http://127.0.0.1:" + std::to_string(ntohs(bound.sin_port)) + "/OrvixSetup";

    std::atomic<bool> cancel{false};
    SetupDownloadOutcome got;
    std::thread worker([&] {
        got = DownloadSetup({silent, kVersion}, Folder(),
                            platform::ParsePublicKeys(publisher->Key().PublicHex()), cancel);
    });
    cancel = true;
    // The worker writes the result through a reference, so it may be read only after the join.
    worker.join();
    close(listener);
    EXPECT_EQ(got.result, SetupDownloadResult::Cancelled);
}

}  // namespace
