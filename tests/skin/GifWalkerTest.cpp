/*
 * Checks the GIF block walker on byte streams built in memory by GifBytes: what it reads from the
 * logical screen, how long it takes a block to be, how many graphic blocks it counts and what it
 * hands out for a frame. TwoFrames supplies the stream that several tests share, and Count starts
 * a fresh walker for its count, so no offset left by an earlier walk can change a result. Damaged
 * input is expected to end in a smaller count, a -1 or an empty result.
 */
#include <gtest/gtest.h>

#include "GifBytes.h"
#include "ui/skin/GifWalker.h"

using skin::gif::BlockKind;
using skin::gif::GifWalker;

namespace {

// Control takes delay and disposal, Image takes left, top, width and height. The second image
// covers only part of the 8x6 screen, and the comment between the two must not count as a frame.
std::vector<std::uint8_t> TwoFrames() {
    return GifBytes(8, 6)
        .Application()
        .Control(3, 1)
        .Image(0, 0, 8, 6)
        .Comment("between")
        .Control(25, 3)
        .Image(2, 1, 3, 2)
        .Trailer()
        .Take();
}

int Count(const std::vector<std::uint8_t>& bytes) {
    GifWalker walker(bytes);
    return walker.CountGraphicBlocks();
}

}  // namespace

TEST(GifWalker, ReadsTheLogicalScreen) {
    const auto bytes = TwoFrames();
    GifWalker walker(bytes);
    ASSERT_TRUE(walker.IsGif());
    EXPECT_EQ(walker.Screen().width, 8);
    EXPECT_EQ(walker.Screen().height, 6);
    EXPECT_EQ(walker.Screen().globalColorTableBytes, 6);
    ASSERT_TRUE(walker.Screen().hasBackground);
    EXPECT_EQ(walker.Screen().backgroundBlue, 255);  // entry 1 of the table
    // A new walker already stands behind the header: 13 bytes of signature and screen descriptor,
    // then two table entries of three bytes, so 19.
    EXPECT_EQ(walker.Offset(), 13u + 6u);
}

TEST(GifWalker, RefusesWhatIsNoGif) {
    // In the last row 0x87 sets the table flag and size bits of 7, which promises 2^(7+1) = 256
    // entries of three bytes.
    const std::vector<std::vector<std::uint8_t>> cases{
        {},
        {'G', 'I', 'F', '8', '9', 'a'},                          // shorter than the screen
        {'P', 'N', 'G', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0},     // wrong signature
        {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x87, 0, 0},  // table of 768 bytes missing
    };
    for (const auto& bytes : cases) {
        GifWalker walker(bytes);
        EXPECT_FALSE(walker.IsGif());
        EXPECT_EQ(walker.CountGraphicBlocks(), 0);
        EXPECT_FALSE(walker.NextGraphicBlock());
    }
}

TEST(GifWalker, BlockLengthsByKind) {
    const auto gif = GifBytes(1, 1).Trailer().Take();
    // The offset of the trailer byte, where each case puts its own block behind a valid header.
    const std::size_t start = gif.size() - 1;
    struct Case {
        std::vector<std::uint8_t> block;
        BlockKind kind;
        long length;
    };
    // A length covers the whole block, from its first byte to its terminator. The first image is
    // 10 bytes of descriptor, 1 of code size, 3 of sub-block and 1 of terminator, so 15. The last
    // two rows show that a kind can be known where the length is not.
    const std::vector<Case> cases{
        {{0x3B}, BlockKind::Trailer, 1},
        {{0x21, 0xF9, 4, 0, 0, 0, 0, 0}, BlockKind::GraphicControl, 8},
        {{0x21, 0xFE, 2, 'h', 'i', 0}, BlockKind::Comment, 6},
        {{0x21, 0xFE, 1, 'a', 1, 'b', 0}, BlockKind::Comment, 7},
        {{0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0}, BlockKind::ImageDescriptor, 15},
        // local table of 2 entries: 6 more bytes before the code size
        {{0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0x80, 1, 2, 3, 4, 5, 6, 2, 2, 0x44, 0x01, 0},
         BlockKind::ImageDescriptor,
         21},
        {{0x21, 0x42, 0}, BlockKind::Unknown, -1},
        {{0x07}, BlockKind::Unknown, -1},
        {{0x21, 0xFE, 9, 'a'}, BlockKind::Comment, -1},  // sub-block runs past the end
        {{0x21, 0xFE, 1, 'a'}, BlockKind::Comment, -1},  // terminator missing
    };
    for (const Case& c : cases) {
        auto bytes = gif;
        // Drops the trailer, so nothing follows the block and one that runs on meets the end of
        // the data.
        bytes.resize(start);
        bytes.insert(bytes.end(), c.block.begin(), c.block.end());
        GifWalker walker(bytes);
        EXPECT_EQ(walker.KindAt(start), c.kind);
        EXPECT_EQ(walker.BlockLength(start), c.length);
    }
}

TEST(GifWalker, CountsGraphicBlocksAcrossOtherExtensions) {
    EXPECT_EQ(Count(TwoFrames()), 2);
    // Images count without a control extension in front of them.
    EXPECT_EQ(Count(GifBytes(2, 2).Image(0, 0, 2, 2, true).Image(0, 0, 1, 1).Trailer().Take()), 2);
    EXPECT_EQ(Count(GifBytes(2, 2).Comment("only words").Trailer().Take()), 0);
    // A plain-text extension is a graphic of its own, but not after a control extension.
    EXPECT_EQ(Count(GifBytes(8, 8).PlainText().Trailer().Take()), 1);
    EXPECT_EQ(Count(GifBytes(8, 8).Control(0, 0).PlainText().Trailer().Take()), 0);
}

TEST(GifWalker, StopsAtDamage) {
    const auto whole = TwoFrames();
    GifBytes firstOnly(8, 6);
    // Has to repeat the opening calls of TwoFrames, because its size serves as an offset into that
    // stream.
    firstOnly.Application().Control(3, 1).Image(0, 0, 8, 6);
    const std::size_t firstEnd = firstOnly.Size();
    struct Case {
        std::vector<std::uint8_t> bytes;
        int count;
    };
    // The second row has no trailer, yet its complete frame counts. Cutting three bytes takes the
    // trailer and the last two bytes of the second image. An unknown byte such as 0x99 ends the
    // walk, so the image behind it is lost; an unknown extension does the same to the image after
    // it. Two control extensions before one image still make one graphic block.
    const std::vector<Case> cases{
        {std::vector<std::uint8_t>(whole.begin(), whole.begin() + 30),
         0},  // inside the first blocks
        {std::vector<std::uint8_t>(whole.begin(), whole.begin() + static_cast<long>(firstEnd)), 1},
        {std::vector<std::uint8_t>(whole.begin(), whole.end() - 3), 1},  // inside frame 2
        {GifBytes(2, 2).Image(0, 0, 2, 2).Raw({0x99}).Image(0, 0, 2, 2).Take(), 1},
        {GifBytes(2, 2).Control(0, 0).Raw({0x21, 0x42, 0}).Image(0, 0, 2, 2).Take(), 0},
        {GifBytes(2, 2).Control(0, 0).Control(5, 2).Image(0, 0, 2, 2).Trailer().Take(), 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Count(c.bytes), c.count);
    }
}

TEST(GifWalker, ExtractsEachFrameAsAGifOfItsOwn) {
    const auto bytes = TwoFrames();
    GifWalker walker(bytes);
    // Each call moves the walker past the frame it returns, so the order of the calls picks the
    // frame; the third finds only the trailer.
    const auto first = walker.NextGraphicBlock();
    const auto second = walker.NextGraphicBlock();
    ASSERT_TRUE(first && second);
    EXPECT_FALSE(walker.NextGraphicBlock());

    EXPECT_EQ(first->delay, 3);
    EXPECT_EQ(first->disposal, 1);
    EXPECT_EQ(second->delay, 25);
    EXPECT_EQ(second->disposal, 3);
    EXPECT_EQ(second->left, 2);
    EXPECT_EQ(second->top, 1);
    EXPECT_EQ(second->width, 3);
    EXPECT_EQ(second->height, 2);

    // Header and table, then the control extension and image, then a trailer.
    const std::size_t header = 13 + 6;
    // Guards the indexing below; 8 is the length of a control extension.
    ASSERT_GT(second->gif.size(), header + 8);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + header, second->gif.begin()));
    EXPECT_EQ(second->gif[header], 0x21);
    EXPECT_EQ(second->gif[header + 1], 0xF9);
    EXPECT_EQ(second->gif.back(), 0x3B);
    // Walking the extracted bytes again shows that they hold one frame and not the first one as
    // well.
    GifWalker frameWalker(second->gif);
    EXPECT_EQ(frameWalker.CountGraphicBlocks(), 1);
}

TEST(GifWalker, FrameWithoutControlExtension) {
    const auto bytes = GifBytes(4, 4).Comment("c").Image(1, 1, 2, 2).Trailer().Take();
    GifWalker walker(bytes);
    const auto frame = walker.NextGraphicBlock();
    ASSERT_TRUE(frame);
    // -1 tells a missing control extension from a delay of 0 that was read.
    EXPECT_EQ(frame->delay, -1);
    EXPECT_EQ(frame->disposal, 0);
    // The frame starts at its image, not at the comment before it.
    EXPECT_EQ(frame->gif[13 + 6], 0x2C);
}

TEST(GifWalker, FrameWaits) {
    // Delays are in hundredths of a second. Below 5 the wait is 100 ms, from 5 on it is ten times
    // the delay, so 4 waits longer than 5.
    const std::pair<int, int> cases[] = {{-1, 100}, {0, 100},  {1, 100}, {4, 100},
                                         {5, 50},   {10, 100}, {25, 250}};
    for (const auto& [delay, ms] : cases) {
        EXPECT_EQ(skin::gif::FrameWaitMs(delay), ms) << delay;
    }
}
