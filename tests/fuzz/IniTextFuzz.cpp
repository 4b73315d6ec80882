// The INI reader and editor on arbitrary file text. Besides not crashing, a write must read back
// and must not change what any other key reads.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "config/IniText.h"
#include "config/TextNumber.h"

namespace {

struct Name {
    std::string_view section;
    std::string_view key;
};

constexpr Name kNames[] = {
    {"UserInfo", "currentUser"},
    {"UserInfo", "currentUserssid"},
    {"UserInfo", "autoLogin"},
    {"UserInfo", "username"},
    {"UserInfo", "ssid"},
    {"Version", "Update"},
    {"userinfo", "AUTOLOGIN"},
    {"", ""},
    {"[", "]"},
};

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// Writes the value and checks the file as every name reads it afterwards.
void CheckWrite(std::string_view text, std::string_view section, std::string_view key) {
    const std::string value = "v" + std::to_string(text.size());
    const std::optional<std::string> edited = app::SetIniValue(text, section, key, value);
    if (!edited) {
        return;
    }
    Require(app::FindIniValue(*edited, section, key) == value);
    for (const Name& other : kNames) {
        const bool same = app::FindIniValue(*edited, other.section, other.key) ==
                          app::FindIniValue(text, other.section, other.key);
        Require(same || (SameName(other.section, section) && SameName(other.key, key)));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const Name& name : kNames) {
        if (const auto value = app::FindIniValue(text, name.section, name.key)) {
            app::AtoiText(*value);
        }
    }
    CheckWrite(text, "UserInfo", "autoLogin");
    CheckWrite(text, "Fresh", "key");
    // Names taken from the input's first line exercise the name rules too.
    const std::string_view line = text.substr(0, text.find('\n'));
    const std::size_t split = line.size() / 2;
    CheckWrite(text, line.substr(0, split), line.substr(split));
    return 0;
}
