#include <dlfcn.h>
#include <sys/sysinfo.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/MachineFacts.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

std::string ReadFirstLine(const fs::path& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// "aa:bb:cc:dd:ee:ff" as /sys writes it.
std::vector<unsigned char> ParseHardwareAddress(const std::string& text) {
    std::vector<unsigned char> bytes;
    for (std::size_t i = 0; i < text.size(); i += 3) {
        const bool separated = i + 2 == text.size() || text[i + 2] == ':';
        if (i + 2 > text.size() || !separated ||
            !std::isxdigit(static_cast<unsigned char>(text[i])) ||
            !std::isxdigit(static_cast<unsigned char>(text[i + 1]))) {
            return {};
        }
        bytes.push_back(static_cast<unsigned char>(std::stoi(text.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

bool IsPciDevice(const fs::path& device) {
    std::error_code error;
    const fs::path subsystem = fs::read_symlink(device / "device" / "subsystem", error);
    return !error && subsystem.filename() == "pci";
}

bool IsWireless(const fs::path& device) {
    std::error_code error;
    return fs::exists(device / "wireless", error) || fs::exists(device / "phy80211", error);
}

// Xlib is looked up at run time so that the library stays usable where no X is installed.
ScreenSize QueryX11Screen() {
    if (std::getenv("DISPLAY") == nullptr) {
        return {};
    }
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    if (xlib == nullptr) {
        return {};
    }
    using OpenDisplay = void* (*)(const char*);
    using CloseDisplay = int (*)(void*);
    using DefaultScreen = int (*)(void*);
    using DisplayDimension = int (*)(void*, int);
    auto open = reinterpret_cast<OpenDisplay>(dlsym(xlib, "XOpenDisplay"));
    auto close = reinterpret_cast<CloseDisplay>(dlsym(xlib, "XCloseDisplay"));
    auto screenOf = reinterpret_cast<DefaultScreen>(dlsym(xlib, "XDefaultScreen"));
    auto width = reinterpret_cast<DisplayDimension>(dlsym(xlib, "XDisplayWidth"));
    auto height = reinterpret_cast<DisplayDimension>(dlsym(xlib, "XDisplayHeight"));
    ScreenSize size;
    if (open && close && screenOf && width && height) {
        if (void* display = open(nullptr)) {
            const int screen = screenOf(display);
            size = {width(display, screen), height(display, screen)};
            close(display);
        }
    }
    dlclose(xlib);
    return size;
}

}  // namespace

std::vector<NetAdapter> ReadNetAdapters(const std::filesystem::path& netRoot) {
    struct Indexed {
        long index;
        NetAdapter adapter;
    };
    std::vector<Indexed> found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(netRoot, error)) {
        const fs::path device = entry.path();
        NetAdapter adapter;
        adapter.name = device.filename().string();
        adapter.address = ParseHardwareAddress(ReadFirstLine(device / "address"));
        adapter.pci = IsPciDevice(device);
        adapter.interfaceType =
            IsWireless(device) ? kInterfaceTypeWireless : kInterfaceTypeEthernet;
        const long index = std::strtol(ReadFirstLine(device / "ifindex").c_str(), nullptr, 10);
        found.push_back({index, std::move(adapter)});
    }
    std::sort(found.begin(), found.end(),
              [](const Indexed& a, const Indexed& b) { return a.index < b.index; });
    std::vector<NetAdapter> adapters;
    for (auto& item : found) {
        adapters.push_back(std::move(item.adapter));
    }
    return adapters;
}

namespace {

class LinuxMachineFacts final : public MachineFacts {
public:
    std::vector<NetAdapter> Adapters() const override { return ReadNetAdapters("/sys/class/net"); }

    // Linux has no Windows version record, so no row of the name table matches.
    std::optional<OsVersion> Version() const override { return std::nullopt; }

    ScreenSize PrimaryScreen() const override { return QueryX11Screen(); }

    std::uint64_t TotalMemoryBytes() const override {
        struct sysinfo info {};
        if (sysinfo(&info) != 0) {
            return 0;
        }
        return static_cast<std::uint64_t>(info.totalram) * info.mem_unit;
    }
};

}  // namespace

std::shared_ptr<const MachineFacts> MakeLocalMachineFacts() {
    return std::make_shared<LinuxMachineFacts>();
}

}  // namespace platform
