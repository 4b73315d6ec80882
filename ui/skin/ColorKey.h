#pragma once

#include <QColor>
#include <QImage>

namespace skin {

// A copy of the picture in which every pixel of the key colour is transparent and every other
// pixel opaque: what drawing a colour picture through its monochrome mask shows. Null when the
// picture is null or cannot be converted.
QImage MaskedCopy(const QImage& picture, QColor key);

// Integer luminance with the fraction dropped: 0.299 R + 0.587 G + 0.114 B.
int GreyLevel(QRgb pixel);

// Every pixel that is not black becomes its grey level; black pixels and alpha stay.
QImage GreyCopy(const QImage& icon);

}  // namespace skin
