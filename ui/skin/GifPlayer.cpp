/*
 * Composes animation frames on one canvas that carries over from frame to frame. For each frame
 * the caller runs Render and, before the next one, Dispose with the same frame, because there is
 * only one slot for kept content.
 */
#include "ui/skin/GifPlayer.h"

#include <QPainter>

namespace skin {
namespace {

constexpr int kDisposeToBackground = 2;
constexpr int kDisposeToPrevious = 3;

}  // namespace

GifPlayer::GifPlayer(QSize size, QColor fill, QColor background)
    : canvas_(size, QImage::Format_ARGB32_Premultiplied), background_(background) {
    if (!canvas_.isNull()) {
        canvas_.fill(fill);
    }
}

void GifPlayer::DrawSingle(const QImage& picture) {
    QPainter painter(&canvas_);
    painter.drawImage(QPoint(0, 0), picture);
}

void GifPlayer::Render(const GifFrame& frame) {
    // The copy must be taken before drawing, or it would already contain the frame.
    if (frame.disposal == kDisposeToPrevious) {
        savedRect_ = frame.rect;
        saved_ = canvas_.copy(frame.rect);
    }
    QPainter painter(&canvas_);
    painter.drawImage(frame.rect.topLeft(), frame.picture);
}

void GifPlayer::Dispose(const GifFrame& frame) {
    if (frame.disposal == kDisposeToBackground) {
        QPainter painter(&canvas_);
        // Source mode replaces the pixels; the default mode would blend, and a transparent
        // background would clear nothing.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(frame.rect, background_);
    } else if (frame.disposal == kDisposeToPrevious && !saved_.isNull()) {
        QPainter painter(&canvas_);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(savedRect_.topLeft(), saved_);
        // Emptied so that a second Dispose cannot put old content back.
        saved_ = QImage();
    }
}

void GifPlayer::Clear() {
    canvas_.fill(background_);
}

}  // namespace skin
