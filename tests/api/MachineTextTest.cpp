/*
 * Checks how facts about the machine become the texts the client reports: system name, network
 * address, memory and screen ratio. Each test builds its facts by hand and passes them straight
 * in, so the results do not depend on the machine that runs them. The tests share no state and can
 * run in any order.
 */
#include "api/MachineText.h"

#include <gtest/gtest.h>

namespace {

using platform::NetAdapter;
using platform::OsVersion;

TEST(OperatingSystemName, FollowsTheVersionTable) {
    struct Row {
        OsVersion version;
        const char* name;
    };
    // Version numbers alone do not decide the name. 4.0 is NT with 2 in third place, 95 with 1 and
    // unknown with 0. For 5.2 the fourth and fifth values matter too: 1 and 9 give XP x64, 1 and 0
    // or 3 and 9 give Server 2003, and the final flag adds R2.
    const Row rows[] = {
        {{4, 0, 2, 1, 0, false}, "Microsoft Windows NT 4.0"},
        {{4, 0, 1, 1, 0, false}, "Microsoft Windows 95"},
        {{4, 10, 1, 1, 0, false}, "Microsoft Windows 98"},
        {{4, 90, 1, 1, 0, false}, "Microsoft Windows Me"},
        {{5, 0, 2, 1, 0, false}, "Microsoft Windows 2000"},
        {{5, 1, 2, 1, 0, false}, "Microsoft Windows XP"},
        {{5, 2, 2, 1, 9, false}, "Microsoft Windows XP Professional x64 Edition"},
        {{5, 2, 2, 1, 0, false}, "Microsoft Windows Server 2003"},
        {{5, 2, 2, 3, 9, false}, "Microsoft Windows Server 2003"},
        {{5, 2, 2, 3, 0, true}, "Microsoft Windows Server 2003 R2"},
        {{6, 0, 2, 1, 0, false}, "Microsoft Windows Vista"},
        {{6, 0, 2, 3, 0, false}, "Microsoft Windows Server 2008"},
        {{6, 1, 2, 1, 0, false}, "Microsoft Windows 7"},
        {{6, 1, 2, 3, 0, false}, "Microsoft Windows Server 2008 R2"},
        {{6, 2, 2, 1, 0, false}, "Microsoft Windows 8"},
        {{7, 5, 2, 1, 0, false}, "Microsoft Windows 8"},
        {{8, 0, 2, 1, 0, false}, "Microsoft Windows 9"},
        {{6, 3, 2, 1, 0, false}, "unknown OperatingSystem."},
        {{10, 0, 2, 1, 0, false}, "unknown OperatingSystem."},
        {{4, 0, 0, 1, 0, false}, "unknown OperatingSystem."},
        {{5, 3, 2, 1, 0, false}, "unknown OperatingSystem."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.version.major) + "." + std::to_string(row.version.minor));
        EXPECT_EQ(api::OperatingSystemName(row.version), row.name);
    }
    EXPECT_EQ(api::OperatingSystemName(std::nullopt), "unknown OperatingSystem.");
}

TEST(FormatMacAddress, TakesTheFirstPciOrWirelessAdapter) {
    const std::vector<unsigned char> mac1 = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
    const std::vector<unsigned char> mac2 = {0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};
    const NetAdapter usb{"usb0", mac2, false, platform::kInterfaceTypeEthernet};
    const NetAdapter pci{"eth0", mac1, true, platform::kInterfaceTypeEthernet};
    const NetAdapter wifi{"wlan0", mac2, false, platform::kInterfaceTypeWireless};
    const NetAdapter noAddress{"eth1", {}, true, platform::kInterfaceTypeEthernet};

    // usb comes first but is neither PCI nor wireless, so it is passed over. In the next list
    // noAddress is PCI but has no bytes to write, so the search goes on to wifi. A found address
    // ends in a newline, while finding none gives an empty text.
    EXPECT_EQ(api::FormatMacAddress({usb, pci, wifi}), "00-1A-2B-3C-4D-5E\n");
    EXPECT_EQ(api::FormatMacAddress({noAddress, wifi, pci}), "AA-BB-CC-DD-EE-FF\n");
    EXPECT_EQ(api::FormatMacAddress({usb}), "");
    EXPECT_EQ(api::FormatMacAddress({}), "");
}

TEST(FormatMemory, RoundsUpAndNeverExceedsFourGigabytes) {
    constexpr std::uint64_t GiB = 1ull << 30;
    EXPECT_EQ(api::FormatMemory(2 * GiB), "2GB");
    // 3.9 GiB rounds up to 4, and one byte over 2 GiB already makes 3. Zero stays zero, and 64 GiB
    // is held at 4.
    EXPECT_EQ(api::FormatMemory(39 * GiB / 10), "4GB");
    EXPECT_EQ(api::FormatMemory(2 * GiB + 1), "3GB");
    EXPECT_EQ(api::FormatMemory(64 * GiB), "4GB");
    EXPECT_EQ(api::FormatMemory(0), "0GB");
}

TEST(FormatRatio, WritesWidthThenHeight) {
    EXPECT_EQ(api::FormatRatio({1920, 1080}), "1920*1080");
    EXPECT_EQ(api::FormatRatio({}), "0*0");
}

}  // namespace
