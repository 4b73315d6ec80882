#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "session/PortalClient.h"
#include "session/PrivilegeIcons.h"
#include "ui/main/PrivilegeStrip.h"

// The privilege list and its pictures, fetched together. Blocking: run it on a worker.
struct PrivilegeIconSet {
    bool loaded = false;  // false: the request failed or the answer did not read
    std::vector<session::PrivilegeEntry> entries;
    std::vector<PrivilegeStrip::Icon> icons;  // one per entry
};

// The pictures come from the player's picture cache (session/DownloadImage.h), each read right
// after it was fetched or found current.
PrivilegeIconSet LoadPrivilegeIconSet(session::PortalClient& portal, const std::string& token,
                                      const std::filesystem::path& cacheFolder);
