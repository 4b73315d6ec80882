#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace session {

// The file name a picture address gives: the part after its last "/" or "\". None when that part
// is empty, only dots, or holds a NUL byte, so the file always lies directly in the data folder.
std::optional<std::string> LocalImageName(std::string_view url);

struct ImageDownload {
    // Where the picture lies: the data folder and the address's file name; empty when the
    // address gives no usable name. Set also when the download failed, so the previous picture
    // under that name, if any, is still shown.
    std::filesystem::path path;
    bool downloaded = false;
};

// Downloads a picture into dataFolder (created when missing) under the address's file name, with
// bounded time and size. The bytes go to a fresh temporary file in the same folder, which
// replaces the old file only when the whole body arrived with status 200; a link planted under
// the name is replaced, never followed. Blocking; call it off the window's thread if it matters.
ImageDownload DownloadImage(const std::string& url, const std::filesystem::path& dataFolder);

}  // namespace session
