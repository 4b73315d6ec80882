#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "session/DownloadImage.h"
#include "tests/support/ConfigTestEnv.h"
#include "tests/support/PortalProcess.h"
#include "tests/support/RawHttpServer.h"

namespace {

namespace fs = std::filesystem;
using session::DownloadImage;
using session::ImageDownload;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Every entry under a folder, links not followed.
std::set<std::string> Entries(const fs::path& folder) {
    std::set<std::string> names;
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(folder, ignored)) {
        names.insert(fs::relative(entry.path(), folder).string());
    }
    return names;
}

class DownloadImageTest : public ::testing::Test {
protected:
    fs::path Data() const { return env.workDir() / "data"; }

    testsupport::ConfigTestEnv env;
};

TEST_F(DownloadImageTest, TheNameIsTheLastPartOfTheAddress) {
    struct Case {
        std::string url;
        std::optional<std::string> name;
    };
    const Case cases[] = {
        {"http://portal/img/avatar_1.png", "avatar_1.png"},
        {"http://portal/img/a.png?v=2", "a.png?v=2"},
        {"http://portal/x\\..\\..\\evil.png", "evil.png"},
        {"http://portal/img/..%2F..%2Fevil.png", "..%2F..%2Fevil.png"},
        {"/etc/passwd", "passwd"},
        {"..\\..\\secret", "secret"},
        {"http://portal/img/.face", ".face"},
        {"face.png", "face.png"},
        {"http://portal/img/", std::nullopt},
        {"http://portal/img/..", std::nullopt},
        {"http://portal/img/...", std::nullopt},
        {"http://portal/img\\.", std::nullopt},
        {"", std::nullopt},
        {std::string("http://portal/a\0b.png", 22), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(session::LocalImageName(c.url), c.name) << c.url;
    }
}

TEST_F(DownloadImageTest, APortalPictureLandsInTheDataFolder) {
    testsupport::PortalProcess portal;
    ASSERT_TRUE(portal.Running());
    const ImageDownload got = DownloadImage(portal.Origin() + "/img/avatar_1.png", Data());
    EXPECT_TRUE(got.downloaded);
    EXPECT_EQ(got.path, Data() / "avatar_1.png");
    EXPECT_EQ(ReadFile(got.path).substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(Entries(Data()), std::set<std::string>{"avatar_1.png"});

    // A picture the portal does not have leaves the one saved under that name.
    WriteFile(Data() / "avatar_9.png", "previous");
    const ImageDownload missing = DownloadImage(portal.Origin() + "/img/avatar_9.png", Data());
    EXPECT_FALSE(missing.downloaded);
    EXPECT_EQ(missing.path, Data() / "avatar_9.png");
    EXPECT_EQ(ReadFile(missing.path), "previous");
    EXPECT_EQ(Entries(Data()), (std::set<std::string>{"avatar_1.png", "avatar_9.png"}));
}

TEST_F(DownloadImageTest, HostileNamesStayInsideTheDataFolder) {
    testsupport::RawHttpServer server(testsupport::RawHttpServer::Answer(200, "picture"));
    const std::string origin = server.Origin();
    struct Case {
        std::string url;
        std::string path;  // relative to the data folder; "" for none
        bool downloaded;
    };
    const Case cases[] = {
        {origin + "/img/..%2F..%2Fescape.png", "..%2F..%2Fescape.png", true},
        {origin + "/x/../../escape2.png", "escape2.png", true},
        {origin + "/img/..", "", false},
        {origin + "/img/", "", false},
        {"/etc/passwd", "passwd", false},
        {"file:///etc/hostname", "hostname", false},
        {"", "", false},
    };
    for (const Case& c : cases) {
        const ImageDownload got = DownloadImage(c.url, Data());
        EXPECT_EQ(got.path, c.path.empty() ? fs::path() : Data() / c.path) << c.url;
        EXPECT_EQ(got.downloaded, c.downloaded) << c.url;
    }
    EXPECT_EQ(Entries(env.root() / "run"),
              (std::set<std::string>{"data", "data/..%2F..%2Fescape.png", "data/escape2.png"}));
    EXPECT_EQ(Entries(env.root()).count("escape.png"), 0u);
}

TEST_F(DownloadImageTest, ALinkPlantedUnderTheNameIsReplacedNotFollowed) {
    testsupport::RawHttpServer server(testsupport::RawHttpServer::Answer(200, "picture"));
    fs::create_directories(Data());
    const fs::path victim = env.root() / "victim.txt";
    WriteFile(victim, "keep me");
    fs::create_symlink(victim, Data() / "face.png");
    fs::create_symlink(env.root() / "created-outside.png", Data() / "dangling.png");

    for (const char* name : {"face.png", "dangling.png"}) {
        const ImageDownload got = DownloadImage(server.Origin() + "/img/" + name, Data());
        EXPECT_TRUE(got.downloaded) << name;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(got.path))) << name;
        EXPECT_EQ(ReadFile(got.path), "picture") << name;
    }
    EXPECT_EQ(ReadFile(victim), "keep me");
    EXPECT_FALSE(fs::exists(env.root() / "created-outside.png"));
}

TEST_F(DownloadImageTest, AFailedDownloadKeepsThePreviousPicture) {
    const std::string head = "HTTP/1.1 200 OK\r\nConnection: close\r\n";
    struct Case {
        const char* what;
        std::string response;
    };
    const Case cases[] = {
        {"a body cut short", head + "Content-Length: 1000\r\n\r\n" + std::string(10, 'x')},
        {"not found", testsupport::RawHttpServer::Answer(404, "<html>no such picture</html>")},
        {"server error", testsupport::RawHttpServer::Answer(500, "oops")},
        {"over the size limit", testsupport::RawHttpServer::Answer(200, std::string(9 << 20, 'x'))},
        {"no answer at all", "garbage\r\n\r\n"},
    };
    fs::create_directories(Data());
    for (const Case& c : cases) {
        testsupport::RawHttpServer server(c.response);
        WriteFile(Data() / "face.png", "previous");
        const ImageDownload got = DownloadImage(server.Origin() + "/img/face.png", Data());
        EXPECT_FALSE(got.downloaded) << c.what;
        EXPECT_EQ(got.path, Data() / "face.png") << c.what;
        EXPECT_EQ(ReadFile(Data() / "face.png"), "previous") << c.what;
        EXPECT_EQ(Entries(Data()), std::set<std::string>{"face.png"}) << c.what;
    }

    // Nothing is reachable on a closed port.
    WriteFile(Data() / "face.png", "previous");
    std::string closed;
    {
        testsupport::RawHttpServer gone("");
        closed = gone.Origin();
    }
    EXPECT_FALSE(DownloadImage(closed + "/face.png", Data()).downloaded);
    EXPECT_EQ(ReadFile(Data() / "face.png"), "previous");
}

TEST_F(DownloadImageTest, AFolderUnderTheNameIsLeftAlone) {
    testsupport::RawHttpServer server(testsupport::RawHttpServer::Answer(200, "picture"));
    fs::create_directories(Data() / "face.png" / "inside");
    const ImageDownload got = DownloadImage(server.Origin() + "/face.png", Data());
    EXPECT_FALSE(got.downloaded);
    EXPECT_TRUE(fs::is_directory(Data() / "face.png" / "inside"));
    EXPECT_EQ(Entries(Data()), (std::set<std::string>{"face.png", "face.png/inside"}));
}

}  // namespace
