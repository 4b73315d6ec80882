#include "session/Jitter.h"

#include <random>

namespace session {

Jitter::Jitter() {
    std::random_device device;
    state_ = (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

std::uint64_t Jitter::Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int Jitter::UpTo(int bound) {
    if (bound < 1) {
        return 0;
    }
    // The bias of a modulo over 64 random bits is far below anything a wait could show.
    return static_cast<int>(Next() % (static_cast<std::uint64_t>(bound) + 1));
}

}  // namespace session
