#pragma once

#include <array>
#include <cstddef>
#include <string>

// The notice toast's geometry and pointer rules, apart from its painting.
namespace session {

inline constexpr int kNoticeWidth = 250;
inline constexpr int kNoticeHeight = 180;

// The most of a notice's title and body the toast lays out, in characters: well beyond what its
// title line (234 pixels) and body (234 x 94) hold in the narrowest glyphs, far below what would
// hold up the window.
inline constexpr std::size_t kNoticeTitleChars = 256;
inline constexpr std::size_t kNoticeBodyChars = 2048;

struct NoticeRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool Contains(int px, int py) const {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
};

enum NoticeItemId {
    kNoticeNone = -1,
    kNoticeClose = 0,
    kNoticeLink = 1,
    kNoticeTitle = 2,
    kNoticeBody = 3
};

struct NoticeItem {
    int id;
    NoticeRect rect;
    int sourceY;  // row of its three state pictures in the skin; -1 for the text items
};

// The close button, the link button, the title line and the body, in hit-test order.
const std::array<NoticeItem, 4>& NoticeItems();

// The first item under a client point, or kNoticeNone.
int NoticeHitTest(int x, int y);

// Where a button item's picture for its state begins in the skin row.
int NoticeSourceX(const NoticeItem& item, int hover, int pressed);

// The top-left corner that puts the toast's bottom-right corner on the work area's.
NoticeRect NoticePlacement(const NoticeRect& workArea);

// Hover and press: a click needs the press and the release on the same item; a press on no item
// drags the toast.
class NoticePointer {
public:
    struct Outcome {
        bool redraw = false;
        bool handCursor = false;
        bool startDrag = false;
        int click = kNoticeNone;
    };

    Outcome Move(int x, int y);
    Outcome Press(int x, int y);
    Outcome Release(int x, int y);
    Outcome Leave();
    void Reset() { hover_ = pressed_ = kNoticeNone; }

    int hover() const { return hover_; }
    int pressed() const { return pressed_; }

private:
    int hover_ = kNoticeNone;
    int pressed_ = kNoticeNone;
};

// What a completed click on an item does. `activate`: the player chose the notice (its title, body
// or link button), which a notice with an action of its own, not a link, acts on.
struct NoticeClickAction {
    bool openLink = false;
    bool close = false;
    bool activate = false;
};
NoticeClickAction NoticeClick(int id, const std::string& link);

}  // namespace session
