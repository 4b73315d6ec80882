// What the product's installer and uninstaller run to report through libQuenta.so: loads the
// library by file name, looks up its entry and calls it once.
//   quenta-report [--library PATH] KIND [TYPES [REASON]]    ("--null" passes a null pointer)
// Without --library it loads the libQuenta.so that lies beside the program.
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using StatisticsEntry = void (*)(int, const char*, const char*);

const char* TextArgument(int argc, char** argv, int index) {
    if (index >= argc || std::string_view(argv[index]) == "--null") {
        return nullptr;
    }
    return argv[index];
}

std::string LibraryBesideProgram() {
    char path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) {
        return "libQuenta.so";
    }
    std::string program(path, static_cast<std::size_t>(length));
    return program.substr(0, program.rfind('/') + 1) + "libQuenta.so";
}

}  // namespace

int main(int argc, char** argv) {
    int first = 1;
    std::string library;
    if (argc > 2 && std::string_view(argv[1]) == "--library") {
        library = argv[2];
        first = 3;
    } else {
        library = LibraryBesideProgram();
    }
    if (argc <= first) {
        std::fprintf(stderr, "usage: %s [--library PATH] KIND [TYPES [REASON]]\n", argv[0]);
        return 2;
    }
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        std::fprintf(stderr, "cannot load the statistics library: %s\n", dlerror());
        return 3;
    }
    auto entry = reinterpret_cast<StatisticsEntry>(dlsym(handle, "Statistics"));
    if (entry == nullptr) {
        std::fprintf(stderr, "the library has no Statistics entry\n");
        dlclose(handle);
        return 4;
    }
    entry(std::atoi(argv[first]), TextArgument(argc, argv, first + 1),
          TextArgument(argc, argv, first + 2));
    dlclose(handle);
    return 0;
}
