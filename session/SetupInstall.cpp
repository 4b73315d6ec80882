/*
 * Checks a downloaded setup program and runs it from a private copy. The signature file is read
 * first, because the manifest it yields holds the size and SHA-256 that the program must match.
 * The program is then copied into a fresh folder and hashed on the way, and only a copy that
 * agrees is started. Failed checks delete the downloaded pair, while local trouble, such as a full
 * disk, leaves the pair in place and removes the private folder if one was made.
 */
#include "session/SetupInstall.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <system_error>

#include "platform/PrivateFolder.h"
#include "platform/Process.h"
#include "session/SetupDownload.h"

namespace session {
namespace {

constexpr std::size_t kCopyBlock = 1u << 16;

// A file descriptor closed with its owner.
class Fd {
public:
    // Takes over the descriptor; a negative one is allowed and means there is nothing to close.
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { Close(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // True when nothing is open, so a repeated call does no harm; false when close() reports an
    // error, which for a written file can mean lost data.
    bool Close() {
        const bool closed = fd_ < 0 || close(fd_) == 0;
        fd_ = -1;
        return closed;
    }

private:
    int fd_;
};

// A regular file opened without following a link; none otherwise.
std::optional<int> OpenRegular(const std::filesystem::path& path, struct stat& info) {
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    // Asks the open descriptor, not the path, so the file judged here is the one read later even
    // if the name is replaced in between.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return std::nullopt;
    }
    // The caller owns the descriptor from here on.
    return fd;
}

std::optional<std::string> ReadSignatureFile(const std::filesystem::path& path) {
    struct stat info {};
    const auto opened = OpenRegular(path, info);
    if (!opened) {
        return std::nullopt;
    }
    const Fd fd(*opened);
    // One byte more than the limit, so an overlong file still shows as overlong instead of being
    // cut to a permitted length.
    std::string text(platform::kMaxSignatureFileBytes + 1, '\0');
    std::size_t length = 0;
    while (length < text.size()) {
        const ssize_t got = read(fd.get(), text.data() + length, text.size() - length);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        length += static_cast<std::size_t>(got);
    }
    text.resize(length);
    return text;
}

// write() may take fewer bytes than offered: if it takes 4096 of 65536, the loop goes on with the
// remaining 61440.
bool WriteAll(int fd, const char* bytes, std::size_t length) {
    while (length > 0) {
        const ssize_t written = write(fd, bytes, length);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes += written;
        length -= static_cast<std::size_t>(written);
    }
    return true;
}

enum class CopyResult { Copied, Differs, Failed };

// Copies at most size + 1 bytes of source into target, hashing what is written.
CopyResult CopyChecked(int source, int target, const platform::SetupManifest& manifest) {
    platform::Sha256 sha;
    std::uint64_t copied = 0;
    std::string block(kCopyBlock, '\0');
    // Reaching the signed size allows one more read, which exposes a longer file. With a size of
    // 100000, reads of 65536 and 34464 bytes reach it and the next must return 0; one extra byte
    // makes the total 100001 and the result Differs.
    while (copied <= manifest.size) {
        const ssize_t got = read(source, block.data(), block.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return CopyResult::Failed;
        }
        if (got == 0) {
            break;
        }
        if (!WriteAll(target, block.data(), static_cast<std::size_t>(got))) {
            return CopyResult::Failed;
        }
        // Hashes the block just written, so the digest describes the copy even if the source
        // changes meanwhile.
        sha.Add(std::string_view(block.data(), static_cast<std::size_t>(got)));
        copied += static_cast<std::uint64_t>(got);
    }
    return copied == manifest.size && sha.FinishHex() == manifest.sha256 ? CopyResult::Copied
                                                                         : CopyResult::Differs;
}

void Remove(const std::filesystem::path& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

// Deletion is best effort: the result is Rejected whether or not the files could be removed.
SetupStartOutcome Reject(const std::filesystem::path& setupPath, platform::SetupCheck check) {
    Remove(setupPath);
    Remove(SignaturePath(setupPath));
    return {SetupStartResult::Rejected, check, {}};
}

}  // namespace

std::filesystem::path PrivateFolderRoot() {
    return platform::UserRuntimeFolder();
}

SetupStartOutcome StartVerifiedSetup(const std::filesystem::path& setupPath,
                                     const std::string& version,
                                     const std::vector<platform::PublicKey>& keys,
                                     const std::filesystem::path& privateRoot) {
    platform::SetupManifest manifest;
    const auto signature = ReadSignatureFile(SignaturePath(setupPath));
    // A signature file that cannot be opened counts as Malformed, so an unsigned setup program is
    // deleted too.
    const platform::SetupCheck check =
        signature ? platform::CheckSignatureFile(*signature, version, keys, manifest)
                  : platform::SetupCheck::Malformed;
    if (check != platform::SetupCheck::Passed) {
        return Reject(setupPath, check);
    }
    struct stat info {};
    const auto opened = OpenRegular(setupPath, info);
    if (!opened || static_cast<std::uint64_t>(info.st_size) != manifest.size) {
        if (opened) {
            // No Fd owns the descriptor yet, so this path has to close it by hand.
            close(*opened);
        }
        return Reject(setupPath, platform::SetupCheck::ContentDiffers);
    }
    const Fd source(*opened);

    // The signature has passed by now, so a failure to get a folder says nothing against the
    // download, and its files stay.
    if (privateRoot.empty()) {
        return {SetupStartResult::Failed, check, {}};
    }
    // mkdtemp makes the folder 0700: nobody else can add, swap or change what lies in it.
    std::string folder = (privateRoot / "orvix-setup-XXXXXX").string();
    // Replaces the six X in place; afterwards folder holds the real name.
    if (mkdtemp(folder.data()) == nullptr) {
        return {SetupStartResult::Failed, check, {}};
    }
    const std::filesystem::path copy = std::filesystem::path(folder) / setupPath.filename();
    // O_EXCL insists on creating the file, and mode 0700 lets the owner execute it.
    Fd target(open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0700));
    const CopyResult copied =
        target.get() < 0 ? CopyResult::Failed : CopyChecked(source.get(), target.get(), manifest);
    // The copy must be closed before it is started, since Linux refuses to execute a file that is
    // open for writing (ETXTBSY). fsync() and Close() also bring out write errors that write() did
    // not report.
    const bool closed = target.get() >= 0 && fsync(target.get()) == 0 && target.Close();
    if (copied != CopyResult::Copied || !closed) {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        // Only differing content condemns the download; a failed read, write or flush does not.
        return copied == CopyResult::Differs
                   ? Reject(setupPath, platform::SetupCheck::ContentDiffers)
                   : SetupStartOutcome{SetupStartResult::Failed, check, {}};
    }
    // On success the folder is left alone here, because the running copy still needs it.
    const platform::StartError error = platform::StartDetachedThenRemove(copy.string());
    if (error.number != 0) {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        return {error.atExec ? SetupStartResult::NotStartable : SetupStartResult::Failed,
                check,
                {},
                error.number};
    }
    return {SetupStartResult::Started, check, copy};
}

}  // namespace session
