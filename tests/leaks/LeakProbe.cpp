// Leaks one block on purpose: the sanitized run expects LeakSanitizer to report it, so a run
// whose leak check is off fails instead of passing quietly.
#include <cstdio>
#include <cstdlib>

int main() {
    void* volatile block = std::malloc(64);
    std::printf("leaking %p\n", block);
    block = nullptr;
    return 0;
}
