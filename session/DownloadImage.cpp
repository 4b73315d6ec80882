#include "session/DownloadImage.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

#include "api/HttpClient.h"

namespace session {
namespace {

constexpr std::size_t kMaxPictureBytes = 8u << 20;
constexpr char kAgent[] = "Testing";

// A temporary file in the target's folder: removed unless it was moved into place.
class TempFile {
public:
    explicit TempFile(const std::filesystem::path& folder)
        : path_((folder / ".download-XXXXXX").string()) {
        fd_ = mkostemp(path_.data(), O_CLOEXEC);
        created_ = fd_ >= 0;
        if (created_) {
            fchmod(fd_, 0644);
        }
    }
    ~TempFile() {
        Close();
        if (created_ && !committed_) {
            unlink(path_.c_str());
        }
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    bool Created() const { return created_; }

    bool Write(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t written = write(fd_, bytes.data(), bytes.size());
            if (written < 0 && errno == EINTR) {
                continue;
            }
            if (written <= 0) {
                return false;
            }
            bytes.remove_prefix(static_cast<std::size_t>(written));
        }
        return true;
    }

    // rename() replaces whatever lies under the name, a link included, without following it.
    bool MoveTo(const std::filesystem::path& target) {
        if (!Close() || rename(path_.c_str(), target.c_str()) != 0) {
            return false;
        }
        committed_ = true;
        return true;
    }

private:
    bool Close() {
        if (fd_ < 0) {
            return false;
        }
        const bool closed = close(fd_) == 0;
        fd_ = -1;
        return closed;
    }

    std::string path_;
    int fd_ = -1;
    bool created_ = false;
    bool committed_ = false;
};

bool Fetch(const std::string& url, TempFile& file) {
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
    TempFile file(dataFolder);
    result.downloaded = file.Created() && Fetch(url, file) && file.MoveTo(result.path);
    return result;
}

}  // namespace session
