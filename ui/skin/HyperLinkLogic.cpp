/*
 * Works out a link's colour and rectangles from the values passed in, keeping no state and
 * touching no widget.
 */
#include "ui/skin/HyperLinkLogic.h"

#include "ui/skin/LabelFormat.h"

namespace skin {

QColor LinkTextColour(bool hovered, QColor link, QColor hover) {
    return hovered ? hover : link;
}

QRect FitToText(const QRect& current, QSize textExtent, QSize nonClient, std::uint32_t style) {
    const QSize size = textExtent + nonClient;
    // Edges as Windows keeps them: right and bottom exclusive.
    const int left = current.x();
    const int right = current.x() + current.width();
    const int top = current.y();
    const int bottom = current.y() + current.height();
    int x = left;
    switch (style & kStyleTypeMask) {
        case kStyleCenter:
            // The centre stays put: left 10, width 100 and a fitted width of 40 give (10 + 110) /
            // 2 - 20 = 40, so the middle is still at 60.
            x = (left + right) / 2 - size.width() / 2;
            break;
        case kStyleRight:
            x = right - size.width();
            break;
        default:
            break;
    }
    const int y = (style & kStyleCenterImage) != 0 ? (top + bottom) / 2 - size.height() / 2 : top;
    return {QPoint(x, y), size};
}

QRect LeaveRepaintRect(const QRect& client) {
    // Only the bottom edge moves, so the rectangle grows 10 pixels taller.
    return client.adjusted(0, 0, 0, 10);
}

}  // namespace skin
