#pragma once

#include <filesystem>
#include <string>

namespace session {

// The XDG autostart entry that starts the launcher hidden with the desktop:
// $XDG_CONFIG_HOME/autostart/orvix.desktop (~/.config when the variable is unset or relative).
std::filesystem::path AutostartFile();

// The entry's text for the program at that absolute path. TryExec makes an entry left after the
// program's removal do nothing.
std::string AutostartEntry(const std::string& program);

// Writes the entry for the program (on) or removes it (off). False when the file could not be
// written or removed.
bool ApplyAutostart(bool on, const std::string& program);

}  // namespace session
