#pragma once

#include <QColor>
#include <QImage>

#include "ui/skin/PictureData.h"

namespace skin {

// The canvas of an animated picture and the frame steps drawn on it. Not thread-safe: the owner
// serialises access (the animation thread draws, the window copies).
class GifPlayer {
public:
    GifPlayer() = default;
    GifPlayer(QSize size, QColor fill, QColor background);

    bool IsValid() const { return !canvas_.isNull(); }
    const QImage& Canvas() const { return canvas_; }
    QColor Background() const { return background_; }

    void DrawSingle(const QImage& picture);
    // Keeps what lies under a frame that restores the previous content, then draws the frame.
    void Render(const GifFrame& frame);
    // Disposal 2 clears the frame's area, 3 puts back what Render kept; others leave it.
    void Dispose(const GifFrame& frame);
    void Clear();

private:
    QImage canvas_;
    QImage saved_;
    QRect savedRect_;
    QColor background_;
};

}  // namespace skin
