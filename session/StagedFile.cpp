/*
 * Writes a file under a temporary name and renames it into place once complete. Callers check
 * Created(), write, then call MoveTo(); without a successful move the destructor deletes the
 * temporary file.
 */
#include "session/StagedFile.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace session {

StagedFile::StagedFile(const std::filesystem::path& folder, mode_t mode)
    : path_((folder / kStagedPrefix).string() + "XXXXXX") {
    fd_ = mkostemp(path_.data(), O_CLOEXEC);
    created_ = fd_ >= 0;
    if (created_) {
        // mkostemp() creates the file as 0600; fchmod() sets the wanted mode without the umask.
        fchmod(fd_, mode);
    }
}

StagedFile::~StagedFile() {
    Close();
    if (created_ && !committed_) {
        unlink(path_.c_str());
    }
}

bool StagedFile::Write(std::string_view bytes) {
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

bool StagedFile::MoveTo(const std::filesystem::path& target) {
    // Flushing comes before the rename, so the target name never points to data not yet flushed.
    // Any failing step leaves committed_ false.
    if (fd_ < 0 || fsync(fd_) != 0 || !Close() || rename(path_.c_str(), target.c_str()) != 0) {
        return false;
    }
    committed_ = true;
    return true;
}

bool StagedFile::Close() {
    if (fd_ < 0) {
        return false;
    }
    const bool closed = close(fd_) == 0;
    fd_ = -1;
    return closed;
}

}  // namespace session
