#include "session/KeptPicture.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/SetupSignature.h"

namespace session {
namespace {

constexpr char kFirstLine[] = "orvix-picture 1";
constexpr std::size_t kMaxRecordBytes = 16u << 10;
constexpr std::size_t kMaxPictureBytes = 8u << 20;

// A header value never holds a line break; one that did would break the record's lines.
std::string OneLine(const std::string& value) {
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
        const std::size_t space = line.find(' ');
        const std::string name = line.substr(0, space);
        const std::string value = space == std::string::npos ? "" : line.substr(space + 1);
        if (name == "etag") {
            record.etag = value;
        } else if (name == "last-modified") {
            record.lastModified = value;
        } else if (name == "size") {
            std::istringstream number(value);
            sized = static_cast<bool>(number >> record.size) && number.eof();
        } else if (name == "sha256") {
            record.sha256 = value;
        }
    }
    if (!sized || record.sha256.size() != 64) {
        return std::nullopt;
    }
    return record;
}

std::optional<std::string> ReadSmallFile(const std::filesystem::path& path, std::size_t maxBytes) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error) ||
        std::filesystem::file_size(path, error) > maxBytes || error) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

std::optional<PictureRecord> IntactRecord(const std::filesystem::path& picture,
                                          const std::filesystem::path& record) {
    const auto text = ReadSmallFile(record, kMaxRecordBytes);
    const auto kept = text ? ReadRecordText(*text) : std::nullopt;
    if (!kept) {
        return std::nullopt;
    }
    const auto bytes = ReadSmallFile(picture, kMaxPictureBytes);
    if (!bytes || bytes->size() != kept->size || DigestOf(*bytes) != kept->sha256) {
        return std::nullopt;
    }
    return kept;
}

}  // namespace session
