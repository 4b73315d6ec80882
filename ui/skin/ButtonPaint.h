#pragma once

#include <QRect>

// What a skinned button draws in a given state. Plain decisions, kept apart from the widgets.
namespace skin {

enum class Edge { None, Raised, Sunken };
enum class ImageChoice { Normal, Hover };

struct ButtonState {
    bool pressed = false;
    bool hovered = false;
    bool disabled = false;
};

// The normal image shows only when the button is neither pressed nor hovered and has one.
ImageChoice ChooseImage(const ButtonState& state, bool hasNormal);
Edge ChooseEdge(const ButtonState& state, bool edgeOnHover);
bool DrawGreyed(const ButtonState& state, bool greyWhenDisabled);

// Image placement: centred without text, 3 pixels from the left edge and centred vertically
// with text; a pressed button moves image and text one pixel right and down.
QRect ImageRect(const QRect& client, QSize image, bool hasText, bool pressed);
// The part of the button left for the text once the image is placed.
QRect TextRect(const QRect& client, const QRect& image, bool hasImage, bool pressed);

// Hover after a pointer move: 1 sets it, 0 clears it, -1 leaves it as it is.
struct PointerMove {
    bool overButton = false;
    bool leftButtonDown = false;
    bool applicationActive = false;
};
int HoverAfterMove(bool hovered, const PointerMove& move);

// Picture button cell: the picture is a strip of state cells as wide as the button (normal,
// hover, pressed); empty when the cell lies outside the picture.
QRect ImageButtonCell(QSize button, QSize picture, bool hovered, bool pressed);

}  // namespace skin
