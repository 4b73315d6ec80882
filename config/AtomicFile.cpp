/*
 * Reads a whole file into memory and replaces a file by way of a temporary one. A replacement sets
 * the temporary file's mode, writes, flushes and closes it, renames it over the target and last
 * flushes the folder. A failure up to the rename removes the temporary file and leaves the target
 * as it was.
 */
#include "config/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace app {
namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { Close(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    // Forgets the descriptor before closing it, so the destructor does nothing after an explicit
    // Close; with none held it reports success.
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return fd < 0 || close(fd) == 0;
    }

private:
    int fd_;
};

bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        // write may take only part of the text; the rest goes round again.
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

mode_t ModeFor(const std::filesystem::path& file) {
    struct stat info {};
    if (stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        return info.st_mode & 07777;
    }
    return 0600;
}

void SyncFolder(const std::filesystem::path& folder) {
    FileDescriptor fd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0) {
        fsync(fd.get());
    }
}

}  // namespace

FileText ReadWholeFile(const std::filesystem::path& file) {
    FileText result;
    FileDescriptor fd(open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        result.status = (errno == ENOENT) ? ReadStatus::Missing : ReadStatus::Failed;
        return result;
    }
    char buffer[8192];
    for (;;) {
        const ssize_t n = read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            result.status = ReadStatus::Failed;
            // Drops the part already read, so a failed read cannot pass for a shorter file.
            result.text.clear();
            return result;
        }
        if (n == 0) {
            break;
        }
        result.text.append(buffer, static_cast<std::size_t>(n));
    }
    result.status = ReadStatus::Ok;
    return result;
}

bool ReplaceFileAtomically(const std::filesystem::path& file, std::string_view text) {
    std::filesystem::path folder = file.parent_path();
    if (folder.empty()) {
        // A bare file name has no parent, and SyncFolder cannot open an empty path.
        folder = ".";
    }
    std::string temporary = (folder / TemporaryPrefix(file)).string() + "XXXXXX";
    FileDescriptor fd(mkostemp(temporary.data(), O_CLOEXEC));
    if (fd.get() < 0) {
        return false;
    }
    const bool written =
        fchmod(fd.get(), ModeFor(file)) == 0 && WriteAll(fd.get(), text) && fsync(fd.get()) == 0;
    // Close comes first so that it runs even after a failed write, and its own error also prevents
    // the rename.
    if (!fd.Close() || !written || rename(temporary.c_str(), file.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    // The rename has already taken effect, so a failed folder flush is not reported.
    SyncFolder(folder);
    return true;
}

std::string TemporaryPrefix(const std::filesystem::path& file) {
    return file.filename().string() + ".";
}

}  // namespace app
