#pragma once

#include <ctime>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace portal {

// One picture as served: its bytes and its validators.
struct Picture {
    std::string png;
    std::string etag;
    std::time_t lastModified = 0;
};

// The PNG pictures the feeds and profiles name (/img/<name>.png): avatars, privilege icons and
// ad banners, painted once on first use, which is their last change.
class Pictures {
public:
    std::optional<Picture> Find(const std::string& name);

private:
    std::once_flag painted_;
    std::map<std::string, Picture> pictures_;
};

}  // namespace portal
