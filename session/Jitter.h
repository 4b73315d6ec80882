#pragma once

#include <chrono>
#include <cstdint>

namespace session {

// Random parts of waits, so that a million launchers told the same thing at the same moment do not
// all come back in the same second. Small and fast (splitmix64), not for secrets.
class Jitter {
public:
    // Seeded from the system's random source: no two launchers share a sequence.
    Jitter();
    explicit Jitter(std::uint64_t seed) : state_(seed) {}

    // Uniform in [0, bound]; 0 for a bound below 1.
    int UpTo(int bound);

private:
    std::uint64_t Next();

    std::uint64_t state_;
};

// A hold of the portal in whole milliseconds, as a wait adds it.
inline int HeldMs(std::chrono::milliseconds held) {
    return held.count() > 0 ? static_cast<int>(held.count()) : 0;
}

}  // namespace session
