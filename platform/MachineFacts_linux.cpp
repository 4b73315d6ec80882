/*
 * Answers for a Linux machine from sysfs, an X display and sysinfo. LinuxMachineFacts caches the
 * adapter list and the screen size with the time of their reading, and calls ReadNetAdapters or
 * QueryX11PrimaryScreen again once they are too old. A size given to SetPrimaryScreenSize lies in
 * a global with its own lock, shared by all instances, and is looked at before the cache. With no
 * display or a failed sysinfo call the answer is zero, so callers must take zero as unknown.
 */
#include <dlfcn.h>
#include <sys/sysinfo.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "platform/FileStart.h"
#include "platform/MachineFacts.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// The /sys files read here are one short line.
std::string ReadFirstLine(const fs::path& path) {
    const std::string text = ReadFileStart(path, 256).value_or(std::string());
    // Without a line break find gives npos, and substr then takes the whole text.
    return text.substr(0, text.find('\n'));
}

// "aa:bb:cc:dd:ee:ff" as /sys writes it.
std::vector<unsigned char> ParseHardwareAddress(const std::string& text) {
    std::vector<unsigned char> bytes;
    // Each step covers two digits and a separator. For "00:1a", of size 5, i is 0, where text[2]
    // must be ':', and then 3, where i + 2 equals the size and no separator is due. One bad pair
    // drops the whole address.
    for (std::size_t i = 0; i < text.size(); i += 3) {
        const bool separated = i + 2 == text.size() || text[i + 2] == ':';
        if (i + 2 > text.size() || !separated ||
            !std::isxdigit(static_cast<unsigned char>(text[i])) ||
            !std::isxdigit(static_cast<unsigned char>(text[i + 1]))) {
            return {};
        }
        // Both characters are known to be hexadecimal digits here, so stoi cannot throw; "1a"
        // gives 26.
        bytes.push_back(static_cast<unsigned char>(std::stoi(text.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

// Only the last part of the link's target is compared, so a target ending in "bus/pci" counts. An
// interface without a device behind it, such as the loopback, has no such link: reading it fails
// and the answer is false.
bool IsPciDevice(const fs::path& device) {
    std::error_code error;
    const fs::path subsystem = fs::read_symlink(device / "device" / "subsystem", error);
    return !error && subsystem.filename() == "pci";
}

bool IsWireless(const fs::path& device) {
    std::error_code error;
    return fs::exists(device / "wireless", error) || fs::exists(device / "phy80211", error);
}

// Xlib and RandR are looked up at run time so that the library stays usable where no X is
// installed.
class SharedLibrary {
public:
    // A failed dlopen leaves a null handle, which Find and the destructor both accept, so callers
    // need to test only the functions they looked up.
    explicit SharedLibrary(const char* name) : handle_(dlopen(name, RTLD_LAZY | RTLD_LOCAL)) {}
    ~SharedLibrary() {
        if (handle_ != nullptr) {
            dlclose(handle_);
        }
    }
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // Nothing checks Function against the real C signature, and the pointer is good only while the
    // library stays loaded.
    template <typename Function>
    Function* Find(const char* symbol) const {
        return handle_ ? reinterpret_cast<Function*>(dlsym(handle_, symbol)) : nullptr;
    }

private:
    void* handle_;
};

// XRRMonitorInfo of RandR 1.5, whose header is not installed everywhere.
struct MonitorInfo {
    // Order and types must match the library's own layout, since its array is read directly
    // through this struct.
    unsigned long name;
    int primary;
    int automatic;
    int outputCount;
    int x, y, width, height, widthMm, heightMm;
    unsigned long* outputs;
};

// The primary monitor among RandR's monitors, else the first; nothing when there are none.
// RandR hooks itself into the display's closing, so its library must outlive the connection.
std::optional<ScreenSize> PrimaryMonitor(const SharedLibrary& xlib, const SharedLibrary& randr,
                                         void* display, int screen) {
    using RootWindow = unsigned long(void*, int);
    using GetMonitors = MonitorInfo*(void*, unsigned long, int, int*);
    using FreeMonitors = void(MonitorInfo*);
    auto* root = xlib.Find<RootWindow>("XRootWindow");
    auto* get = randr.Find<GetMonitors>("XRRGetMonitors");
    auto* release = randr.Find<FreeMonitors>("XRRFreeMonitors");
    // A RandR library older than 1.5 lacks these functions; the caller then falls back to the
    // whole screen.
    if (root == nullptr || get == nullptr || release == nullptr) {
        return std::nullopt;
    }
    int count = 0;
    MonitorInfo* monitors = get(display, root(display, screen), 1, &count);
    if (monitors == nullptr) {
        return std::nullopt;
    }
    std::optional<ScreenSize> chosen;
    for (int i = 0; i < count; ++i) {
        // The first monitor is taken at once, and a later one replaces it only when primary:
        // 1920x1080 followed by a primary 2560x1440 ends as 2560x1440.
        if (!chosen || monitors[i].primary) {
            chosen = ScreenSize{monitors[i].width, monitors[i].height};
        }
        if (monitors[i].primary) {
            break;
        }
    }
    release(monitors);
    return chosen;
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
        // An empty or unreadable index becomes 0 and so sorts before the real ones, which start at
        // 1.
        const long index = std::strtol(ReadFirstLine(device / "ifindex").c_str(), nullptr, 10);
        found.push_back({index, std::move(adapter)});
    }
    // A directory iterator promises no order, so the system's order has to be restored from the
    // index.
    std::sort(found.begin(), found.end(),
              [](const Indexed& a, const Indexed& b) { return a.index < b.index; });
    std::vector<NetAdapter> adapters;
    for (auto& item : found) {
        adapters.push_back(std::move(item.adapter));
    }
    return adapters;
}

ScreenSize QueryX11PrimaryScreen() {
    if (std::getenv("DISPLAY") == nullptr) {
        return {};
    }
    const SharedLibrary xlib("libX11.so.6");
    const SharedLibrary randr("libXrandr.so.2");  // unloaded after the connection closes
    using OpenDisplay = void*(const char*);
    using CloseDisplay = int(void*);
    using DefaultScreen = int(void*);
    using DisplayDimension = int(void*, int);
    auto* openDisplay = xlib.Find<OpenDisplay>("XOpenDisplay");
    auto* closeDisplay = xlib.Find<CloseDisplay>("XCloseDisplay");
    auto* screenOf = xlib.Find<DefaultScreen>("XDefaultScreen");
    auto* width = xlib.Find<DisplayDimension>("XDisplayWidth");
    auto* height = xlib.Find<DisplayDimension>("XDisplayHeight");
    if (!openDisplay || !closeDisplay || !screenOf || !width || !height) {
        return {};
    }
    void* display = openDisplay(nullptr);
    if (display == nullptr) {
        return {};
    }
    const int screen = screenOf(display);
    // The argument of value_or is evaluated even when a monitor was found, so both paths need the
    // connection still open here.
    const ScreenSize size =
        PrimaryMonitor(xlib, randr, display, screen)
            .value_or(ScreenSize{width(display, screen), height(display, screen)});
    closeDisplay(display);
    return size;
}

namespace {

using Clock = std::chrono::steady_clock;

// Adapters and screens seldom change, and a request must not pay for a scan or a display
// connection; a few seconds of age bounds how long a change goes unseen.
constexpr auto kFactsMaxAge = std::chrono::seconds(5);

// Apart from the instance's mutex_, so that telling a size does not wait behind a slow display
// query.
std::mutex toldScreenMutex;
std::optional<ScreenSize> toldScreen;

class LinuxMachineFacts final : public MachineFacts {
public:
    std::vector<NetAdapter> Adapters() const override {
        std::lock_guard lock(mutex_);
        const auto now = Clock::now();
        if (!adaptersRead_ || now - *adaptersRead_ > kFactsMaxAge) {
            adapters_ = ReadNetAdapters("/sys/class/net");
            // The time was taken before the scan, so the age counts from its start.
            adaptersRead_ = now;
        }
        return adapters_;
    }

    // Linux has no Windows version record, so no row of the name table matches.
    std::optional<OsVersion> Version() const override { return std::nullopt; }

    ScreenSize PrimaryScreen() const override {
        {
            std::lock_guard lock(toldScreenMutex);
            if (toldScreen) {
                return *toldScreen;
            }
        }
        // Held through the query: threads that come meanwhile wait and then share its result
        // instead of opening connections of their own.
        std::lock_guard lock(mutex_);
        const char* display = std::getenv("DISPLAY");
        const std::string displayName = display ? display : "";
        const auto now = Clock::now();
        // A changed DISPLAY asks again at once, whatever the age. A 0*0 answer is cached like any
        // other.
        if (!screenRead_ || now - *screenRead_ > kFactsMaxAge || displayName != screenDisplay_) {
            screen_ = QueryX11PrimaryScreen();
            screenRead_ = now;
            screenDisplay_ = displayName;
        }
        return screen_;
    }

    std::uint64_t TotalMemoryBytes() const override {
        struct sysinfo info {};
        if (sysinfo(&info) != 0) {
            return 0;
        }
        // totalram counts units of mem_unit bytes: 2097152 units of 4096 are 8589934592 bytes. The
        // cast comes first so that the product is computed in 64 bits.
        return static_cast<std::uint64_t>(info.totalram) * info.mem_unit;
    }

private:
    mutable std::mutex mutex_;
    mutable std::vector<NetAdapter> adapters_;
    mutable std::optional<Clock::time_point> adaptersRead_;
    mutable ScreenSize screen_;
    mutable std::optional<Clock::time_point> screenRead_;
    mutable std::string screenDisplay_;
};

}  // namespace

void SetPrimaryScreenSize(std::optional<ScreenSize> size) {
    std::lock_guard lock(toldScreenMutex);
    toldScreen = size;
}

std::shared_ptr<const MachineFacts> MakeLocalMachineFacts() {
    return std::make_shared<LinuxMachineFacts>();
}

}  // namespace platform
