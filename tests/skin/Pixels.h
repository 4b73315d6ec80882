#pragma once

#include <QColor>
#include <QImage>

// Colours compared without alpha: what a window shows.
inline QRgb Rgb(QColor colour) {
    return colour.rgb() & RGB_MASK;
}

inline QRgb Rgb(const QImage& image, int x, int y) {
    return image.pixel(x, y) & RGB_MASK;
}

inline QRgb Rgb(const QImage& image, QPoint at) {
    return Rgb(image, at.x(), at.y());
}
