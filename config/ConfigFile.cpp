#include "config/ConfigFile.h"

#include <optional>
#include <system_error>

#include "config/IniFile.h"
#include "config/IniText.h"
#include "config/TextNumber.h"
#include "config/TokenText.h"

namespace app {
namespace {

// Backs off to the start of a UTF-8 character that the cut would split.
std::string CutValue(std::string value) {
    if (value.size() <= kStringReadLimit) {
        return value;
    }
    std::size_t length = kStringReadLimit;
    while (length > 0 && (static_cast<unsigned char>(value[length]) & 0xC0) == 0x80) {
        --length;
    }
    value.resize(length);
    return value;
}

// The pieces already in the token list are kept, each protected anew where its key is no longer
// the one new tokens get.
std::string RefreshTokenList(std::string_view list) {
    std::string refreshed;
    while (true) {
        const std::size_t comma = list.find(',');
        refreshed += RefreshStoredToken(list.substr(0, comma));
        if (comma == std::string_view::npos) {
            return refreshed;
        }
        refreshed += ',';
        list.remove_prefix(comma + 1);
    }
}

std::string AppendPiece(std::string list, std::string_view piece) {
    if (!list.empty()) {
        list += ',';
    }
    list += piece;
    return list;
}

// A name that a "," separated list can hold; others would put the two lists out of step.
bool IsListableName(std::string_view name) {
    return !name.empty() && name.find(',') == std::string_view::npos;
}

// The text with the name and the token's stored form appended to the saved lists.
std::optional<std::string> WithAppendedAccount(const std::string& text, std::string_view name,
                                               std::string_view storedToken) {
    const std::string names =
        FindIniValue(text, kUserInfoSection, kSavedNamesKey).value_or(std::string());
    const std::string tokens =
        FindIniValue(text, kUserInfoSection, kSavedTokensKey).value_or(std::string());
    std::optional<std::string> edited =
        SetIniValue(text, kUserInfoSection, kSavedNamesKey, AppendPiece(names, name));
    if (edited) {
        edited = SetIniValue(*edited, kUserInfoSection, kSavedTokensKey,
                             AppendPiece(RefreshTokenList(tokens), storedToken));
    }
    return edited;
}

}  // namespace

std::filesystem::path ConfigFilePath() {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    if (error || folder.empty()) {
        return {};
    }
    return folder / "Orvix.ini";
}

std::string ReadConfigText(std::string_view section, std::string_view key) {
    return ReadIniValue(ConfigFilePath(), section, key).value_or(std::string());
}

std::string ReadConfigString(std::string_view section, std::string_view key) {
    return CutValue(ReadConfigText(section, key));
}

std::string ReadConfigToken(std::string_view section, std::string_view key) {
    return UnprotectToken(ReadConfigText(section, key));
}

int ReadConfigFlag(std::string_view section, std::string_view key) {
    return AtoiText(ReadConfigString(section, key));
}

bool WriteConfigString(std::string_view section, std::string_view key, std::string_view value) {
    return WriteIniValue(ConfigFilePath(), section, key, value);
}

bool WriteConfigFlag(std::string_view section, std::string_view key, bool on) {
    return WriteConfigString(section, key, on ? "1" : "0");
}

bool WriteConfigToken(std::string_view section, std::string_view key, std::string_view token) {
    // A token that cannot be protected is not kept at all rather than kept in the clear.
    const std::string stored = ProtectToken(token);
    const bool written = WriteConfigString(section, key, stored);
    return written && !stored.empty();
}

bool WriteConfigStrings(std::string_view section, std::initializer_list<ConfigValue> values) {
    return EditIniFile(ConfigFilePath(), [&](const std::string& current) {
        std::optional<std::string> text = current;
        for (const ConfigValue& value : values) {
            text = SetIniValue(*text, section, value.key, value.value);
            if (!text) {
                break;
            }
        }
        return text;
    });
}

bool AppendSavedAccount(std::string_view name, std::string_view token) {
    if (!IsListableName(name)) {
        return false;
    }
    const std::string stored = ProtectToken(token);
    if (stored.empty()) {
        return false;
    }
    return EditIniFile(ConfigFilePath(), [&](const std::string& current) {
        return WithAppendedAccount(current, name, stored);
    });
}

bool SaveAccountSignIn(std::string_view name, std::string_view token, bool autoLogin,
                       bool rememberPassword, bool appendToLists) {
    // A token that cannot be protected is not kept at all rather than kept in the clear.
    const std::string stored = ProtectToken(token);
    return EditIniFile(ConfigFilePath(), [&](const std::string& current) {
        std::optional<std::string> text = current;
        if (appendToLists && IsListableName(name) && !stored.empty()) {
            text = WithAppendedAccount(current, name, stored);
        }
        const ConfigValue values[] = {{kCurrentUserKey, name},
                                      {kCurrentUserTokenKey, stored},
                                      {kAutoLoginKey, autoLogin ? "1" : "0"},
                                      {kRememberPasswordKey, rememberPassword ? "1" : "0"}};
        for (const ConfigValue& value : values) {
            if (!text) {
                break;
            }
            text = SetIniValue(*text, kUserInfoSection, value.key, value.value);
        }
        return text;
    });
}

}  // namespace app
