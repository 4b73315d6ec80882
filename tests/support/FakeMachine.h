#pragma once

#include "platform/MachineFacts.h"

namespace testsupport {

// A Windows 7 desktop with one PCI adapter: its request fields hold spaces and a line feed.
class FakeMachine final : public platform::MachineFacts {
public:
    std::vector<platform::NetAdapter> Adapters() const override {
        return {
            {"usb0", {0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0x01}, false, platform::kInterfaceTypeEthernet},
            {"eth0", {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}, true, platform::kInterfaceTypeEthernet}};
    }
    std::optional<platform::OsVersion> Version() const override {
        return platform::OsVersion{6, 1, 2, 1, 9, false};
    }
    platform::ScreenSize PrimaryScreen() const override { return {1920, 1080}; }
    std::uint64_t TotalMemoryBytes() const override { return 3ull << 30; }
};

inline constexpr char kFakeUuid[] = "00-1A-2B-3C-4D-5E\n";
inline constexpr char kFakeSystem[] = "Microsoft Windows 7";

}  // namespace testsupport
