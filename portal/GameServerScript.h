#pragma once

#include <string_view>

namespace portal {

// The script of the game-server page. It expects a global "data" object set before it, and
// defines the page functions the launcher calls: playGameAdd, kfRemind, removeKfRemind and
// returnTimer.
extern const std::string_view kGameServerScript;

}  // namespace portal
