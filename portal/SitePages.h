#pragma once

#include <ctime>
#include <string>

#include "portal/Actions.h"

namespace portal {

// The portal's plain pages: "/", "/pages/<name>" (the configured pages, privileges, news, the
// play page) and the forum under "/bbs/". Their query is not signed and only chooses what to
// show; nothing is changed through them.
HttpAnswer SitePage(const PortalSettings& settings, const Scenario& scenario,
                    const std::string& path, const QueryFields& query, std::time_t now);

}  // namespace portal
