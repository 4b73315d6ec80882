/*
 * Turns raw machine facts (network adapters, a version record, screen size, memory size) into the
 * short texts the portal's fields carry. Each formatter works on its arguments alone and keeps no
 * state, so calls may come in any order and from several threads. Input that yields no answer
 * gives a fixed text or an empty one instead of an error.
 */
#include "api/MachineText.h"

#include <cmath>
#include <cstdio>

namespace api {
namespace {

constexpr int kProductWorkstation = 1;
constexpr int kArchitectureAmd64 = 9;
constexpr int kPlatformWin9x = 1;
constexpr int kPlatformNt = 2;

// An adapter needs a non-empty address and must be either on PCI or wireless; the wireless test
// lets in one that is not on PCI.
bool Qualifies(const platform::NetAdapter& adapter) {
    return !adapter.address.empty() &&
           (adapter.pci || adapter.interfaceType == platform::kInterfaceTypeWireless);
}

// Maps major and minor version to a literal, using platform, product type and architecture where
// one number covers several products. Null means no row matched, and OperatingSystemName turns it
// into its fallback text.
const char* WindowsName(const platform::OsVersion& v) {
    const bool workstation = v.productType == kProductWorkstation;
    switch (v.major) {
        case 4:
            // NT 4.0 and Windows 95 both carry version 4.0, so the platform id has to tell them
            // apart.
            if (v.minor == 0 && v.platformId == kPlatformNt)
                return "Microsoft Windows NT 4.0";
            if (v.minor == 0 && v.platformId == kPlatformWin9x)
                return "Microsoft Windows 95";
            if (v.minor == 10)
                return "Microsoft Windows 98";
            if (v.minor == 90)
                return "Microsoft Windows Me";
            return nullptr;
        case 5:
            if (v.minor == 0)
                return "Microsoft Windows 2000";
            if (v.minor == 1)
                return "Microsoft Windows XP";
            if (v.minor != 2)
                return nullptr;
            // Version 5.2 is shared by a desktop and a server product, so the x64 workstation must
            // be picked out before the server names below.
            if (workstation && v.processorArchitecture == kArchitectureAmd64) {
                return "Microsoft Windows XP Professional x64 Edition";
            }
            return v.serverR2 ? "Microsoft Windows Server 2003 R2"
                              : "Microsoft Windows Server 2003";
        case 6:
            if (v.minor == 0)
                return workstation ? "Microsoft Windows Vista" : "Microsoft Windows Server 2008";
            if (v.minor == 1)
                return workstation ? "Microsoft Windows 7" : "Microsoft Windows Server 2008 R2";
            if (v.minor == 2)
                return "Microsoft Windows 8";
            return nullptr;
        case 7:
            return "Microsoft Windows 8";
        case 8:
            return "Microsoft Windows 9";
        default:
            return nullptr;
    }
}

}  // namespace

std::string FormatMacAddress(const std::vector<platform::NetAdapter>& adapters) {
    for (const auto& adapter : adapters) {
        if (!Qualifies(adapter)) {
            continue;
        }
        std::string text;
        for (std::size_t i = 0; i < adapter.address.size(); ++i) {
            // Room for two hex digits, one separator and the terminating zero. The byte 0x1A gives
            // "1A-", or "1A" and a line break when it is the last.
            char piece[4];
            const char end = (i + 1 == adapter.address.size()) ? '\n' : '-';
            std::snprintf(piece, sizeof piece, "%02X%c", adapter.address[i], end);
            text += piece;
        }
        return text;
    }
    return {};
}

std::string OperatingSystemName(const std::optional<platform::OsVersion>& version) {
    const char* name = version ? WindowsName(*version) : nullptr;
    return name ? name : "unknown OperatingSystem.";
}

std::string FormatRatio(platform::ScreenSize screen) {
    return std::to_string(screen.width) + "*" + std::to_string(screen.height);
}

std::string FormatMemory(std::uint64_t totalBytes) {
    // The cap comes before the division: 8 GiB is cut to 4294967295 bytes, just under 4.0 GiB, and
    // rounds up to "4GB". Exactly 2 GiB stays "2GB", and zero bytes give "0GB".
    const std::uint64_t reported = std::min<std::uint64_t>(totalBytes, 0xFFFFFFFFull);
    const double gib = static_cast<double>(reported) / 1024.0 / 1024.0 / 1024.0;
    return std::to_string(static_cast<int>(std::ceil(gib))) + "GB";
}

}  // namespace api
