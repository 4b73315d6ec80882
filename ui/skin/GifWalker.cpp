/*
 * Walks the blocks of a GIF held in memory and cuts it into single-frame GIFs, without decoding
 * any pixels. The constructor checks the header and finds the first block; from there offset_ is
 * the one cursor that the walking methods share and move forward. KindAt and BlockLength only look
 * at an offset, SkipBlock moves the cursor, and WalkGraphicBlock builds on these to find one
 * frame. Truncated or unknown data ends the walk with an empty result. After a failed walk the
 * cursor may stand partway through a frame, so call Rewind before starting again.
 */
#include "ui/skin/GifWalker.h"

namespace skin::gif {
namespace {

constexpr std::size_t kScreenDescriptorEnd = 13;
constexpr std::uint8_t kExtensionIntroducer = 0x21;
constexpr std::uint8_t kImageSeparator = 0x2C;
constexpr std::uint8_t kTrailer = 0x3B;

// The top bit tells whether a table is present, and the low three bits n give 2^(n+1) colours of
// three bytes: 0x80 means 6 bytes, 0x87 means 768.
int ColorTableBytes(std::uint8_t packed) {
    return (packed & 0x80) != 0 ? 3 * (1 << ((packed & 7) + 1)) : 0;
}

}  // namespace

// Delays are in hundredths of a second. 5 gives 50 ms, while 0 to 4 all become 100 ms.
int FrameWaitMs(int delay) {
    return delay > 4 ? delay * 10 : 100;
}

GifWalker::GifWalker(std::span<const std::uint8_t> data) : data_(data) {
    if (data_.size() < kScreenDescriptorEnd || data_[0] != 'G' || data_[1] != 'I' ||
        data_[2] != 'F') {
        return;
    }
    const std::uint8_t packed = data_[10];
    screen_.width = Read16(6);
    screen_.height = Read16(8);
    screen_.globalColorTableBytes = ColorTableBytes(packed);
    firstBlock_ = kScreenDescriptorEnd + static_cast<std::size_t>(screen_.globalColorTableBytes);
    // isGif_ is still false here, so a file cut off inside its colour table yields no frames.
    if (firstBlock_ > data_.size()) {
        return;
    }
    if (screen_.globalColorTableBytes > 0) {
        const std::size_t entry = std::size_t{data_[11]} * 3;
        // The whole entry must lie in the table. With two colours the table ends at 19: index 1
        // has its last byte at 18 and fits, index 2 would end at 21 and gives no background.
        if (kScreenDescriptorEnd + entry + 2 < firstBlock_) {
            screen_.hasBackground = true;
            screen_.backgroundRed = data_[kScreenDescriptorEnd + entry];
            screen_.backgroundGreen = data_[kScreenDescriptorEnd + entry + 1];
            screen_.backgroundBlue = data_[kScreenDescriptorEnd + entry + 2];
        }
    }
    isGif_ = true;
    offset_ = firstBlock_;
}

void GifWalker::Rewind() {
    offset_ = firstBlock_;
}

int GifWalker::Read16(std::size_t offset) const {
    if (offset + 1 >= data_.size()) {
        return 0;
    }
    // GIF stores numbers low byte first: 0x2C 0x01 reads as 300.
    return data_[offset] | (data_[offset + 1] << 8);
}

// Unknown also stands for the end of the data, so callers need no bounds check of their own.
BlockKind GifWalker::KindAt(std::size_t offset) const {
    if (offset >= data_.size()) {
        return BlockKind::Unknown;
    }
    switch (data_[offset]) {
        case kImageSeparator:
            return BlockKind::ImageDescriptor;
        case kTrailer:
            return BlockKind::Trailer;
        case kExtensionIntroducer:
            break;
        default:
            return BlockKind::Unknown;
    }
    if (offset + 1 >= data_.size()) {
        return BlockKind::Unknown;
    }
    switch (data_[offset + 1]) {
        case 0x01:
            return BlockKind::PlainText;
        case 0xF9:
            return BlockKind::GraphicControl;
        case 0xFE:
            return BlockKind::Comment;
        case 0xFF:
            return BlockKind::Application;
        default:
            return BlockKind::Unknown;
    }
}

// Size bytes plus their data, plus the terminating zero; -1 when the run leaves the data.
long GifWalker::SubBlocksLength(std::size_t offset) const {
    // The bytes 02 AA BB 00 give 4, and a lone 00 gives 1.
    std::size_t at = offset;
    while (at < data_.size()) {
        const std::size_t size = data_[at];
        at += size + 1;
        if (size == 0) {
            return static_cast<long>(at - offset);
        }
    }
    return -1;
}

long GifWalker::BlockLength(std::size_t offset) const {
    // The bytes before the sub-blocks. An application extension has introducer, label, size byte
    // and 11 bytes of data, which makes 14; plain text has 12 bytes of data, which makes 15. An
    // image has its 10-byte descriptor, a local colour table if there is one, and the byte with
    // the LZW code size.
    std::size_t fixed = 0;
    switch (KindAt(offset)) {
        case BlockKind::Unknown:
            return -1;
        case BlockKind::Trailer:
            return 1;
        case BlockKind::GraphicControl:
            return 8;
        case BlockKind::Application:
            fixed = 14;
            break;
        case BlockKind::Comment:
            fixed = 2;
            break;
        case BlockKind::PlainText:
            fixed = 15;
            break;
        case BlockKind::ImageDescriptor:
            if (offset + 9 >= data_.size()) {
                return -1;
            }
            fixed = 10 + static_cast<std::size_t>(ColorTableBytes(data_[offset + 9])) + 1;
            break;
    }
    const long tail = SubBlocksLength(offset + fixed);
    return tail < 0 ? -1 : static_cast<long>(fixed) + tail;
}

bool GifWalker::SkipBlock() {
    const long length = BlockLength(offset_);
    // Some lengths, such as the 8 of a graphic control, are returned without looking at the data's
    // end, so the end is checked here. On failure the cursor stays put.
    if (length <= 0 || offset_ + static_cast<std::size_t>(length) > data_.size()) {
        return false;
    }
    offset_ += static_cast<std::size_t>(length);
    return true;
}

// Skips application and comment extensions; stops at the first block that starts a graphic.
std::optional<std::size_t> GifWalker::SkipUntilGraphic() {
    for (;;) {
        const BlockKind kind = KindAt(offset_);
        if (kind == BlockKind::Unknown || kind == BlockKind::Trailer) {
            return std::nullopt;
        }
        if (kind != BlockKind::Application && kind != BlockKind::Comment) {
            return offset_;
        }
        if (!SkipBlock()) {
            return std::nullopt;
        }
    }
}

// Finds the next frame and leaves the cursor behind it. The range starts at the control extension
// when there is one, so delay, transparency and whatever lies before the image stay with the
// frame. Without a control extension a plain text block also counts as a graphic, and imageStart
// then points to that block.
std::optional<GifWalker::Found> GifWalker::WalkGraphicBlock() {
    if (!isGif_) {
        return std::nullopt;
    }
    const auto start = SkipUntilGraphic();
    if (!start) {
        return std::nullopt;
    }
    Found found;
    found.start = *start;
    found.kind = KindAt(offset_);
    if (found.kind == BlockKind::GraphicControl) {
        found.controlAt = static_cast<long>(offset_);
        if (!SkipBlock()) {
            return std::nullopt;
        }
        // Anything may sit between the control extension and its image, but no other graphic.
        while ((found.kind = KindAt(offset_)) != BlockKind::ImageDescriptor) {
            if (found.kind == BlockKind::Unknown || found.kind == BlockKind::PlainText ||
                found.kind == BlockKind::Trailer || !SkipBlock()) {
                return std::nullopt;
            }
        }
    }
    found.imageStart = offset_;
    if (!SkipBlock()) {
        return std::nullopt;
    }
    found.end = offset_;
    return found;
}

bool GifWalker::SkipGraphicBlock() {
    return WalkGraphicBlock().has_value();
}

// Rewinds before and after counting, so a walk in progress starts over from the first frame.
int GifWalker::CountGraphicBlocks() {
    Rewind();
    int count = 0;
    while (SkipGraphicBlock()) {
        ++count;
    }
    Rewind();
    return count;
}

std::optional<FrameBlock> GifWalker::NextGraphicBlock() {
    const auto found = WalkGraphicBlock();
    if (!found) {
        return std::nullopt;
    }
    FrameBlock frame;
    if (found->controlAt >= 0) {
        const auto control = static_cast<std::size_t>(found->controlAt);
        // Bits 2 to 4 of the packed byte hold the disposal: 0x09 >> 2 gives 2. SkipBlock has
        // already made sure that all 8 bytes of the extension are there.
        frame.disposal = (data_[control + 3] >> 2) & 7;
        frame.delay = Read16(control + 4);
    }
    // A plain text block has no image descriptor at this place, so the frame's position and size
    // are left at their defaults.
    if (found->kind == BlockKind::ImageDescriptor) {
        frame.left = Read16(found->imageStart + 1);
        frame.top = Read16(found->imageStart + 3);
        frame.width = Read16(found->imageStart + 5);
        frame.height = Read16(found->imageStart + 7);
    }
    const auto bytes = data_.data();
    // Header, screen descriptor and global colour table, then the frame's own blocks and a
    // trailer, form a complete GIF that a decoder can read by itself.
    frame.gif.reserve(firstBlock_ + (found->end - found->start) + 1);
    frame.gif.insert(frame.gif.end(), bytes, bytes + firstBlock_);
    frame.gif.insert(frame.gif.end(), bytes + found->start, bytes + found->end);
    frame.gif.push_back(kTrailer);
    return frame;
}

}  // namespace skin::gif
