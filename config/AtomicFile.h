#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace app {

enum class ReadStatus { Ok, Missing, Failed };

struct FileText {
    ReadStatus status = ReadStatus::Missing;
    std::string text;
};

FileText ReadWholeFile(const std::filesystem::path& file);

// Writes the whole text to a temporary file in the same folder, flushes it to disk and renames it
// over the file, so that a reader (or a crash) sees either the old or the new text. An existing
// file keeps its permissions; a new one is private to the user (0600).
bool ReplaceFileAtomically(const std::filesystem::path& file, std::string_view text);

// The name of ReplaceFileAtomically's temporary files beside the file, before their six random
// characters: the file's name and a dot.
std::string TemporaryPrefix(const std::filesystem::path& file);

}  // namespace app
