#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Interface type of an IEEE 802.11 adapter in the adapter list.
inline constexpr int kInterfaceTypeWireless = 71;
inline constexpr int kInterfaceTypeEthernet = 6;

struct NetAdapter {
    std::string name;
    std::vector<unsigned char> address;
    bool pci = false;
    int interfaceType = kInterfaceTypeEthernet;
};

// The version record of a Windows host; a Linux host has none.
struct OsVersion {
    int major = 0;
    int minor = 0;
    int platformId = 2;             // 1: Windows 9x, 2: NT
    int productType = 1;            // 1: workstation
    int processorArchitecture = 0;  // 9: AMD64
    bool serverR2 = false;
};

struct ScreenSize {
    int width = 0;
    int height = 0;
};

// What the request fields say about the machine.
class MachineFacts {
public:
    virtual ~MachineFacts() = default;
    // Adapters in the order of the system's list (interface index).
    virtual std::vector<NetAdapter> Adapters() const = 0;
    virtual std::optional<OsVersion> Version() const = 0;
    virtual ScreenSize PrimaryScreen() const = 0;
    // Total physical memory in bytes as the system reports it.
    virtual std::uint64_t TotalMemoryBytes() const = 0;
};

// The facts of this machine, unless a test has put others in place.
std::shared_ptr<const MachineFacts> Machine();

// Replaces the source of facts (tests); null restores this machine's.
void SetMachineFacts(std::shared_ptr<const MachineFacts> facts);

// This machine's facts. The adapter list and the screen are read once and again only after a
// few seconds, so a request costs no scan; a size told by SetPrimaryScreenSize wins over the
// display's own answer.
std::shared_ptr<const MachineFacts> MakeLocalMachineFacts();

// The launcher knows its primary screen from its toolkit and tells it here, at start and on every
// change, so no request opens a display connection of its own. Empty: ask the display again.
void SetPrimaryScreenSize(std::optional<ScreenSize> size);

// The primary monitor of an X display: the monitor marked primary, else the first one, else the
// whole screen; 0*0 when there is no display. Opens a connection of its own (slow: tens of ms).
ScreenSize QueryX11PrimaryScreen();

// The adapters under a sysfs network folder (/sys/class/net), by interface index: a device whose
// bus is PCI counts as PCI, one with a wireless extension as an 802.11 adapter.
std::vector<NetAdapter> ReadNetAdapters(const std::filesystem::path& netRoot);

}  // namespace platform
