#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace session {

// The temporary name's start; six random characters follow.
inline constexpr char kStagedPrefix[] = ".download-";

// A download's bytes under a fresh temporary name in the target's folder: moved over the target
// only when complete, removed otherwise.
class StagedFile {
public:
    StagedFile(const std::filesystem::path& folder, mode_t mode);
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    bool Created() const { return created_; }
    bool Write(std::string_view bytes);
    // Flushed to disk, then renamed; rename() replaces whatever lies under the name, a link
    // included, without following it.
    bool MoveTo(const std::filesystem::path& target);

private:
    bool Close();

    std::string path_;
    int fd_ = -1;
    bool created_ = false;
    bool committed_ = false;
};

}  // namespace session
