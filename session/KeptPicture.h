#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace session {

// What the picture cache keeps beside each picture: the portal's validators, to ask whether the
// picture changed, and the size and digest of the bytes, to know the kept file is still whole.
struct PictureRecord {
    std::string etag;
    std::string lastModified;
    std::uint64_t size = 0;
    std::string sha256;  // lower-case hex
};

// The record as the cache stores it, one "name value" line each; and back, none for anything
// else (a record written by another version, a cut or foreign file).
std::string RecordText(const PictureRecord& record);
std::optional<PictureRecord> ReadRecordText(std::string_view text);

// The record of a kept picture when the picture is whole: the file and the record both read, and
// the file's size and digest are those recorded. None for a missing, cut or changed file, which
// is then fetched again in full.
std::optional<PictureRecord> IntactRecord(const std::filesystem::path& picture,
                                          const std::filesystem::path& record);

// How much the picture cache keeps. A signed-in start shows 13 pictures (the avatar, six privilege
// icons with their hover pictures); 128 keep the sets of about ten accounts, icons that change
// now and then included, so that no start of a player with several accounts fetches in full
// again. Portal pictures are a few KiB; the byte bound caps the case of large ones (each may be
// up to 8 MiB).
struct PictureCacheBound {
    std::size_t pictures = 128;
    std::uint64_t bytes = 32ull << 20;
};

// Keeps the cache folder within the bound: the pictures used longest ago go first, each with its
// record. A picture counts as used when it was fetched or found current (MarkUsed), which its
// file's time tells. Anything else in the folder is left alone.
void TrimPictureCache(const std::filesystem::path& folder, const PictureCacheBound& bound);
void MarkUsed(const std::filesystem::path& picture);

// The record beside a kept picture.
std::filesystem::path RecordPath(const std::filesystem::path& picture);

// Reads a file of at most maxBytes; none when it cannot be read whole.
std::optional<std::string> ReadSmallFile(const std::filesystem::path& path, std::size_t maxBytes);

}  // namespace session
