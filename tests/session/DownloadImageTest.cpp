#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "session/DownloadImage.h"
#include "tests/support/ConfigTestEnv.h"
#include "tests/support/PortalProcess.h"
#include "tests/support/RawHttpServer.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using session::DownloadImage;
using session::ImageDownload;

using testsupport::ReadFile;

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
    fs::path Cache() const { return env.root() / "cache" / "orvix" / "pictures"; }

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

// The portal's pictures carry both validators; a second start asks with them and gets 304.
TEST_F(DownloadImageTest, AKeptPictureIsAskedForWithItsValidatorsAndReusedOn304) {
    testsupport::PortalProcess portal;
    ASSERT_TRUE(portal.Running());
    const std::string url = portal.Origin() + "/img/avatar_1.png";
    const ImageDownload first = DownloadImage(url, Cache());
    EXPECT_TRUE(first.downloaded);
    EXPECT_FALSE(first.reused);
    EXPECT_EQ(first.path, session::KeptPicturePath(Cache(), url));
    const std::string png = ReadFile(first.path);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(first.bodyBytes, png.size());
    const Json::Value fetched = portal.Requests().back();
    EXPECT_EQ(fetched["status"].asInt(), 200);
    EXPECT_FALSE(fetched["headers"].isMember("If-None-Match"));

    const ImageDownload second = DownloadImage(url, Cache());
    EXPECT_TRUE(second.reused);
    EXPECT_FALSE(second.downloaded);
    EXPECT_EQ(second.bodyBytes, 0u);
    EXPECT_EQ(second.path, first.path);
    EXPECT_EQ(ReadFile(second.path), png);
    const Json::Value asked = portal.Requests().back();
    EXPECT_EQ(asked["status"].asInt(), 304);
    EXPECT_EQ(asked["headers"]["If-None-Match"].asString().size(), 34u) << "a quoted tag";
    EXPECT_FALSE(asked["headers"]["If-Modified-Since"].asString().empty());

    // A record without the tag still asks by date, and the portal answers that too.
    const fs::path record = first.path.string() + ".record";
    std::string text = ReadFile(record);
    const std::size_t tag = text.find("etag ");
    text.replace(tag, text.find('\n', tag) - tag, "etag ");
    WriteFile(record, text);
    EXPECT_TRUE(DownloadImage(url, Cache()).reused);
    EXPECT_FALSE(portal.Requests().back()["headers"].isMember("If-None-Match"));
    EXPECT_EQ(portal.Requests().back()["status"].asInt(), 304);

    // A picture the portal does not have leaves nothing behind.
    const ImageDownload missing = DownloadImage(portal.Origin() + "/img/avatar_9.png", Cache());
    EXPECT_FALSE(missing.downloaded);
    EXPECT_FALSE(fs::exists(missing.path));
}

// The cache stays within its bound: the picture used longest ago goes first, with its record.
TEST_F(DownloadImageTest, TheCacheKeepsTheRecentlyUsedPicturesWithinItsBound) {
    testsupport::RawHttpServer server(testsupport::RawHttpServer::Answer(200, "picture"));
    const auto url = [&server](char name) { return server.Origin() + "/img/" + name + ".png"; };
    const auto kept = [&](std::initializer_list<char> names) {
        std::set<std::string> files;
        for (const char name : names) {
            const std::string file = session::KeptPicturePath(Cache(), url(name)).filename();
            files.insert({file, file + ".record"});
        }
        return files;
    };
    const auto fetch = [&](char name, const session::PictureCacheBound& bound) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // apart on the file clock
        return DownloadImage(url(name), Cache(), bound).downloaded;
    };
    const session::PictureCacheBound two{2, 1u << 20};
    ASSERT_TRUE(fetch('a', two) && fetch('b', two) && fetch('a', two) && fetch('c', two));
    EXPECT_EQ(Entries(Cache()), kept({'a', 'c'}));

    // A byte bound that one picture with its record fills keeps only the newest.
    const fs::path c = session::KeptPicturePath(Cache(), url('c'));
    const std::uintmax_t one = fs::file_size(c) + fs::file_size(c.string() + ".record");
    ASSERT_TRUE(fetch('d', {10, one}));
    EXPECT_EQ(Entries(Cache()), kept({'d'}));
}

// A kept picture that is no longer what was fetched is asked for without validators, so the
// portal sends it whole instead of confirming a damaged copy.
TEST_F(DownloadImageTest, ADamagedKeptPictureIsFetchedAgainInFull) {
    testsupport::PortalProcess portal;
    ASSERT_TRUE(portal.Running());
    const std::string url = portal.Origin() + "/img/priv_2_hover.png";
    const fs::path picture = session::KeptPicturePath(Cache(), url);
    const fs::path record = picture.string() + ".record";
    struct Case {
        const char* what;
        std::function<void()> damage;
    };
    const Case cases[] = {
        {"cut short", [&] { fs::resize_file(picture, fs::file_size(picture) / 2); }},
        {"a byte changed",
         [&] {
             std::string bytes = ReadFile(picture);
             bytes[bytes.size() / 2] ^= 0x01;
             WriteFile(picture, bytes);
         }},
        {"removed", [&] { fs::remove(picture); }},
        {"record removed", [&] { fs::remove(record); }},
        {"record garbled", [&] { WriteFile(record, "orvix-picture 1\nsize x\n"); }},
    };
    ASSERT_TRUE(DownloadImage(url, Cache()).downloaded);
    const std::string png = ReadFile(picture);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.damage();
        const ImageDownload again = DownloadImage(url, Cache());
        EXPECT_TRUE(again.downloaded);
        EXPECT_EQ(again.bodyBytes, png.size());
        EXPECT_EQ(ReadFile(picture), png);
        const Json::Value asked = portal.Requests().back();
        EXPECT_EQ(asked["status"].asInt(), 200);
        EXPECT_FALSE(asked["headers"].isMember("If-None-Match"));
        EXPECT_FALSE(asked["headers"].isMember("If-Modified-Since"));
        EXPECT_TRUE(DownloadImage(url, Cache()).reused) << "whole again";
    }
}

// Addresses are free text from the portal: every kept file lies directly in the cache folder
// under a name of hex digits, and two addresses that end alike do not share one.
TEST_F(DownloadImageTest, EveryAddressKeepsItsOwnFileInsideTheCacheFolder) {
    testsupport::RawHttpServer server(testsupport::RawHttpServer::Answer(200, "picture"));
    const std::string origin = server.Origin();
    struct Case {
        std::string url;
        bool downloaded;
    };
    const Case cases[] = {
        {origin + "/img/..%2F..%2Fescape.png", true},
        {origin + "/x/../../escape2.png", true},
        {origin + "/a/face.png", true},
        {origin + "/b/face.png", true},
        {origin + "/img/..", false},
        {origin + "/img/", false},
        {"/etc/passwd", false},
        {"file:///etc/hostname", false},
        {"", false},
    };
    std::set<fs::path> kept;
    for (const Case& c : cases) {
        const ImageDownload got = DownloadImage(c.url, Cache());
        EXPECT_EQ(got.downloaded, c.downloaded) << c.url;
        if (c.downloaded) {
            EXPECT_EQ(got.path.parent_path(), Cache()) << c.url;
            EXPECT_EQ(got.path.filename().string().find_first_not_of("0123456789abcdef"),
                      std::string::npos);
            kept.insert(got.path);
        }
    }
    EXPECT_EQ(kept.size(), 4u);
    EXPECT_EQ(Entries(env.root()).count("escape.png"), 0u);
    EXPECT_EQ(Entries(Cache()).size(), 8u) << "four pictures and their records";
}

// Picture addresses come from the portal's answers: only web addresses are fetched (http only to
// this machine), checked before anything reaches the transport or the cache.
TEST_F(DownloadImageTest, OnlyWebAddressesReachTheTransport) {
    const fs::path picture = env.root() / "face.png";
    WriteFile(picture, "picture");
    const std::string refused[] = {
        "file://" + picture.string(), "ftp://127.0.0.1/face.png", "http://portal.invalid/face.png",
        "javascript:alert(1)//face.png", "data:image/png;base64,AAAA/face.png"};
    for (const std::string& url : refused) {
        EXPECT_TRUE(DownloadImage(url, Cache()).path.empty()) << url;
    }
    EXPECT_FALSE(fs::exists(Cache())) << "nothing was fetched or kept";

    testsupport::RawHttpServer server(testsupport::RawHttpServer::Answer(200, "picture"));
    EXPECT_TRUE(DownloadImage(server.Origin() + "/face.png", Cache()).downloaded);
}

TEST_F(DownloadImageTest, ALinkPlantedUnderTheNameIsReplacedNotFollowed) {
    testsupport::RawHttpServer server(testsupport::RawHttpServer::Answer(200, "picture"));
    fs::create_directories(Cache());
    const fs::path victim = env.root() / "victim.txt";
    WriteFile(victim, "keep me");
    const std::string face = server.Origin() + "/img/face.png";
    const std::string dangling = server.Origin() + "/img/dangling.png";
    fs::create_symlink(victim, session::KeptPicturePath(Cache(), face));
    fs::create_symlink(victim, session::KeptPicturePath(Cache(), face).string() + ".record");
    fs::create_symlink(env.root() / "created-outside.png",
                       session::KeptPicturePath(Cache(), dangling));

    for (const std::string& url : {face, dangling}) {
        const ImageDownload got = DownloadImage(url, Cache());
        EXPECT_TRUE(got.downloaded) << url;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(got.path))) << url;
        EXPECT_EQ(ReadFile(got.path), "picture") << url;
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
    fs::create_directories(Cache());
    for (const Case& c : cases) {
        testsupport::RawHttpServer server(c.response);
        const std::string url = server.Origin() + "/img/face.png";
        const fs::path kept = session::KeptPicturePath(Cache(), url);
        WriteFile(kept, "previous");
        const ImageDownload got = DownloadImage(url, Cache());
        EXPECT_FALSE(got.downloaded) << c.what;
        EXPECT_EQ(got.path, kept) << c.what;
        EXPECT_EQ(ReadFile(kept), "previous") << c.what;
        EXPECT_EQ(Entries(Cache()), std::set<std::string>{kept.filename().string()}) << c.what;
        fs::remove(kept);
    }

    // Nothing is reachable on a closed port.
    std::string closed;
    {
        testsupport::RawHttpServer gone("");
        closed = gone.Origin();
    }
    const fs::path kept = session::KeptPicturePath(Cache(), closed + "/face.png");
    WriteFile(kept, "previous");
    EXPECT_FALSE(DownloadImage(closed + "/face.png", Cache()).downloaded);
    EXPECT_EQ(ReadFile(kept), "previous");
}

TEST_F(DownloadImageTest, AFolderUnderTheNameIsLeftAlone) {
    testsupport::RawHttpServer server(testsupport::RawHttpServer::Answer(200, "picture"));
    const std::string url = server.Origin() + "/face.png";
    const fs::path kept = session::KeptPicturePath(Cache(), url);
    fs::create_directories(kept / "inside");
    const ImageDownload got = DownloadImage(url, Cache());
    EXPECT_FALSE(got.downloaded);
    EXPECT_TRUE(fs::is_directory(kept / "inside"));
    EXPECT_EQ(Entries(Cache()).size(), 2u) << "the folder and what it holds, nothing else";
}

TEST(PictureCacheFolder, FollowsTheBaseDirectoryRules) {
    struct Case {
        const char* cache;
        const char* home;
        const char* folder;
    };
    const Case cases[] = {
        {"/x/cache", "/home/p", "/x/cache/orvix/pictures"},
        {"", "/home/p", "/home/p/.cache/orvix/pictures"},
        {"relative", "/home/p", "/home/p/.cache/orvix/pictures"},
        {"", "", ""},
        {"", "relative", ""},
    };
    for (const Case& c : cases) {
        testsupport::ScopedEnv cache("XDG_CACHE_HOME", c.cache);
        testsupport::ScopedEnv home("HOME", c.home);
        EXPECT_EQ(session::PictureCacheFolder(), fs::path(c.folder)) << c.cache << " " << c.home;
    }
}

}  // namespace
