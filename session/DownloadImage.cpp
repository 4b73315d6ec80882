/*
 * Keeps a local copy of a picture from the web and renews it only when it has changed.
 * DownloadImage derives the file's path from the address, checks the copy against its record, and
 * lets Fetch stream the answer into a staged file while the size and digest are counted. Only a
 * complete answer with status 200 moves that file over the kept one; after that the new record is
 * written and the cache trimmed, in that order.
 */
#include "session/DownloadImage.h"

#include <system_error>

#include "api/HttpClient.h"
#include "platform/InstallLayout.h"
#include "platform/SetupSignature.h"
#include "session/KeptPicture.h"
#include "session/PopupRules.h"
#include "session/StagedFile.h"

namespace session {
namespace {

// 8 MiB, the same limit as in KeptPicture.cpp. If only this one were raised, a larger picture
// would be stored but never found intact, and so fetched in full at each call.
constexpr std::size_t kMaxPictureBytes = 8u << 20;
constexpr char kAgent[] = "Testing";

struct Fetched {
    api::HttpResponse response;
    PictureRecord record;  // of the new bytes
    bool written = true;
};

Fetched Fetch(const std::string& url, const std::optional<PictureRecord>& kept, StagedFile& file) {
    api::HttpOptions options;
    options.maxBodyBytes = kMaxPictureBytes;
    options.userAgent = kAgent;
    // The validators come only from a copy found intact. Sent for a damaged one, they could bring
    // a 304 and no bytes to repair it with.
    if (kept && !kept->etag.empty()) {
        options.headers.push_back("If-None-Match: " + kept->etag);
    }
    if (kept && !kept->lastModified.empty()) {
        options.headers.push_back("If-Modified-Since: " + kept->lastModified);
    }
    Fetched fetched;
    platform::Sha256 digest;
    // Size and digest are taken from the same chunks that go to the file, so the record describes
    // the new bytes without reading them back. A failed write is remembered in written and
    // returned to the client as false.
    fetched.response = api::HttpGet(url, options, [&](std::string_view chunk) {
        fetched.record.size += chunk.size();
        digest.Add(chunk);
        fetched.written = file.Write(chunk);
        return fetched.written;
    });
    fetched.record.sha256 = digest.FinishHex();
    fetched.record.etag = fetched.response.Header("etag");
    fetched.record.lastModified = fetched.response.Header("last-modified");
    return fetched;
}

// The record goes after the picture: a run that ends between the two leaves a record that does
// not match, and the picture is fetched again in full, never shown wrong.
bool Keep(const std::filesystem::path& picture, const PictureRecord& record) {
    StagedFile file(picture.parent_path(), 0644);
    return file.Created() && file.Write(RecordText(record)) && file.MoveTo(RecordPath(picture));
}

}  // namespace

std::optional<std::string> LocalImageName(std::string_view url) {
    const std::size_t slash = url.find_last_of("/\\");
    const std::string_view name = slash == std::string_view::npos ? url : url.substr(slash + 1);
    // An empty name passes this test too, as it has no character other than a dot. A query stays
    // part of the name: "a/icon.png?v=2" gives "icon.png?v=2".
    if (name.find_first_not_of('.') == std::string_view::npos ||
        name.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    return std::string(name);
}

std::filesystem::path PictureCacheFolder() {
    const std::filesystem::path cache = platform::UserCacheFolder();
    return cache.empty() ? cache : cache / "pictures";
}

std::filesystem::path KeptPicturePath(const std::filesystem::path& cacheFolder,
                                      std::string_view url) {
    platform::Sha256 digest;
    digest.Add(url);
    // The first 40 of the digest's 64 hex digits. TrimPictureCache knows kept pictures by exactly
    // this length, so both must change together or the cache is no longer trimmed.
    return cacheFolder / digest.FinishHex().substr(0, 40);
}

ImageDownload DownloadImage(const std::string& url, const std::filesystem::path& cacheFolder,
                            const PictureCacheBound& bound) {
    if (!IsWebAddress(url) || !LocalImageName(url) || cacheFolder.empty()) {
        return {};
    }
    ImageDownload result;
    result.path = KeptPicturePath(cacheFolder, url);
    std::error_code ignored;
    std::filesystem::create_directories(cacheFolder, ignored);
    const std::optional<PictureRecord> kept = IntactRecord(result.path, RecordPath(result.path));
    StagedFile file(cacheFolder, 0644);
    if (!file.Created()) {
        return result;
    }
    const Fetched fetched = Fetch(url, kept, file);
    const long status = fetched.response.status;
    // A 304 means something only when a copy was offered; without one it falls through and fails
    // the status test below.
    if (status == 304 && kept) {
        result.reused = true;
        MarkUsed(result.path);
        return result;
    }
    result.bodyBytes = fetched.record.size;
    result.downloaded =
        fetched.written && fetched.response.complete && status == 200 && file.MoveTo(result.path);
    if (result.downloaded) {
        // The result is not needed: without a matching record the picture still shows and is
        // fetched in full next time.
        Keep(result.path, fetched.record);
        TrimPictureCache(cacheFolder, bound);
    }
    return result;
}

}  // namespace session
