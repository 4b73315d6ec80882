#pragma once

#include <QRect>

// Dialog templates are laid out in dialog units: a quarter of the template font's average
// character width across, an eighth of its height down.
struct DialogFont {
    int cx;  // base units of the template's font, in pixels
    int cy;
};

inline constexpr DialogFont kTemplateFont8 = {6, 13};  // the 8-point account dialogs
inline constexpr DialogFont kTemplateFont9 = {7, 15};  // the 9-point main window

// n * numerator / denominator, rounded half away from zero.
int MulDivRound(int n, int numerator, int denominator);

// Converts a template rectangle (x, y, width, height in dialog units) to pixels, each field on its
// own, as the dialog manager does.
QRect DialogRectToPixels(const QRect& units, DialogFont font);
