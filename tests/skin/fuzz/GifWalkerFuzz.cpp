// Walks every block of the input as the animated picture does when it loads a GIF.
#include <cstdint>
#include <cstdlib>

#include "ui/skin/GifWalker.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    skin::gif::GifWalker walker({data, size});
    if (!walker.IsGif()) {
        return 0;
    }
    const int count = walker.CountGraphicBlocks();
    int extracted = 0;
    while (auto frame = walker.NextGraphicBlock()) {
        // A frame file never holds more than the input plus its trailer.
        if (frame->gif.size() > size + 1 || frame->disposal < 0 || frame->disposal > 7) {
            std::abort();
        }
        ++extracted;
    }
    if (extracted != count) {
        std::abort();
    }
    return 0;
}
