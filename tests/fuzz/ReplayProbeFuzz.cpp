// A target with a fault planted on purpose: an input that says "crash" makes it read one byte
// past its copy of the input. Replaying a corpus that holds such an input must fail, as it would
// for a real fault that a kept input reaches.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto copy = std::make_unique<char[]>(size);
    std::memcpy(copy.get(), data, size);
    if (text.find("crash") != std::string_view::npos) {
        volatile char past = copy[size];
        (void)past;
    }
    return 0;
}
