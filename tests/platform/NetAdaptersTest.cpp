#include <gtest/gtest.h>

#include <fstream>

#include "platform/MachineFacts.h"

namespace {

namespace fs = std::filesystem;

// A small copy of /sys/class/net: devices with their address, index and bus.
class NetTree {
public:
    NetTree() : root_(fs::temp_directory_path() / ("orvix-net-" + std::to_string(getpid()))) {
        fs::create_directories(root_ / "bus" / "pci");
        fs::create_directories(root_ / "bus" / "usb");
    }
    ~NetTree() { fs::remove_all(root_); }

    void Add(const std::string& name, int index, const std::string& address, const char* bus,
             bool wireless = false) {
        const fs::path device = root_ / "net" / name;
        fs::create_directories(device / "device");
        std::ofstream(device / "address") << address << "\n";
        std::ofstream(device / "ifindex") << index << "\n";
        if (bus != nullptr) {
            fs::create_directory_symlink(root_ / "bus" / bus, device / "device" / "subsystem");
        }
        if (wireless) {
            fs::create_directories(device / "wireless");
        }
    }
    fs::path Net() const { return root_ / "net"; }

private:
    fs::path root_;
};

TEST(ReadNetAdapters, ReadsBusWirelessAndAddressInIndexOrder) {
    NetTree tree;
    tree.Add("wlan0", 4, "aa:bb:cc:dd:ee:ff", "usb", true);
    tree.Add("lo", 1, "00:00:00:00:00:00", nullptr);
    tree.Add("enp3s0", 2, "00:1a:2b:3c:4d:5e", "pci");
    tree.Add("usb0", 3, "02:00:00:00:00:01", "usb");
    tree.Add("tun0", 5, "", nullptr);

    const auto adapters = platform::ReadNetAdapters(tree.Net());
    ASSERT_EQ(adapters.size(), 5u);
    EXPECT_EQ(adapters[0].name, "lo");
    EXPECT_FALSE(adapters[0].pci);
    EXPECT_EQ(adapters[1].name, "enp3s0");
    EXPECT_TRUE(adapters[1].pci);
    EXPECT_EQ(adapters[1].address,
              (std::vector<unsigned char>{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}));
    EXPECT_FALSE(adapters[2].pci);
    EXPECT_EQ(adapters[2].interfaceType, platform::kInterfaceTypeEthernet);
    EXPECT_EQ(adapters[3].interfaceType, platform::kInterfaceTypeWireless);
    EXPECT_TRUE(adapters[4].address.empty());
}

TEST(ReadNetAdapters, MissingFolderGivesNoAdapters) {
    EXPECT_TRUE(platform::ReadNetAdapters("/nonexistent/orvix/net").empty());
}

}  // namespace
