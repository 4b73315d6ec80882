/*
 * Holds the server list between layout passes and clicks. Each pass over a filled list computes
 * the states anew and copies them back into the entries; a click then changes an entry and its
 * placed button together, so both agree until the next pass. Stored reminders count only in the
 * first such pass, after which the entries' own flags do.
 */
#include "session/ServerList.h"

#include "config/Reminders.h"

namespace session {

void ServerList::Load(std::vector<ServerEntry> entries) {
    entries_ = std::move(entries);
    // The old layout's buttons hold indexes into the old entries, so it goes with them.
    layout_ = {};
    loaded_ = true;
}

const ServerListLayout& ServerList::Pass(std::time_t now,
                                         const std::vector<std::string>& storedIds) {
    if (entries_.empty()) {
        return layout_;
    }
    // Left empty, this tells the layout to keep the flags the entries already have.
    std::optional<std::vector<std::string>> stored;
    if (!remindersLoaded_) {
        stored = storedIds;
    }
    layout_ = LayoutServerList(entries_, now, stored, hourHeaderRect_);
    for (std::size_t k = 0; k < entries_.size(); ++k) {
        entries_[k].reminded = layout_.states[k].reminded;
        // The next pass reads this state to notice a reminded server that has opened since.
        entries_[k].state = layout_.states[k].state;
    }
    remindersLoaded_ = true;
    return layout_;
}

ServerLineAction ServerList::Click(std::size_t slot, bool signedIn) {
    if (slot >= layout_.buttons.size() || layout_.buttons[slot].entry >= entries_.size()) {
        return {};
    }
    // Signed out, a click on any line asks for the login and leaves the reminder as it is.
    if (!signedIn) {
        return {ServerLineAction::Login, {}, slot, 0, {}};
    }
    PlacedButton& button = layout_.buttons[slot];
    ServerEntry& entry = entries_[button.entry];
    switch (entry.state) {
        case kServerOpen:
            return {ServerLineAction::Play, entry.id, slot, button.icon, button.name};
        case kServerNotReminded:
            entry.state = kServerReminded;
            entry.reminded = true;
            button.icon = kIconReminded;
            button.name = ServerButtonName(button.icon, entry.name);
            return {ServerLineAction::SetReminder, entry.id, slot, button.icon, button.name};
        case kServerReminded:
            entry.state = kServerNotReminded;
            entry.reminded = false;
            button.icon = kIconRemind;
            button.name = ServerButtonName(button.icon, entry.name);
            return {ServerLineAction::ClearReminder, entry.id, slot, button.icon, button.name};
        default:
            return {};
    }
}

std::optional<std::vector<std::string>> ServerList::IdsToSave() const {
    if (!loaded_) {
        return std::nullopt;
    }
    return layout_.remindedIds;
}

std::optional<std::vector<std::string>> ServerList::RemindedNow() const {
    if (!remindersLoaded_) {
        return std::nullopt;
    }
    std::vector<std::string> ids;
    // Goes over the entries because a click does not update the layout's remindedIds.
    for (const ServerEntry& entry : entries_) {
        if (entry.state == kServerReminded) {
            ids.push_back(entry.id);
        }
    }
    return ids;
}

const ServerListLayout& ServerList::PassWithStored(std::time_t now) {
    const std::vector<std::string> stored = remindersLoaded_
                                                ? std::vector<std::string>()
                                                : app::SplitReminderIds(app::ReadStoredReminders());
    return Pass(now, stored);
}

std::string ServerList::RemindersForPage() const {
    const auto now = RemindedNow();
    return now ? app::JoinReminderIds(*now) : app::ReadStoredReminders();
}

void ServerList::SaveReminders(std::time_t now) {
    // IdsToSave reads the layout's ids, so this pass must come first to take in the clicks made
    // since the last one.
    Pass(now, {});
    if (const auto ids = IdsToSave()) {
        app::WriteStoredReminders(*ids);
    }
}

}  // namespace session
