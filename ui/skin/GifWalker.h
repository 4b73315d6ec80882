#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Walks the blocks of a GIF file in memory. Qt-free on purpose: it reads untrusted bytes and is
// fuzzed on its own. Every read is bounds-checked; a block that would run past the data fails.
namespace skin::gif {

enum class BlockKind {
    PlainText,
    GraphicControl,
    Comment,
    Application,
    ImageDescriptor,
    Trailer,
    Unknown,
};

struct ScreenInfo {
    int width = 0;
    int height = 0;
    int globalColorTableBytes = 0;  // 0 without a global colour table
    bool hasBackground = false;
    std::uint8_t backgroundRed = 0, backgroundGreen = 0, backgroundBlue = 0;
};

// One graphic block cut out as a GIF file of its own.
struct FrameBlock {
    std::vector<std::uint8_t> gif;  // header and global table, the block, a trailer
    int left = 0, top = 0, width = 0, height = 0;
    int delay = -1;    // hundredths of a second; -1 without a graphic control extension
    int disposal = 0;  // 0..7
};

// How long a frame stays: short or missing delays play at 100 ms, as browsers of the time did.
int FrameWaitMs(int delay);

class GifWalker {
public:
    explicit GifWalker(std::span<const std::uint8_t> data);

    // The data begins with "GIF" and holds a whole logical screen descriptor and colour table.
    bool IsGif() const { return isGif_; }
    const ScreenInfo& Screen() const { return screen_; }

    std::size_t Offset() const { return offset_; }
    void Rewind();

    BlockKind KindAt(std::size_t offset) const;
    // Length of the block at the offset, or -1 when it is unknown or runs past the data.
    long BlockLength(std::size_t offset) const;
    bool SkipBlock();

    // Moves past the next graphic block (optional control extension plus image); false at the
    // trailer, on an unknown block or on damaged data.
    bool SkipGraphicBlock();
    std::optional<FrameBlock> NextGraphicBlock();
    int CountGraphicBlocks();

private:
    struct Found {
        std::size_t start = 0;  // control extension, or the image when there is none
        std::size_t imageStart = 0;
        std::size_t end = 0;
        long controlAt = -1;
        BlockKind kind = BlockKind::Unknown;
    };

    std::optional<Found> WalkGraphicBlock();
    std::optional<std::size_t> SkipUntilGraphic();
    long SubBlocksLength(std::size_t offset) const;
    int Read16(std::size_t offset) const;

    std::span<const std::uint8_t> data_;
    ScreenInfo screen_;
    std::size_t firstBlock_ = 0;
    std::size_t offset_ = 0;
    bool isGif_ = false;
};

}  // namespace skin::gif
