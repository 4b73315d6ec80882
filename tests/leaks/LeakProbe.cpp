// Leaks blocks on purpose: the sanitized run expects LeakSanitizer to report them, so a run whose
// leak check is off fails instead of passing quietly.
#include <cstdio>
#include <cstdlib>

namespace {

// Out of line and many times over: a block whose address a stack slot or register still holds
// counts as reachable, and one such leftover must not hide the leak.
[[gnu::noinline]] void LeakOne() {
    void* volatile block = std::malloc(64);
    block = nullptr;
}

}  // namespace

int main() {
    for (int i = 0; i < 100; ++i) {
        LeakOne();
    }
    std::puts("leaked 100 blocks");
    return 0;
}
