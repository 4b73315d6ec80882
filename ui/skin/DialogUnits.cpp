#include "ui/skin/DialogUnits.h"

#include <cmath>

int MulDivRound(int n, int numerator, int denominator) {
    const double exact = static_cast<double>(n) * numerator / denominator;
    return static_cast<int>(std::lround(exact));
}

// Each of x, y, width and height on its own, as the dialog manager converts a template: the size
// does not depend on where the control sits.
QRect DialogRectToPixels(const QRect& units, DialogFont font) {
    return QRect(MulDivRound(units.x(), font.cx, 4), MulDivRound(units.y(), font.cy, 8),
                 MulDivRound(units.width(), font.cx, 4), MulDivRound(units.height(), font.cy, 8));
}
