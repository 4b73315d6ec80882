#include "session/DownloadImage.h"

#include <system_error>

#include "api/HttpClient.h"
#include "session/StagedFile.h"

namespace session {
namespace {

constexpr std::size_t kMaxPictureBytes = 8u << 20;
constexpr char kAgent[] = "Testing";

bool Fetch(const std::string& url, StagedFile& file) {
    api::HttpOptions options;
    options.maxBodyBytes = kMaxPictureBytes;
    options.userAgent = kAgent;
    bool written = true;
    const api::HttpResponse response = api::HttpGet(url, options, [&](std::string_view chunk) {
        written = file.Write(chunk);
        return written;
    });
    return written && response.complete && response.status == 200;
}

}  // namespace

std::optional<std::string> LocalImageName(std::string_view url) {
    const std::size_t slash = url.find_last_of("/\\");
    const std::string_view name = slash == std::string_view::npos ? url : url.substr(slash + 1);
    if (name.find_first_not_of('.') == std::string_view::npos ||
        name.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    return std::string(name);
}

ImageDownload DownloadImage(const std::string& url, const std::filesystem::path& dataFolder) {
    const std::optional<std::string> name = LocalImageName(url);
    if (!name) {
        return {};
    }
    ImageDownload result{dataFolder / *name, false};
    std::error_code ignored;
    std::filesystem::create_directories(dataFolder, ignored);
    StagedFile file(dataFolder, 0644);
    result.downloaded = file.Created() && Fetch(url, file) && file.MoveTo(result.path);
    return result;
}

}  // namespace session
