#pragma once

#include <cstddef>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "session/ServerEntry.h"
#include "session/ServerListLayout.h"

namespace session {

// What a click on a server line's button asks for.
struct ServerLineAction {
    enum Kind { None, Login, Play, SetReminder, ClearReminder };
    Kind kind = None;
    std::string id;
    std::size_t slot = 0;
    int icon = 0;      // the button's new icon after a reminder change
    std::string name;  // and its new name
};

// The opening-servers list of one run: the entries in feed order, the last layout pass and the
// reminders as they stand in memory.
class ServerList {
public:
    explicit ServerList(const ColumnRect& hourHeaderRect) : hourHeaderRect_(hourHeaderRect) {}

    // A feed that arrived. The first pass after it takes the reminders from `storedIds`.
    void Load(std::vector<ServerEntry> entries);
    bool loaded() const { return loaded_; }
    // Whether a pass has taken the stored reminders yet.
    bool remindersLoaded() const { return remindersLoaded_; }

    // One layout pass at local time `now`; `storedIds` is read only by the first pass.
    const ServerListLayout& Pass(std::time_t now, const std::vector<std::string>& storedIds);
    const ServerListLayout& layout() const { return layout_; }
    const std::vector<ServerEntry>& entries() const { return entries_; }

    // A click on button slot `slot`; updates the entry's reminder at once.
    ServerLineAction Click(std::size_t slot, bool signedIn);

    // The ids to store at the window's end; nothing when no list came in this run, so the
    // stored value stays as it is.
    std::optional<std::vector<std::string>> IdsToSave() const;
    // The servers reminded now, clicks included; nothing before the stored list was read.
    std::optional<std::vector<std::string>> RemindedNow() const;

    // With the reminders kept in Orvix.ini: a pass that reads them when it is the first; the
    // reminders as the page should learn them (the stored ones before the first pass); and the
    // window's end, one more pass so that servers opened meanwhile go, then the ids written.
    const ServerListLayout& PassWithStored(std::time_t now);
    std::string RemindersForPage() const;
    void SaveReminders(std::time_t now);

private:
    ColumnRect hourHeaderRect_;
    std::vector<ServerEntry> entries_;
    ServerListLayout layout_;
    bool loaded_ = false;
    bool remindersLoaded_ = false;
};

}  // namespace session
