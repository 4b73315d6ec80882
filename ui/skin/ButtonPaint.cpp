/*
 * Turns a button's state and sizes into drawing decisions; nothing is painted or stored here, so
 * each result depends on the arguments alone.
 */
#include "ui/skin/ButtonPaint.h"

namespace skin {

ImageChoice ChooseImage(const ButtonState& state, bool hasNormal) {
    return !state.pressed && !state.hovered && hasNormal ? ImageChoice::Normal : ImageChoice::Hover;
}

Edge ChooseEdge(const ButtonState& state, bool edgeOnHover) {
    if (!edgeOnHover) {
        return Edge::None;
    }
    if (state.pressed) {
        return Edge::Sunken;
    }
    return state.hovered ? Edge::Raised : Edge::None;
}

bool DrawGreyed(const ButtonState& state, bool greyWhenDisabled) {
    return state.disabled && greyWhenDisabled;
}

QRect ImageRect(const QRect& client, QSize image, bool hasText, bool pressed) {
    const int top = client.top() + (client.height() - image.height()) / 2;
    // A 20 by 20 image in a 100 by 30 button at the origin lands at (40, 5), or at (3, 5) beside
    // text; pressed, at (41, 6) or (4, 6).
    const int left =
        hasText ? client.left() + 3 : client.left() + (client.width() - image.width()) / 2;
    QRect rect(QPoint(left, top), image);
    return pressed ? rect.translated(1, 1) : rect;
}

QRect TextRect(const QRect& client, const QRect& image, bool hasImage, bool pressed) {
    QRect rect = client;
    if (hasImage) {
        // right() is the image's last column: an image at 3, 20 wide, ends at 22 and the text
        // starts at 23.
        rect.setLeft(image.right() + 1);
    } else if (pressed) {
        rect.translate(1, 1);
    }
    return rect;
}

int HoverAfterMove(bool hovered, const PointerMove& move) {
    // A drag that began elsewhere does not light the button it crosses.
    if (move.leftButtonDown && !hovered) {
        return -1;
    }
    if (move.overButton) {
        return move.applicationActive ? 1 : -1;
    }
    return 0;
}

QRect ImageButtonCell(QSize button, QSize picture, bool hovered, bool pressed) {
    const int cell = pressed ? 2 : hovered ? 1 : 0;
    const QRect source(cell * button.width(), 0, button.width(), button.height());
    // With a 40-wide button and an 80-wide picture, the pressed cell would start at 80, so the
    // result is empty.
    return QRect(QPoint(0, 0), picture).contains(source) ? source : QRect();
}

}  // namespace skin
