#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The package source that the players' source package (orvix-apt-source) installs: where the
// package manager of a package install brings new versions of orvix from.
namespace platform {

inline constexpr char kAptSourceFile[] = "/etc/apt/sources.list.d/orvix.sources";

// The first address ("URIs") of the first enabled binary-package stanza of a deb822 source entry;
// empty when there is none.
std::string AptSourceAddressIn(std::string_view deb822);

// The same from the installed entry; empty where it is not installed.
std::string AptSourceAddress(const std::filesystem::path& file = kAptSourceFile);

}  // namespace platform
