#include "session/MainCommands.h"

#include "api/Settings.h"

namespace maincommands {

// Maps a command id to its handler and a zero-based index within that handler's range.
Route RouteCommand(int id, int savedNameCount) {
    // Just the tens match: 20 gives index 0 and 90 gives 7, while 25 falls through to Button.
    if (id >= 20 && id <= 90 && id % 10 == 0) {
        return {Kind::AccountMenuItem, id / 10 - 2};
    }
    if (id >= 100 && id < 100 + savedNameCount) {
        return {Kind::SwitchAccount, id - 100};
    }
    if (id >= 200 && id <= 399) {
        return {Kind::ServerLine, id - 200};
    }
    if (id == 1000) {
        return {Kind::HideToTray, 0};
    }
    if (id >= 2000 && id <= 2005) {
        return {Kind::Privilege, id - 2000};
    }
    return {Kind::Button, 0};
}

std::string PointsHelpAddress() {
    return "http://" + api::ForumHost() + "/thread-235475-1-1.html";
}

}  // namespace maincommands
