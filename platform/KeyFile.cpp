#include "platform/KeyFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/rand.h>

#include <cerrno>
#include <string>

namespace platform::keyfile {
namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Folders that hold the key are private to the user; existing folders are left as they are.
bool MakePrivateFolders(const std::filesystem::path& folder) {
    std::filesystem::path partial;
    for (const auto& part : folder) {
        partial /= part;
        struct stat info {};
        if (mkdir(partial.c_str(), 0700) != 0 &&
            (stat(partial.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))) {
            return false;
        }
    }
    return true;
}

bool WriteAll(int fd, const Key& key) {
    std::size_t done = 0;
    while (done < key.size()) {
        const ssize_t n = write(fd, key.data() + done, key.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return fsync(fd) == 0;
}

void SyncFolder(const std::filesystem::path& folder) {
    FileDescriptor fd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0) {
        fsync(fd.get());
    }
}

// Writes the key into a new 0600 file beside the target and returns that file's path.
std::optional<std::filesystem::path> WriteTemporary(const std::filesystem::path& file,
                                                    const Key& key) {
    std::string pattern = (file.parent_path() / kTemporaryPrefix).string() + "XXXXXX";
    FileDescriptor fd(mkostemp(pattern.data(), O_CLOEXEC));
    if (fd.get() < 0) {
        return std::nullopt;
    }
    if (fchmod(fd.get(), 0600) != 0 || !WriteAll(fd.get(), key)) {
        unlink(pattern.c_str());
        return std::nullopt;
    }
    return std::filesystem::path(pattern);
}

// Puts the temporary file in place. Without replaceExisting a key that already exists wins.
std::optional<Key> Install(const std::filesystem::path& temporary,
                           const std::filesystem::path& file, const Key& key,
                           bool replaceExisting) {
    if (!replaceExisting) {
        if (link(temporary.c_str(), file.c_str()) == 0) {
            unlink(temporary.c_str());
            return key;
        }
        if (errno == EEXIST) {
            unlink(temporary.c_str());
            const LoadResult existing = LoadKey(file);
            if (existing.status == LoadStatus::Ok) {
                return existing.key;
            }
            return std::nullopt;
        }
        // Some file systems have no hard links; fall through to a plain rename.
    }
    if (rename(temporary.c_str(), file.c_str()) != 0) {
        unlink(temporary.c_str());
        return std::nullopt;
    }
    return key;
}

}  // namespace

LoadResult LoadKey(const std::filesystem::path& file) {
    LoadResult result;
    FileDescriptor fd(open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (fd.get() < 0) {
        result.status = (errno == ENOENT) ? LoadStatus::Missing : LoadStatus::Unreadable;
        return result;
    }
    struct stat info {};
    if (fstat(fd.get(), &info) != 0) {
        result.status = LoadStatus::Unreadable;
        return result;
    }
    if (!S_ISREG(info.st_mode) || info.st_size != static_cast<off_t>(result.key.size())) {
        result.status = LoadStatus::Damaged;
        return result;
    }
    result.status = LoadStatus::Unreadable;
    std::size_t done = 0;
    while (done < result.key.size()) {
        const ssize_t n = read(fd.get(), result.key.data() + done, result.key.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return result;
        }
        done += static_cast<std::size_t>(n);
    }
    result.status = LoadStatus::Ok;
    return result;
}

std::optional<Key> RandomKey() {
    Key key{};
    if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1) {
        return std::nullopt;
    }
    return key;
}

std::optional<Key> StoreNewKey(const std::filesystem::path& file, bool replaceExisting) {
    const std::filesystem::path folder = file.parent_path();
    if (file.empty() || folder.empty() || !MakePrivateFolders(folder)) {
        return std::nullopt;
    }
    const std::optional<Key> key = RandomKey();
    if (!key) {
        return std::nullopt;
    }
    const std::optional<std::filesystem::path> temporary = WriteTemporary(file, *key);
    if (!temporary) {
        return std::nullopt;
    }
    std::optional<Key> stored = Install(*temporary, file, *key, replaceExisting);
    if (stored) {
        SyncFolder(folder);
    }
    return stored;
}

}  // namespace platform::keyfile
