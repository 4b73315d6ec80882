#pragma once

#include <cstddef>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "session/ServerEntry.h"

namespace session {

// Label and button slots of the server column; a pass lays out only what fits in them.
inline constexpr std::size_t kServerLabelSlots = 200;
inline constexpr std::size_t kServerButtonSlots = 200;

// Icons of a line's button: play, reminder set, set a reminder.
inline constexpr int kIconPlay = 160;
inline constexpr int kIconReminded = 161;
inline constexpr int kIconRemind = 162;

// Client rectangle with an exclusive right and bottom edge.
struct ColumnRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const ColumnRect&) const = default;
};

enum class ColumnLabelKind { DayHeader, HourHeader, Line };

struct ColumnLabelStyle {
    int pointSize;
    bool bold;
    unsigned rgb;  // 0xRRGGBB
};
inline constexpr unsigned kColumnBackground = 0xF5F5F5;
inline constexpr const char* kColumnFace = "微软雅黑";
ColumnLabelStyle StyleOf(ColumnLabelKind kind);

struct PlacedLabel {
    ColumnLabelKind kind;
    std::string text;
    ColumnRect rect;
};

struct PlacedButton {
    std::size_t entry;  // index into the server list
    int icon;
    ColumnRect rect;
    std::string name;  // what the button does, for assistive technology (ServerButtonName)
};

struct ServerLineState {
    bool reminded = false;
    int state = kServerNotLaidOut;
};

struct ServerListLayout {
    // The two template labels above the column: the first group's day and hour headers.
    std::string dayHeader;
    std::string hourHeader;
    std::vector<PlacedLabel> labels;       // label slots in order, at most kServerLabelSlots
    std::vector<PlacedButton> buttons;     // button slots in order, at most kServerButtonSlots
    std::vector<ServerLineState> states;   // one per entry, laid out or not
    std::vector<std::string> remindedIds;  // not yet open and reminded, feed order
    std::vector<std::size_t> justOpened;   // reminded servers that opened since the last pass
};

// One layout pass. `now` is the local clock's Unix time; `storedIds` is given on the first pass
// only, and sets each entry's reminder from the stored list; later passes keep the entries' own
// flags. `hourHeaderRect` is where the template's hour header sits: the first line hangs below
// it. An empty list lays out nothing.
ServerListLayout LayoutServerList(const std::vector<ServerEntry>& entries, std::time_t now,
                                  const std::optional<std::vector<std::string>>& storedIds,
                                  const ColumnRect& hourHeaderRect);

// A line's button named by what it does to which server: "进入游戏 <server>" (play), "提醒
// <server>" (set a reminder) or "取消提醒 <server>" (clear it), by its icon.
std::string ServerButtonName(int icon, const std::string& serverName);

// The entry's opening time: decimal Unix seconds; text that does not convert, or a time the local
// calendar cannot show, is 0.
std::time_t OpenTimeOf(const ServerEntry& entry);

}  // namespace session
