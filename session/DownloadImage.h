#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "session/KeptPicture.h"

namespace session {

// The file name a picture address gives: the part after its last "/" or "\". None when that part
// is empty, only dots, or holds a NUL byte: such an address names no picture and is not fetched.
std::optional<std::string> LocalImageName(std::string_view url);

// Where the player's pictures are kept between runs: "$XDG_CACHE_HOME/orvix/pictures", else
// "$HOME/.cache/orvix/pictures"; empty when neither is known (a relative XDG_CACHE_HOME is
// ignored, as the base-directory rules say).
std::filesystem::path PictureCacheFolder();

// The kept file of an address in a cache folder: named by the digest of the whole address, so two
// addresses that end in the same name never share a file. Its record lies beside it (".record").
std::filesystem::path KeptPicturePath(const std::filesystem::path& cacheFolder,
                                      std::string_view url);

struct ImageDownload {
    // Where the picture lies; empty when the address names no picture or is no web address
    // (session::IsWebAddress). Set also when the fetch failed, so a picture kept from an earlier
    // run is still shown.
    std::filesystem::path path;
    bool downloaded = false;    // new bytes arrived and replaced the kept file
    bool reused = false;        // the portal answered 304: the kept file is current
    std::size_t bodyBytes = 0;  // picture bytes that came over the wire
};

// Fetches a picture into the cache folder (created when missing), with bounded time and size.
// A kept copy that is whole is asked for with its validators (If-None-Match, If-Modified-Since)
// and reused on 304; a missing or damaged one is fetched in full. New bytes go to a fresh
// temporary file that replaces the kept one only when the whole body arrived with status 200; a
// link planted under the name is replaced, never followed. Blocking: call it off the window's
// thread. A new picture may push the pictures used longest ago out of the cache (the bound).
ImageDownload DownloadImage(const std::string& url, const std::filesystem::path& cacheFolder,
                            const PictureCacheBound& bound = {});

}  // namespace session
