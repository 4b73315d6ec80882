/*
 * Keeps a list of ids as one comma-joined config value. Reading takes the stored text and splits
 * it; writing filters and joins the ids, then quotes the result where needed. Nothing is cached
 * here, so each lookup reads and splits the value again.
 */
#include "config/Reminders.h"

#include <algorithm>

#include "config/ConfigFile.h"
#include "config/IniText.h"

namespace app {

std::string ReadStoredReminders() {
    return ReadConfigText(kUserInfoSection, kRemindServersKey);
}

std::vector<std::string> SplitReminderIds(std::string_view stored) {
    std::vector<std::string> ids;
    while (!stored.empty()) {
        // With no comma left, find gives npos and min turns it into the text's length, so the last
        // piece is taken like the others.
        const std::size_t comma = std::min(stored.find(','), stored.size());
        if (comma > 0) {
            ids.emplace_back(stored.substr(0, comma));
        }
        stored.remove_prefix(std::min(comma + 1, stored.size()));
    }
    return ids;
}

bool IsServerReminded(std::string_view id) {
    const std::vector<std::string> ids = SplitReminderIds(ReadStoredReminders());
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

bool IsStorableReminderId(std::string_view id) {
    return !id.empty() && std::none_of(id.begin(), id.end(), [](char c) {
        // Unsigned, since a char may be negative and UTF-8 bytes would then count as below 0x20.
        const auto byte = static_cast<unsigned char>(c);
        return c == ',' || byte < 0x20 || byte == 0x7F;
    });
}

std::string JoinReminderIds(const std::vector<std::string>& ids) {
    std::string joined;
    for (const std::string& id : ids) {
        if (!IsStorableReminderId(id)) {
            continue;
        }
        // Tests the text, not the position, so skipped ids leave no stray comma.
        if (!joined.empty()) {
            joined += ',';
        }
        joined += id;
    }
    return joined;
}

// Ids with blanks at the ends of the list, or quotes around it, must read back as written.
bool WriteStoredReminders(const std::vector<std::string>& ids) {
    return WriteConfigString(kUserInfoSection, kRemindServersKey,
                             IniValueText(JoinReminderIds(ids)));
}

}  // namespace app
