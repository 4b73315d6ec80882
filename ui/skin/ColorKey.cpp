/*
 * Makes changed copies of skin pictures, one with a key colour cut out and one in grey, working on
 * 32-bit ARGB lines and leaving the source as it was.
 */
#include "ui/skin/ColorKey.h"

namespace skin {

QImage MaskedCopy(const QImage& picture, QColor key) {
    if (picture.isNull()) {
        return {};
    }
    QImage masked = picture.convertToFormat(QImage::Format_ARGB32);
    if (masked.isNull()) {
        return {};
    }
    // Alpha is masked off on both sides, so a pixel matches the key by red, green and blue alone.
    const QRgb keyRgb = key.rgb() & RGB_MASK;
    for (int y = 0; y < masked.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(masked.scanLine(y));
        for (int x = 0; x < masked.width(); ++x) {
            line[x] = (line[x] & RGB_MASK) == keyRgb ? 0u : (line[x] | 0xFF000000u);
        }
    }
    return masked;
}

int GreyLevel(QRgb pixel) {
    // The weights add up to 1000, so white stays 255; pure red gives 299 * 255 / 1000 = 76.
    return (299 * qRed(pixel) + 587 * qGreen(pixel) + 114 * qBlue(pixel)) / 1000;
}

QImage GreyCopy(const QImage& icon) {
    QImage grey = icon.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            if ((line[x] & RGB_MASK) != 0) {
                const int level = GreyLevel(line[x]);
                line[x] = qRgba(level, level, level, qAlpha(line[x]));
            }
        }
    }
    return grey;
}

}  // namespace skin
