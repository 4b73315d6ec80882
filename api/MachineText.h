#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/MachineFacts.h"

namespace api {

// The "uuid" field: the first adapter with an address that is on PCI or wireless, written as
// "00-1A-2B-3C-4D-5E\n"; empty when none qualifies.
std::string FormatMacAddress(const std::vector<platform::NetAdapter>& adapters);

// The "system" field: the Windows product name of a version record, or
// "unknown OperatingSystem." for no record or one that no row names.
std::string OperatingSystemName(const std::optional<platform::OsVersion>& version);

// The "ratio" field: "1920*1080".
std::string FormatRatio(platform::ScreenSize screen);

// The "memory" field: whole GiB rounded up, of a 32-bit count (so never above "4GB").
std::string FormatMemory(std::uint64_t totalBytes);

}  // namespace api
