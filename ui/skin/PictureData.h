#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>

#include <optional>
#include <vector>

namespace skin {

struct GifFrame {
    QImage picture;  // the frame's own pixels, rect.size() large
    QRect rect;      // place on the logical screen
    int delay = -1;  // hundredths of a second, -1 when the file gives none
    int disposal = 0;
};

// A decoded picture file: one still picture, or the frames of an animated GIF.
struct PictureData {
    QSize size;
    bool isGif = false;
    QImage single;
    std::vector<GifFrame> frames;

    bool IsAnimated() const { return !frames.empty(); }
};

// Any format QImage reads; GIF files with more than one graphic block are cut into frames by our
// own walker, each one decoded on its own. Nothing usable gives nullopt.
std::optional<PictureData> LoadPictureData(const QByteArray& bytes);

}  // namespace skin
