/*
 * Decodes picture bytes into either one still image or a list of GIF frames. Data starting with
 * "GIF" goes through the walker, which checks the structure and counts the graphic blocks; other
 * data goes straight to QImage. The count decides the path: one block is decoded from the whole
 * file, several are cut apart and decoded one at a time.
 */
#include "ui/skin/PictureData.h"

#include <QImageReader>

#include "ui/skin/GifWalker.h"

namespace skin {
namespace {

// A view only: the byte array must outlive it and stay unchanged.
std::span<const std::uint8_t> Bytes(const QByteArray& data) {
    return {reinterpret_cast<const std::uint8_t*>(data.constData()),
            static_cast<std::size_t>(data.size())};
}

QImage Decode(const std::uint8_t* data, std::size_t size, const char* format) {
    QImage image;
    if (!image.loadFromData(data, static_cast<int>(size), format)) {
        return {};
    }
    return image;
}

// The frame file keeps the whole logical screen; the decoder may give the screen or the frame.
QImage FramePixels(const QImage& decoded, const QRect& rect) {
    // A decoded image as large as the frame is taken to be the frame itself; a larger one is the
    // screen, from which the frame's rectangle is cut.
    if (decoded.size() == rect.size()) {
        return decoded.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    const QImage part = decoded.copy(rect);
    return part.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The canvas is made at the logical screen size, which a file may claim freely; keep to the
// limit Qt's own decoders use.
bool FitsAllocationLimit(QSize size) {
    // The limit is in megabytes, and zero means none. At 256, a screen of 8192 x 8192 at 4 bytes a
    // pixel just fits. The first factor is widened to 64 bits so that the product cannot overflow
    // an int.
    const qint64 limit = qint64{QImageReader::allocationLimit()} << 20;
    return limit <= 0 || qint64{size.width()} * size.height() * 4 <= limit;
}

std::vector<GifFrame> ExtractFrames(gif::GifWalker& walker) {
    std::vector<GifFrame> frames;
    // Start from the first block, wherever counting left the walker.
    walker.Rewind();
    while (auto block = walker.NextGraphicBlock()) {
        const QRect rect(block->left, block->top, block->width, block->height);
        const QImage decoded = Decode(block->gif.data(), block->gif.size(), "GIF");
        if (decoded.isNull() || rect.isEmpty()) {
            continue;  // a frame that does not decode is left out
        }
        frames.push_back({FramePixels(decoded, rect), rect, block->delay, block->disposal});
    }
    return frames;
}

std::optional<PictureData> LoadGif(const QByteArray& bytes) {
    gif::GifWalker walker(Bytes(bytes));
    if (!walker.IsGif()) {
        return std::nullopt;
    }
    PictureData picture;
    picture.isGif = true;
    picture.size = QSize(walker.Screen().width, walker.Screen().height);
    // Checked before anything is decoded, so an oversized claim costs no pixel memory.
    if (!FitsAllocationLimit(picture.size)) {
        return std::nullopt;
    }
    const int blocks = walker.CountGraphicBlocks();
    if (blocks == 0) {
        return std::nullopt;
    }
    // The frames stay empty here, so IsAnimated() is false although isGif is true.
    if (blocks == 1) {
        picture.single = Decode(Bytes(bytes).data(), Bytes(bytes).size(), "GIF");
        if (picture.single.isNull()) {
            return std::nullopt;
        }
        return picture;
    }
    picture.frames = ExtractFrames(walker);
    // Some frames may have been left out; one survivor is enough, and the picture then still
    // counts as animated.
    if (picture.frames.empty()) {
        return std::nullopt;
    }
    return picture;
}

}  // namespace

std::optional<PictureData> LoadPictureData(const QByteArray& bytes) {
    // The prefix settles the path: a GIF the walker rejects is not tried again with QImage.
    if (bytes.startsWith("GIF")) {
        return LoadGif(bytes);
    }
    QImage image;
    if (!image.loadFromData(bytes)) {
        return std::nullopt;
    }
    PictureData picture;
    picture.size = image.size();
    picture.single = std::move(image);
    return picture;
}

}  // namespace skin
