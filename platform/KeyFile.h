#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace platform::keyfile {

using Key = std::array<std::uint8_t, 32>;

// A key being written lies beside the key file under this prefix and six random characters.
inline constexpr char kTemporaryPrefix[] = ".key.";

// Missing: no file at all. Damaged: a file that is not a key (wrong size or kind), which holds no
// key that could be lost. Unreadable: the file could not be opened or read (permission, too many
// open files, I/O error); it may well hold the key of every stored token.
enum class LoadStatus { Ok, Missing, Damaged, Unreadable };

struct LoadResult {
    LoadStatus status = LoadStatus::Missing;
    Key key{};
};

// Reads a key file: a regular file of exactly 32 bytes.
LoadResult LoadKey(const std::filesystem::path& file);

// Writes a fresh random key with mode 0600, creating missing folders with mode 0700. Without
// replaceExisting a key that appeared in the meantime (another thread or process) is kept and
// returned instead. Empty when nothing could be written.
std::optional<Key> StoreNewKey(const std::filesystem::path& file, bool replaceExisting);

// A random key that is not saved anywhere.
std::optional<Key> RandomKey();

}  // namespace platform::keyfile
