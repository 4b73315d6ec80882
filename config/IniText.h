#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace app {

// The text of an INI file read and edited as the Windows profile functions do it: lines are
// trimmed; a line starting with "[" names a section (up to its last "]"); other lines with "="
// are entries; section and key names compare case-insensitively and the first match wins (only
// the first section of a name is searched); lines of any other shape are carried along.

// The value of the key, with surrounding blanks and one pair of matching quotes removed.
// Empty when the section or the key is missing.
std::optional<std::string> FindIniValue(std::string_view text, std::string_view section,
                                        std::string_view key);

// What to write for a value so that FindIniValue gives it back whole: a value with blanks at
// either end, or with matching quotes around it, goes in one more pair of double quotes.
std::string IniValueText(std::string_view value);

// The text with the key set to the value; only that key's line changes, or one line (or a
// section header and one line) is added. Empty when the names or the value cannot be stored as
// one line that reads back: line breaks or NUL anywhere, an empty key, a key with "=", with
// blanks around it or starting with "[".
std::optional<std::string> SetIniValue(std::string_view text, std::string_view section,
                                       std::string_view key, std::string_view value);

}  // namespace app
