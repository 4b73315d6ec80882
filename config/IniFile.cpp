/*
 * Joins AtomicFile's file access to IniText's editing: an edit reads, changes and replaces the
 * file under one lock, while a read takes no lock and relies on the file being replaced whole.
 */
#include "config/IniFile.h"

#include <mutex>

#include "config/AtomicFile.h"
#include "config/IniText.h"

namespace app {
namespace {

// One lock for all files, created on first use. It is not recursive, so an edit callback must not
// call EditIniFile or WriteIniValue.
std::mutex& WriterMutex() {
    static std::mutex mutex;
    return mutex;
}

}  // namespace

std::optional<std::string> ReadIniValue(const std::filesystem::path& file, std::string_view section,
                                        std::string_view key) {
    const FileText content = ReadWholeFile(file);
    if (content.status != ReadStatus::Ok) {
        return std::nullopt;
    }
    return FindIniValue(content.text, section, key);
}

bool EditIniFile(const std::filesystem::path& file, const IniEdit& edit) {
    if (file.empty()) {
        return false;
    }
    std::lock_guard lock(WriterMutex());
    const FileText content = ReadWholeFile(file);
    if (content.status == ReadStatus::Failed) {
        return false;
    }
    const std::optional<std::string> changed = edit(content.text);
    if (!changed) {
        return false;
    }
    // Unchanged text skips the disk write. A missing file reaches the callback as empty text and
    // is created even if the result is empty.
    if (content.status == ReadStatus::Ok && *changed == content.text) {
        return true;
    }
    return ReplaceFileAtomically(file, *changed);
}

bool WriteIniValue(const std::filesystem::path& file, std::string_view section,
                   std::string_view key, std::string_view value) {
    return EditIniFile(file, [&](const std::string& current) {
        return SetIniValue(current, section, key, value);
    });
}

}  // namespace app
