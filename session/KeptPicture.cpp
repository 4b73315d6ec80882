/*
 * Decides whether a cached picture can still be relied on and which pictures have to go. Each
 * picture has a small text record beside it; IntactRecord reads the record first, then compares
 * the picture's size and digest with it. The picture file's modification time serves as its time
 * of last use: MarkUsed sets it and TrimPictureCache sorts by it. Files are read through
 * ReadSmallFile, which caps how much is loaded.
 */
#include "session/KeptPicture.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "config/AtomicFile.h"
#include "platform/SetupSignature.h"

namespace session {
namespace {

// ReadRecordText wants exactly this line, so changing it voids the records already stored and
// their pictures are fetched in full once more.
constexpr char kFirstLine[] = "orvix-picture 1";
constexpr std::size_t kMaxRecordBytes = 16u << 10;
constexpr std::size_t kMaxPictureBytes = 8u << 20;
constexpr std::size_t kKeptNameLength = 40;  // hex digits of the address's digest

// Length and lower-case hex together leave out the records (40 digits and ".record" make 47
// characters) and other files in the folder, which trimming must not touch.
bool IsKeptPictureName(const std::string& name) {
    return name.size() == kKeptNameLength &&
           name.find_first_not_of("0123456789abcdef") == std::string::npos;
}

struct KeptEntry {
    std::filesystem::path picture;
    std::filesystem::file_time_type used;
    std::uint64_t bytes = 0;
};

std::vector<KeptEntry> KeptEntries(const std::filesystem::path& folder) {
    std::vector<KeptEntry> entries;
    std::error_code error;
    // With the error code, a folder that cannot be opened gives no entries instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::error_code unreadable;
        if (!IsKeptPictureName(entry.path().filename().string()) ||
            !entry.is_regular_file(unreadable)) {
            continue;
        }
        const std::uint64_t record =
            std::filesystem::file_size(RecordPath(entry.path()), unreadable);
        entries.push_back({entry.path(), entry.last_write_time(unreadable),
                           entry.file_size(unreadable) + (unreadable ? 0 : record)});
    }
    return entries;
}

// A header value never holds a line break; one that did would break the record's lines.
std::string OneLine(const std::string& value) {
    // The whole value is dropped rather than cut; an empty validator is then not sent, where a cut
    // one could match wrongly.
    return value.find_first_of("\r\n") == std::string::npos ? value : std::string();
}

std::string DigestOf(std::string_view bytes) {
    platform::Sha256 digest;
    digest.Add(bytes);
    return digest.FinishHex();
}

}  // namespace

std::string RecordText(const PictureRecord& record) {
    std::ostringstream text;
    text << kFirstLine << "\n"
         << "etag " << OneLine(record.etag) << "\n"
         << "last-modified " << OneLine(record.lastModified) << "\n"
         << "size " << record.size << "\n"
         << "sha256 " << record.sha256 << "\n";
    return text.str();
}

std::optional<PictureRecord> ReadRecordText(std::string_view text) {
    std::istringstream lines{std::string(text)};
    std::string line;
    if (!std::getline(lines, line) || line != kFirstLine) {
        return std::nullopt;
    }
    PictureRecord record;
    bool sized = false;
    while (std::getline(lines, line)) {
        // Only the first space separates, so a value may hold spaces itself. A line without one is
        // all name with an empty value, and unknown names are skipped.
        const std::size_t space = line.find(' ');
        const std::string name = line.substr(0, space);
        const std::string value = space == std::string::npos ? "" : line.substr(space + 1);
        if (name == "etag") {
            record.etag = value;
        } else if (name == "last-modified") {
            record.lastModified = value;
        } else if (name == "size") {
            std::istringstream number(value);
            // eof demands that the number fills the value: "512" is taken, "512x" is not, and
            // neither is a number too large for 64 bits.
            sized = static_cast<bool>(number >> record.size) && number.eof();
        } else if (name == "sha256") {
            record.sha256 = value;
        }
    }
    // Size and digest are required since IntactRecord compares both; the validators may be
    // missing. 64 is the length of a SHA-256 in hex.
    if (!sized || record.sha256.size() != 64) {
        return std::nullopt;
    }
    return record;
}

std::filesystem::path RecordPath(const std::filesystem::path& picture) {
    // Appended to the text of the path, as the path's "/" operator would make a file inside a
    // folder of the picture's name.
    return picture.string() + ".record";
}

void TrimPictureCache(const std::filesystem::path& folder, const PictureCacheBound& bound) {
    std::vector<KeptEntry> entries = KeptEntries(folder);
    std::sort(entries.begin(), entries.end(),
              [](const KeptEntry& a, const KeptEntry& b) { return a.used > b.used; });
    std::size_t kept = 0;
    std::uint64_t bytes = 0;
    for (const KeptEntry& entry : entries) {
        // Runs from the newest to the oldest. A picture that does not fit is removed but the walk
        // goes on: with 30 of 32 MiB kept, one of 3 MiB goes, while an older one of 1 MiB still
        // stays.
        if (kept < bound.pictures && bytes + entry.bytes <= bound.bytes) {
            ++kept;
            bytes += entry.bytes;
            continue;
        }
        std::error_code ignored;
        std::filesystem::remove(entry.picture, ignored);
        std::filesystem::remove(RecordPath(entry.picture), ignored);
    }
}

void MarkUsed(const std::filesystem::path& picture) {
    std::error_code ignored;
    std::filesystem::last_write_time(picture, std::filesystem::file_time_type::clock::now(),
                                     ignored);
}

std::optional<std::string> ReadSmallFile(const std::filesystem::path& path, std::size_t maxBytes) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error) ||
        std::filesystem::file_size(path, error) > maxBytes || error) {
        return std::nullopt;
    }
    app::FileText read = app::ReadWholeFile(path);
    // The size is checked again because the file may have grown between the first check and the
    // read.
    if (read.status != app::ReadStatus::Ok || read.text.size() > maxBytes) {
        return std::nullopt;
    }
    return std::move(read.text);
}

std::optional<PictureRecord> IntactRecord(const std::filesystem::path& picture,
                                          const std::filesystem::path& record) {
    const auto text = ReadSmallFile(record, kMaxRecordBytes);
    const auto kept = text ? ReadRecordText(*text) : std::nullopt;
    if (!kept) {
        return std::nullopt;
    }
    const auto bytes = ReadSmallFile(picture, kMaxPictureBytes);
    // The size is compared first, so a cut file is found without computing a digest.
    if (!bytes || bytes->size() != kept->size || DigestOf(*bytes) != kept->sha256) {
        return std::nullopt;
    }
    return kept;
}

}  // namespace session
