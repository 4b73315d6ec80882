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

// Reads a file of at most maxBytes; none when it cannot be read whole.
std::optional<std::string> ReadSmallFile(const std::filesystem::path& path, std::size_t maxBytes);

}  // namespace session
