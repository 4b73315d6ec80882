#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace portal {

// The PNG pictures the feeds and profiles name (/img/<name>.png): avatars, privilege icons and
// ad banners, painted once on first use.
class Pictures {
public:
    std::optional<std::string> Png(const std::string& name);

private:
    std::once_flag painted_;
    std::map<std::string, std::string> pngs_;
};

}  // namespace portal
