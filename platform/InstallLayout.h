#pragma once

#include <filesystem>

// Where the launcher's files are. A per-user install owns its program folder and keeps its
// downloads there; a package install leaves the program folder to the package manager (read-only,
// updated by it) and keeps all it writes in the player's own folders.
namespace platform {

enum class InstallKind { Own, Package };

// The file the package puts in the program folder to say that the folder is the package's.
inline constexpr char kPackageMarkFile[] = "package-install";

InstallKind InstallKindOf(const std::filesystem::path& programFolder);

// "orvix" under an XDG base folder of the player's: the variable when it holds an absolute path
// (a relative one is invalid by the base-directory rules), else the fallback under $HOME; empty
// when neither is known.
std::filesystem::path UserConfigFolder();  // $XDG_CONFIG_HOME/orvix, ~/.config/orvix
std::filesystem::path UserDataFolder();    // $XDG_DATA_HOME/orvix, ~/.local/share/orvix
std::filesystem::path UserCacheFolder();   // $XDG_CACHE_HOME/orvix, ~/.cache/orvix

// Where setup programs are downloaded: the program's "data" folder, or the player's cache folder
// in a package install (which downloads none, but never writes to its program folder either).
std::filesystem::path DownloadFolder(const std::filesystem::path& programFolder);

// A package install works in the player's data folder whatever folder it was started in, so that
// Orvix.ini and the accounts are the player's own; it is where a per-user install's desktop entry
// starts the launcher too. Made (owner only) when missing. Nothing to do for a per-user install.
// False when the folder could not be made or entered.
bool EnterWorkFolder(const std::filesystem::path& programFolder);

}  // namespace platform
