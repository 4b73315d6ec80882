/*
 * Loads and stores the proxy section of the configuration file, keeping the password in protected
 * form there and in clear in the returned setting. Reading can also write: when a password is
 * found in clear, the setting is rearranged by Sealed and saved through WriteProxySetting before
 * it is returned. The mode names go through ModeOf and NameOf, which have to stay inverse to each
 * other for a saved mode to be read back.
 */
#include "session/ProxySetting.h"

#include <string_view>

#include "config/ConfigFile.h"
#include "config/TokenText.h"

namespace session {
namespace {

constexpr std::string_view kSection = "Proxy";
constexpr std::string_view kModeKey = "Mode";
constexpr std::string_view kAddressKey = "Address";
constexpr std::string_view kUserKey = "User";
constexpr std::string_view kPasswordKey = "Password";

// The comparison is exact, so "None" or " none" counts as unset.
api::ProxyMode ModeOf(std::string_view text) {
    if (text == "none") {
        return api::ProxyMode::None;
    }
    if (text == "system") {
        return api::ProxyMode::System;
    }
    if (text == "own") {
        return api::ProxyMode::Own;
    }
    return api::ProxyMode::Unset;
}

std::string_view NameOf(api::ProxyMode mode) {
    switch (mode) {
        case api::ProxyMode::None:
            return "none";
        case api::ProxyMode::System:
            return "system";
        case api::ProxyMode::Own:
            return "own";
        case api::ProxyMode::Unset:
            break;
    }
    // Unset is written as empty text, which ModeOf reads back as Unset.
    return "";
}

// A password the player typed into the file by hand (as Password, or inside the address) is
// taken out of the address and stored protected, so it is in clear only until the next start.
bool InClear(const api::ProxySetting& setting, std::string_view storedPassword) {
    const auto own = api::ParseProxyAddress(setting.address);
    return (own && !own->password.empty()) ||
           (!setting.password.empty() && storedPassword == setting.password);
}

api::ProxySetting Sealed(api::ProxySetting setting) {
    if (auto own = api::ParseProxyAddress(setting.address); own && !own->password.empty()) {
        setting.user = own->user;
        setting.password = own->password;
        own->user.clear();
        own->password.clear();
        setting.address = api::ProxyAddressText(*own);
    }
    return setting;
}

}  // namespace

api::ProxySetting ReadProxySetting() {
    const std::string storedPassword = app::ReadConfigText(kSection, kPasswordKey);
    api::ProxySetting setting{.mode = ModeOf(app::ReadConfigText(kSection, kModeKey)),
                              .address = app::ReadConfigText(kSection, kAddressKey),
                              .user = app::ReadConfigText(kSection, kUserKey),
                              .password = app::UnprotectToken(storedPassword)};
    // The stored text is kept beside the unprotected one for this comparison. Writing only in this
    // case means that an ordinary read leaves the file alone. The caller gets the sealed setting
    // whether or not the write succeeds.
    if (InClear(setting, storedPassword)) {
        setting = Sealed(std::move(setting));
        WriteProxySetting(setting);
    }
    return setting;
}

bool WriteProxySetting(const api::ProxySetting& setting) {
    // An empty password is stored as empty text without going through ProtectToken, so clearing it
    // also replaces the value stored before.
    const std::string password =
        setting.password.empty() ? std::string() : app::ProtectToken(setting.password);
    return app::WriteConfigStrings(kSection, {{kModeKey, NameOf(setting.mode)},
                                              {kAddressKey, setting.address},
                                              {kUserKey, setting.user},
                                              {kPasswordKey, password}});
}

}  // namespace session
