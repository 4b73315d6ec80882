/*
 * Lays out the toast and turns pointer events into redraws, drags and clicks. One item table
 * serves hit testing and picture choice. NoticePointer remembers the hovered and the pressed item
 * between events, and the click id that Release reports is what NoticeClick translates into
 * actions.
 */
#include "session/NoticeRules.h"

namespace session {

const std::array<NoticeItem, 4>& NoticeItems() {
    static const std::array<NoticeItem, 4> items = {{
        {kNoticeClose, {210, 1, 40, 18}, 60},
        {kNoticeLink, {195, 155, 50, 20}, 80},
        {kNoticeTitle, {8, 26, 234, 20}, -1},
        {kNoticeBody, {8, 51, 234, 94}, -1},
    }};
    return items;
}

int NoticeHitTest(int x, int y) {
    for (const NoticeItem& item : NoticeItems()) {
        if (item.rect.Contains(x, y)) {
            return item.id;
        }
    }
    return kNoticeNone;
}

int NoticeSourceX(const NoticeItem& item, int hover, int pressed) {
    // Pressed wins over hover. For the 40 pixel wide close button the offsets are 0 at rest, 40
    // hovered and 80 pressed.
    if (pressed == item.id) {
        return 2 * item.rect.width;
    }
    return hover == item.id ? item.rect.width : 0;
}

NoticeRect NoticePlacement(const NoticeRect& workArea) {
    return {workArea.x + workArea.width - kNoticeWidth,
            workArea.y + workArea.height - kNoticeHeight, kNoticeWidth, kNoticeHeight};
}

NoticePointer::Outcome NoticePointer::Move(int x, int y) {
    const int hit = NoticeHitTest(x, y);
    Outcome outcome;
    outcome.redraw = hit != hover_;
    outcome.handCursor = hit != kNoticeNone && hit != kNoticeClose;
    hover_ = hit;
    return outcome;
}

NoticePointer::Outcome NoticePointer::Press(int x, int y) {
    const int hit = NoticeHitTest(x, y);
    Outcome outcome;
    outcome.redraw = hit != pressed_;
    outcome.startDrag = hit == kNoticeNone;
    pressed_ = hit;
    return outcome;
}

NoticePointer::Outcome NoticePointer::Release(int x, int y) {
    Outcome outcome;
    // Move leaves pressed_ alone, so sliding off an item and back before the release still clicks.
    if (pressed_ != kNoticeNone && NoticeHitTest(x, y) == pressed_) {
        outcome.click = pressed_;
    }
    // Must be read before the press is cleared below.
    outcome.redraw = pressed_ != kNoticeNone;
    pressed_ = kNoticeNone;
    return outcome;
}

NoticePointer::Outcome NoticePointer::Leave() {
    Outcome outcome;
    outcome.redraw = hover_ != kNoticeNone || pressed_ != kNoticeNone;
    // Leaving also forgets the press, so a later release clicks nothing.
    Reset();
    return outcome;
}

NoticeClickAction NoticeClick(int id, const std::string& link) {
    if (id < kNoticeClose || id > kNoticeBody) {
        return {};
    }
    // Every item but the close button opens the link; the toast closes after it either way.
    const bool chosen = id != kNoticeClose;
    return {chosen && !link.empty(), true, chosen};
}

}  // namespace session
