#pragma once

#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

namespace app {

// Sections and keys of Orvix.ini.
inline constexpr std::string_view kUserInfoSection = "UserInfo";
inline constexpr std::string_view kCurrentUserKey = "currentUser";
inline constexpr std::string_view kCurrentUserTokenKey = "currentUserssid";
inline constexpr std::string_view kAutoLoginKey = "autoLogin";
inline constexpr std::string_view kRememberPasswordKey = "rememmberPwd";
inline constexpr std::string_view kSavedNamesKey = "username";
inline constexpr std::string_view kSavedTokensKey = "ssid";
inline constexpr std::string_view kRemindServersKey = "RemindServerID";
inline constexpr std::string_view kVersionSection = "Version";
inline constexpr std::string_view kUpdateKey = "Update";

// Longest value that a string read gives (the profile functions' 260-byte buffer).
inline constexpr std::size_t kStringReadLimit = 259;

// "Orvix.ini" in the current directory at the moment of the call; empty when the current
// directory cannot be found (reads then give the defaults and writes fail).
std::filesystem::path ConfigFilePath();

// Every call reads the file afresh, so what one thread writes the next reader sees at once.
// Missing file, section or key give the defaults: empty text, 0.

// The value cut after kStringReadLimit bytes, never inside a UTF-8 character.
std::string ReadConfigString(std::string_view section, std::string_view key);
// The whole value.
std::string ReadConfigText(std::string_view section, std::string_view key);
// The whole value turned back from its stored form (UnprotectToken).
std::string ReadConfigToken(std::string_view section, std::string_view key);
// The value as an integer, atoi rules; 0 when missing.
int ReadConfigFlag(std::string_view section, std::string_view key);

// Writes change only the key's own line and replace the file atomically. False when nothing was
// written (values with line breaks are refused rather than split over lines).
bool WriteConfigString(std::string_view section, std::string_view key, std::string_view value);
// "1" or "0".
bool WriteConfigFlag(std::string_view section, std::string_view key, bool on);
// The token's stored form (ProtectToken).
bool WriteConfigToken(std::string_view section, std::string_view key, std::string_view token);

struct ConfigValue {
    std::string_view key;
    std::string_view value;
};
// Several keys of one section, set in this order, in one replacement of the file: a sign-in waits
// for one write to reach the disk instead of one per key. All or nothing.
bool WriteConfigStrings(std::string_view section, std::initializer_list<ConfigValue> values);

// Appends the name to "username" and the token's stored form to "ssid" in one write; no check
// for an existing entry. Refused (false, nothing written) for a name that is empty or holds ",",
// which would put the two lists out of step for good.
bool AppendSavedAccount(std::string_view name, std::string_view token);

// A sign-in through a dialog: when asked, the pair appended to the saved lists as
// AppendSavedAccount does (skipped where it refuses), and "currentUser", "currentUserssid" (the
// stored form; empty when the token cannot be protected), "autoLogin" and "rememmberPwd", all in
// one replacement of the file. All or nothing.
bool SaveAccountSignIn(std::string_view name, std::string_view token, bool autoLogin,
                       bool rememberPassword, bool appendToLists);

}  // namespace app
