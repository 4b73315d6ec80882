// Stands in for the product's installer: loads the statistics library by file name, looks up its
// entry and calls it once.
//   quenta-installer LIBRARY KIND [TYPES [REASON]]    ("--null" passes a null pointer)
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

using StatisticsEntry = void (*)(int, const char*, const char*);

const char* TextArgument(int argc, char** argv, int index) {
    if (index >= argc || std::string_view(argv[index]) == "--null") {
        return nullptr;
    }
    return argv[index];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s LIBRARY KIND [TYPES [REASON]]\n", argv[0]);
        return 2;
    }
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        std::fprintf(stderr, "cannot load the statistics library: %s\n", dlerror());
        return 3;
    }
    auto entry = reinterpret_cast<StatisticsEntry>(dlsym(library, "Statistics"));
    if (entry == nullptr) {
        std::fprintf(stderr, "the library has no Statistics entry\n");
        dlclose(library);
        return 4;
    }
    entry(std::atoi(argv[2]), TextArgument(argc, argv, 3), TextArgument(argc, argv, 4));
    dlclose(library);
    return 0;
}
