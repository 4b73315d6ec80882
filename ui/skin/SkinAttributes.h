#pragma once

#include <QColor>

#include <optional>

// The shared appearance records of the skinned combo boxes and edits. One instance of each for
// the whole program, with fixed values.

struct CSkinComboBoxAttribute {
    int dropButtonWidth = 0;
    QColor background{255, 255, 255};
    QColor frame{92, 100, 105};
    QColor disabledFrame{250, 0, 0};
};

// An absent colour leaves the default in place: with every colour absent the edits show the
// system's edit colours, and their frame lines the paint default, white.
struct CSkinEditAttribute {
    std::optional<QColor> background, disabledBackground;
    std::optional<QColor> text, disabledText;
    std::optional<QColor> frame, disabledFrame;
};

namespace skin {

const CSkinComboBoxAttribute& ComboAttribute();
const CSkinEditAttribute& EditAttribute();

// The paint default that an absent frame or background colour falls back to.
inline QColor PaintDefault(const std::optional<QColor>& colour) {
    return colour.value_or(QColor(255, 255, 255));
}

}  // namespace skin
