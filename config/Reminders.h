#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace app {

// The reminded server ids in Orvix.ini ("UserInfo" / "RemindServerID"), joined by ",".

// The whole stored value, however long; empty when the file or the key is missing.
std::string ReadStoredReminders();
// The ids of a stored value; empty pieces are dropped.
std::vector<std::string> SplitReminderIds(std::string_view stored);
// Whether the id is one of the stored ids, compared whole and case-sensitively.
bool IsServerReminded(std::string_view id);

// An id that would split into two (",") or break the file's line (control characters) is not
// kept; nor is an empty one.
bool IsStorableReminderId(std::string_view id);
// The storable ids joined by ",", in the given order.
std::string JoinReminderIds(const std::vector<std::string>& ids);
// Writes the joined ids, also when there are none. False when nothing was written.
bool WriteStoredReminders(const std::vector<std::string>& ids);

}  // namespace app
