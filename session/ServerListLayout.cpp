/*
 * Turns the feed's servers into one column of labels and buttons under the template's two headers.
 * LayoutServerList walks the entries once in feed order: it settles each entry's state from the
 * clock and its reminder, then hands the entry to Placer, which puts a header wherever the local
 * day or hour changes. Placer derives each rectangle from the one placed before, so the order of
 * its calls is the order on screen. Entries past the last slot still get their state and count as
 * reminded.
 */
#include "session/ServerListLayout.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace session {
namespace {

constexpr const char* kWeekdays[] = {"星期日", "星期一", "星期二", "星期三",
                                     "星期四", "星期五", "星期六"};

bool LocalTime(std::time_t t, std::tm& out) {
    return localtime_r(&t, &out) != nullptr;
}

// A whole local date, so that the same day of another month is another day.
struct Day {
    int year = 0;
    int yday = 0;
    bool operator==(const Day&) const = default;
};

Day DayOf(const std::tm& tm) {
    return {tm.tm_year, tm.tm_yday};
}

bool Before(const Day& a, const Day& b) {
    return a.year != b.year ? a.year < b.year : a.yday < b.yday;
}

// The calendar day after `today`, across month and year ends; noon keeps a daylight-saving change
// from moving it to another day.
Day DayAfter(const std::tm& today) {
    std::tm next = today;
    // mktime carries an overrun into the next month: 31 January becomes day 32, which it turns
    // into 1 February.
    next.tm_mday += 1;
    next.tm_hour = 12;
    next.tm_min = next.tm_sec = 0;
    // A negative value lets mktime work out whether daylight-saving time holds on the new day.
    next.tm_isdst = -1;
    const std::time_t t = std::mktime(&next);
    std::tm out{};
    return LocalTime(t, out) ? DayOf(out) : Day{};
}

// The day text of a group: whole dates are compared, so the same day of another month is another
// day, and a day already past reads as such.
const char* DayText(const Day& day, const Day& today, const Day& tomorrow) {
    if (day == today) {
        return "今日开服";
    }
    if (day == tomorrow) {
        return "明日开服";
    }
    return Before(day, today) ? "已开服" : "近期开服";
}

std::string Format(const char* format, const std::tm& tm) {
    char text[64];
    const std::size_t length = std::strftime(text, sizeof text, format, &tm);
    return std::string(text, length);
}

std::string DayHeaderText(const std::tm& tm, const char* dayText) {
    const char* weekday =
        (tm.tm_wday >= 0 && tm.tm_wday < 7) ? kWeekdays[tm.tm_wday] : kWeekdays[0];
    return std::string("       ") + dayText + "   " + Format("%m月%d日", tm) + "     " + weekday;
}

std::string HourText(const std::tm& tm) {
    return "--" + std::to_string(tm.tm_hour) + ":00 开启";
}

// Each label takes the rectangle of the one placed before it and shifts it.
ColumnRect Below(const ColumnRect& previous, int leftBy, int rightBy) {
    // Leaves a gap of 5 and a height of 20: under a label whose bottom is 100, the next runs from
    // 105 to 125.
    const int top = previous.bottom + 5;
    return {previous.left + leftBy, top, previous.right + rightBy, top + 20};
}

// Appends labels and buttons to the layout it refers to, remembering the last label's rectangle
// and kind to place the next one.
class Placer {
public:
    Placer(ServerListLayout& out, const ColumnRect& start) : out_(out), previous_(start) {}

    bool Room(std::size_t labels) const { return out_.labels.size() + labels <= kServerLabelSlots; }

    void Header(ColumnLabelKind kind, std::string text) {
        // A line is indented by 5 and is 50 shorter on the right than the header above it, and a
        // header after a line takes both back. With an hour header from 10 to 200, the first line
        // runs from 15 to 150, its button from 168 to 188, and the next header from 10 to 200
        // again.
        const bool afterLine = previousKind_ == ColumnLabelKind::Line;
        const ColumnRect rect = afterLine ? Below(previous_, -5, 50) : Below(previous_, -2, 0);
        Place(kind, std::move(text), rect);
    }

    void Line(std::string text, std::size_t entry, int icon, const std::string& serverName) {
        const bool afterLine = previousKind_ == ColumnLabelKind::Line;
        const ColumnRect rect = afterLine ? Below(previous_, 0, 0) : Below(previous_, 5, -50);
        Place(ColumnLabelKind::Line, std::move(text), rect);
        out_.buttons.push_back({entry,
                                icon,
                                {rect.right + 18, rect.top, rect.right + 38, rect.bottom},
                                ServerButtonName(icon, serverName)});
    }

private:
    void Place(ColumnLabelKind kind, std::string text, const ColumnRect& rect) {
        out_.labels.push_back({kind, std::move(text), rect});
        previous_ = rect;
        previousKind_ = kind;
    }

    ServerListLayout& out_;
    ColumnRect previous_;
    // Makes the first line indent itself below the template's header as it would below a placed
    // one.
    ColumnLabelKind previousKind_ = ColumnLabelKind::HourHeader;  // the template's hour header
};

bool Contains(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

ColumnLabelStyle StyleOf(ColumnLabelKind kind) {
    switch (kind) {
        case ColumnLabelKind::DayHeader:
            return {9, true, 0x787878};
        case ColumnLabelKind::HourHeader:
            return {10, true, 0x1BB255};
        case ColumnLabelKind::Line:
            break;
    }
    return {9, false, 0x787878};
}

std::string ServerButtonName(int icon, const std::string& serverName) {
    switch (icon) {
        case kIconPlay:
            return "进入游戏 " + serverName;
        case kIconReminded:
            return "取消提醒 " + serverName;
        default:
            return "提醒 " + serverName;
    }
}

std::time_t OpenTimeOf(const ServerEntry& entry) {
    const std::string& text = entry.open_time;
    std::size_t i = 0;
    // Skips the space and the control characters from tab to carriage return. Reading then stops
    // at the first character that is no digit, so " 12ab" gives 12 and a text without leading
    // digits gives 0.
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        // Steps over the sign, whichever it is.
        negative = text[i++] == '-';
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Checked before multiplying: up to this bound, ten times the value plus a digit of 9
        // still fits, so the sum below cannot overflow.
        if (value > (std::numeric_limits<long long>::max() - 9) / 10) {
            return 0;
        }
        value = value * 10 + (text[i] - '0');
    }
    const auto t = static_cast<std::time_t>(negative ? -value : value);
    std::tm tm{};
    return LocalTime(t, tm) ? t : 0;
}

ServerListLayout LayoutServerList(const std::vector<ServerEntry>& entries, std::time_t now,
                                  const std::optional<std::vector<std::string>>& storedIds,
                                  const ColumnRect& hourHeaderRect) {
    ServerListLayout out;
    if (entries.empty()) {
        return out;
    }
    out.states.resize(entries.size());
    std::tm nowTm{};
    LocalTime(now, nowTm);
    const Day today = DayOf(nowTm);
    const Day tomorrow = DayAfter(nowTm);

    Placer placer(out, hourHeaderRect);
    // Once false it stays false, so no later entry that needs fewer labels can slip in after a
    // gap.
    bool placing = true;
    std::optional<Day> groupDay;
    int groupHour = -1;
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const ServerEntry& entry = entries[k];
        const std::time_t t = OpenTimeOf(entry);
        std::tm tm{};
        LocalTime(t, tm);
        const Day day = DayOf(tm);

        ServerLineState& line = out.states[k];
        line.reminded = storedIds ? Contains(*storedIds, entry.id) : entry.reminded;
        int icon = kIconRemind;
        // A server opens one second after its time: with t at 1000, a pass at 1000 still offers
        // the reminder and a pass at 1001 offers play.
        if (now > t) {
            line.state = kServerOpen;
            icon = kIconPlay;
            // The entry's state is the one from before this pass. A server is therefore reported
            // once, as the caller then stores kServerOpen in it, and one that was already open on
            // the first pass is not reported, its state being kServerNotLaidOut.
            if (line.reminded && entry.state == kServerReminded) {
                out.justOpened.push_back(k);
            }
        } else if (line.reminded) {
            line.state = kServerReminded;
            icon = kIconReminded;
            out.remindedIds.push_back(entry.id);
        } else {
            line.state = kServerNotReminded;
        }

        if (!placing) {
            continue;
        }
        // Compares with the last placed entry only, so a feed that returns to an earlier hour
        // starts another group with its own header.
        const bool newDay = !groupDay || !(*groupDay == day);
        const bool newGroup = newDay || tm.tm_hour != groupHour;
        // The first group needs 1 label, as its headers go to the template. Later, a line in the
        // same group needs 1, in a new hour 2 and on a new day 3. With 198 of 200 slots used, a
        // new hour still fits but a new day does not, so no header is left without its line.
        const std::size_t labelsNeeded = 1 + (newGroup && groupDay ? 1 + (newDay ? 1 : 0) : 0);
        if (!placer.Room(labelsNeeded) || out.buttons.size() >= kServerButtonSlots) {
            placing = false;  // the rest would run past the slots
            continue;
        }
        if (newGroup) {
            if (!groupDay) {
                out.dayHeader = DayHeaderText(tm, DayText(day, today, tomorrow));
                out.hourHeader = HourText(tm);
            } else {
                if (newDay) {
                    placer.Header(ColumnLabelKind::DayHeader,
                                  DayHeaderText(tm, DayText(day, today, tomorrow)));
                }
                placer.Header(ColumnLabelKind::HourHeader, HourText(tm));
            }
            groupDay = day;
            groupHour = tm.tm_hour;
        }
        // The button keeps k, the index into the entries, by which a click finds its server.
        placer.Line(entry.gamename + "   " + entry.name, k, icon, entry.name);
    }
    return out;
}

}  // namespace session
