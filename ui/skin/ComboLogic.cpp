/*
 * Computes the combo box's picture cell, rectangles and colours from plain values, without a
 * widget or stored state. The hit test, repaint area, cell target and fill all place the button's
 * left edge at width - buttonWidth - 1, so they must change together.
 */
#include "ui/skin/ComboLogic.h"

#include <algorithm>

namespace skin {

int DropButtonCell(const ComboState& state) {
    if (state.disabled) {
        return 4;
    }
    if (state.dropped) {
        return 1;
    }
    return state.hovered ? 3 : 0;
}

// For a 100 x 20 client and a 16-pixel button, x from 83 to 99 and y from 1 to 19 hit; row 0
// misses.
bool HitDropButton(QPoint point, QSize client, int buttonWidth) {
    const int w = client.width();
    const int h = client.height();
    return point.y() > 0 && point.y() <= h - 1 && point.x() >= w - buttonWidth - 1 &&
           point.x() <= w - 1;
}

QRect DropButtonArea(QSize client, int buttonWidth) {
    const int w = client.width();
    return QRect(QPoint(w - buttonWidth - 1, 1), QPoint(w - 1, client.height() - 1));
}

QRect DropButtonCellTarget(QSize client, int buttonWidth, int pictureHeight) {
    return {client.width() - buttonWidth - 1, 0, buttonWidth, pictureHeight};
}

QRect FillRect(QSize client, int buttonWidth) {
    return {1, 1, client.width() - buttonWidth - 2, client.height() - 2};
}

QColor FillColour(const CSkinComboBoxAttribute& attribute, bool disabled) {
    return disabled ? QColor(255, 0, 0) : attribute.background;
}

QColor FrameColour(const CSkinComboBoxAttribute& attribute, const FrameOptions& options,
                   bool disabled) {
    if (!options.stateColoured) {
        return attribute.background;
    }
    if (disabled) {
        return attribute.disabledFrame;
    }
    return options.highlight ? QColor(255, 255, 0) : attribute.frame;
}

// Windows fits its 8-point text in 14 pixels. Our edit keeps two pixels for its frame lines
// around a whole text line, and never covers the combo's own frame.
QRect EditRect(QSize client, int buttonWidth, int lineHeight) {
    // In a 20-pixel client a 13-pixel line gives 17, an 8-pixel line the minimum of 14, and lines
    // of 15 or more stop at 18.
    const int height = std::min(std::max(14, lineHeight + 4), client.height() - 2);
    return {6, (client.height() - height) / 2, client.width() - buttonWidth - 10, height};
}

}  // namespace skin
