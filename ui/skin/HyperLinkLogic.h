#pragma once

#include <QColor>
#include <QRect>

#include <cstdint>

namespace skin {

QColor LinkTextColour(bool hovered, QColor link, QColor hover);

// The control's new rectangle once fitted to its text: horizontally it keeps its centre (centred
// style), its right edge (right style) or its left edge; vertically its centre (centre-image
// style) or its top.
QRect FitToText(const QRect& current, QSize textExtent, QSize nonClient, std::uint32_t style);

// The area repainted when the hover ends: the underline may reach below the control.
QRect LeaveRepaintRect(const QRect& client);

}  // namespace skin
