#pragma once

#include <QColor>
#include <QRect>

#include "ui/skin/SkinAttributes.h"

// Geometry and colours of the skinned combo box, in client coordinates.
namespace skin {

// The drop-button picture holds five cells side by side.
inline constexpr int kDropButtonCells = 5;

struct ComboState {
    bool disabled = false;
    bool dropped = false;
    bool hovered = false;
};

struct FrameOptions {
    bool stateColoured = true;  // off: the frame takes the background colour
    bool highlight = false;     // with stateColoured: the frame is yellow
};

// Cell 4 when disabled, 1 when dropped, 3 when hovered, else 0; cell 2 is never shown.
int DropButtonCell(const ComboState& state);
bool HitDropButton(QPoint point, QSize client, int buttonWidth);
// Repainted when the button's look changes.
QRect DropButtonArea(QSize client, int buttonWidth);
QRect DropButtonCellTarget(QSize client, int buttonWidth, int pictureHeight);
QRect FillRect(QSize client, int buttonWidth);
QColor FillColour(const CSkinComboBoxAttribute& attribute, bool disabled);
QColor FrameColour(const CSkinComboBoxAttribute& attribute, const FrameOptions& options,
                   bool disabled);
// The edit field: 6 pixels in, centred vertically, at least 14 pixels high and tall enough for
// a text line inside its two frame pixels, within the combo's frame.
QRect EditRect(QSize client, int buttonWidth, int lineHeight);

}  // namespace skin
