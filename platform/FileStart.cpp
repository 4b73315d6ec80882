/*
 * Reads a bounded prefix of a file with plain POSIX calls, looping because one read may return
 * fewer bytes than asked.
 */
#include "platform/FileStart.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

std::optional<std::string> ReadFileStart(const std::filesystem::path& file, std::size_t maxBytes) {
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    std::string text(maxBytes, '\0');
    std::size_t length = 0;
    bool failed = false;
    while (length < text.size()) {
        const ssize_t got = read(fd, text.data() + length, text.size() - length);
        // A signal that arrives before any byte is read is no failure, so the same read is
        // repeated.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        failed = got < 0;
        if (got <= 0) {
            break;
        }
        length += static_cast<std::size_t>(got);
    }
    close(fd);
    if (failed) {
        return std::nullopt;
    }
    // Cuts the unused zero bytes: 7 bytes read with a limit of 256 leave a text of 7.
    text.resize(length);
    return text;
}

}  // namespace platform
