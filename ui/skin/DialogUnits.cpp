#include "ui/skin/DialogUnits.h"

#include <cmath>

int MulDivRound(int n, int numerator, int denominator) {
    const double exact = static_cast<double>(n) * numerator / denominator;
    return static_cast<int>(std::lround(exact));
}

QRect DialogRectToPixels(const QRect& units, DialogFont font) {
    const int left = MulDivRound(units.x(), font.cx, 4);
    const int top = MulDivRound(units.y(), font.cy, 8);
    const int right = MulDivRound(units.x() + units.width(), font.cx, 4);
    const int bottom = MulDivRound(units.y() + units.height(), font.cy, 8);
    return QRect(left, top, right - left, bottom - top);
}
