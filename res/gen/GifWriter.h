#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>

#include <vector>

namespace skingen {

struct GifFrameSpec {
    QImage image;      // opaque pixels of the frame
    QPoint offset;     // place on the logical screen
    int delay = 10;    // hundredths of a second
    int disposal = 1;  // 1 keep, 2 clear to background, 3 restore previous
};

// An animated GIF89a that loops for ever, with one global palette of at most 256 colours
// (median cut over every frame) and LZW-coded frames.
QByteArray EncodeGif(QSize screen, const std::vector<GifFrameSpec>& frames);

}  // namespace skingen
